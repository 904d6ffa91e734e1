#include "InstrUnit.h"

#include "FormStyle.h"
#include "ui_InstrUnit.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : TModalDialog(parent), ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    PlainTextLook(*ui->Memo1);
    FixFrame();
}

TForm2::~TForm2() = default;

// Each showing starts at the top of the text, with the focus in it: a screen
// reader reads the first line and the arrow keys the rest.
void TForm2::showEvent(QShowEvent* event)
{
    ui->Memo1->moveCursor(QTextCursor::Start);
    ui->Memo1->setFocus(Qt::OtherFocusReason);
    TModalDialog::showEvent(event);
}
