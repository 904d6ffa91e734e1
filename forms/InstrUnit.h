/*
 * Declares a modal dialog that returns to the top of its text on each showing.
 */
#pragma once

#include "ModalDialog.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The instruction dialog.
class TForm2 : public TModalDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    // Defined where Ui::TForm2 is complete, as unique_ptr needs to delete it.
    ~TForm2() override;

    std::unique_ptr<Ui::TForm2> ui;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TForm2* Form2;
