#include "ResultFormUnit.h"

#include "ui_ResultFormUnit.h"

TResultForm* ResultForm = nullptr;

TResultForm::TResultForm(QWidget* parent) : TModalDialog(parent), ui(std::make_unique<Ui::TResultForm>())
{
    ui->setupUi(this);
    FixFrame();
}

TResultForm::~TResultForm() = default;

void TResultForm::SetScores(const QString& NS, const QString& VD, const QString& ND)
{
    ui->Label4->setText(NS);
    ui->Label5->setText(VD);
    ui->Label6->setText(ND);
    ui->Label4->adjustSize();
    ui->Label5->adjustSize();
    ui->Label6->adjustSize();
}
