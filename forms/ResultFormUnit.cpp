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
    // Each caption labels its score, so a screen reader takes the pair as one
    // line, and reads neither as a text of its own when the dialog opens.
    for (auto [caption, score] : ScoreRows())
        caption->setBuddy(score);
    // Ctrl+C copies the scores as a message box copies its text. A shortcut,
    // not a key handler, so that it also works with a Cyrillic layout active.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this,
            [this] { QGuiApplication::clipboard()->setText(ScoreLines().join('\n')); });
}

TResultForm::~TResultForm() = default;

void TResultForm::SetScores(const QString& NS, const QString& VD, const QString& ND)
{
    ui->Label4->setText(NS);
    ui->Label5->setText(VD);
    ui->Label6->setText(ND);
    for (QLabel* score : {ui->Label4, ui->Label5, ui->Label6})
        score->adjustSize();
#ifdef Q_OS_LINUX
    // Orca 48 reads a dialog's description twice, and the texts of a dialog
    // shown again it may still take for hidden as it reads the dialog open.
    // What Orca reads afresh as a dialog opens is its own name: that says the
    // scores, each caption once.
    setAccessibleName(windowTitle() + ". " + ScoreLines().join(". "));
#else
    // The dialog says all three when it opens, each caption once.
    setAccessibleDescription(ScoreLines().join(". "));
#endif
}

QStringList TResultForm::ScoreLines() const
{
    QStringList lines;
    for (auto [caption, score] : ScoreRows())
        lines << caption->text() + ": " + score->text();
    return lines;
}

std::array<std::pair<QLabel*, QLabel*>, 3> TResultForm::ScoreRows() const
{
    return {{{ui->Label1, ui->Label4}, {ui->Label2, ui->Label5}, {ui->Label3, ui->Label6}}};
}
