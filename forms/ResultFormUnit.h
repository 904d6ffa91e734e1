#pragma once

#include "ModalDialog.h"

#include <array>
#include <memory>
#include <utility>

class QLabel;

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
    // "caption: score" for НС, ВД, НД, as the dialog shows them.
    QStringList ScoreLines() const;

    std::unique_ptr<Ui::TResultForm> ui;

private:
    std::array<std::pair<QLabel*, QLabel*>, 3> ScoreRows() const;
};

extern TResultForm* ResultForm;
