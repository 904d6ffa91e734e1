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
