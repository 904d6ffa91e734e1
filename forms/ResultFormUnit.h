#pragma once

#include "ModalDialog.h"

#include <memory>

namespace Ui {
class TResultForm;
}

// The result dialog: the three scale scores of the last test.
class TResultForm : public TModalDialog {
    Q_OBJECT
public:
    explicit TResultForm(QWidget* parent = nullptr);
    ~TResultForm() override;

    void SetScores(const QString& NS, const QString& VD, const QString& ND);

    std::unique_ptr<Ui::TResultForm> ui;
};

extern TResultForm* ResultForm;
