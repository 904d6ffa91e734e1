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
    // Heard on its own, a number means nothing: name each score by its scale.
    const std::pair<QLabel*, QLabel*> rows[] = {
        {ui->Label1, ui->Label4}, {ui->Label2, ui->Label5}, {ui->Label3, ui->Label6}};
    for (auto [caption, score] : rows) {
        score->adjustSize();
        score->setAccessibleName(caption->text() + ": " + score->text());
    }
}
