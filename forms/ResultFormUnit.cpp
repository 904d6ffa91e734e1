#include "ResultFormUnit.h"

#include "ui_ResultFormUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QShortcut>

TResultForm* ResultForm = nullptr;

TResultForm::TResultForm(QWidget* parent) : TModalDialog(parent), ui(std::make_unique<Ui::TResultForm>())
{
    ui->setupUi(this);
    FixFrame();
    // Ctrl+C copies the scores as a message box copies its text. A shortcut,
    // not a key handler, so that it also works with a Cyrillic layout active.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { QGuiApplication::clipboard()->setText(ScoreLines().join('\n')); });
}

TResultForm::~TResultForm() = default;

std::array<std::pair<QLabel*, QLabel*>, 3> TResultForm::Rows() const
{
    return {{{ui->Label1, ui->Label4}, {ui->Label2, ui->Label5}, {ui->Label3, ui->Label6}}};
}

QString TResultForm::ScoreLine(const QLabel& caption, const QLabel& score)
{
    return caption.text() + ": " + score.text();
}

QStringList TResultForm::ScoreLines() const
{
    QStringList lines;
    for (auto [caption, score] : Rows())
        lines << ScoreLine(*caption, *score);
    return lines;
}

void TResultForm::SetScores(const QString& NS, const QString& VD, const QString& ND)
{
    ui->Label4->setText(NS);
    ui->Label5->setText(VD);
    ui->Label6->setText(ND);
    // Heard on its own, a number means nothing: name each score by its scale.
    for (auto [caption, score] : Rows()) {
        score->adjustSize();
        score->setAccessibleName(ScoreLine(*caption, *score));
    }
}
