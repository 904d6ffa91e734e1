#include "MainFormUnit.h"

#include "FormStyle.h"
#include "InstrUnit.h"
#include "ResultFormUnit.h"
#include "ui_MainFormUnit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    ui->N6->setSeparator(true);
    PlainTextLook(*ui->Memo1);
    // The question screen's prompts are laid out when that screen first shows.
    SizeLabelsToText(*ui->Panel2);
    // The menu bar sits above the 476 x 275 client area the screens are laid out in.
    resize(ui->Panels->minimumSize() + QSize(0, menuBar()->sizeHint().height()));

    for (QPushButton* b : {ui->Button1, ui->Button2, ui->Button3}) {
        connect(b, &QPushButton::clicked, this, &TForm1::Button1Click);
        b->installEventFilter(this);
    }
    ui->Button4->installEventFilter(this);
    connect(ui->Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(ui->N3, &QAction::triggered, this, &TForm1::N3Click);
    connect(ui->N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(ui->N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ui->N7, &QAction::triggered, this, &TForm1::N7Click);
}

TForm1::~TForm1() = default;

QPushButton* TForm1::OptionButton(int k) const
{
    QPushButton* buttons[] = {ui->Button1, ui->Button2, ui->Button3};
    return buttons[k];
}

void TForm1::Button1Click()
{
    ::Button1Click(*this, sender()->property("Tag").toInt());
}

void TForm1::Button4Click()
{
    ::StartTest(*this);
}

void TForm1::N3Click()
{
    ::N3Click(*this);
}

void TForm1::N4Click()
{
    ::N4Click(*this);
}

void TForm1::N5Click()
{
    ::N5Click(*this);
}

void TForm1::N7Click()
{
    ::N7Click(*this);
}

void TForm1::FormKeyPress(QKeyEvent* event)
{
    // A held key answers once: otherwise it would answer the next items unread.
    // A key typed into an open menu is the menu's, though the menu passes on
    // what it does not use.
    // So is a key typed while a tap of Alt has armed the menu bar: the
    // platform's menu loop takes the keys until Esc or a click ends it.
    if (event->isAutoRepeat() || QApplication::activePopupWidget() || menuBar()->hasFocus())
        return;
    const QString text = event->text();
    if (text.size() == 1)
        ::FormKeyPress(*this, text.at(0).unicode());
}

// Keys that no control took arrive here.
void TForm1::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && ui->Panels->currentWidget() == ui->Panel2) {
        if (!event->isAutoRepeat())
            ui->Button4->click(); // the start screen's default button
        return;
    }
    FormKeyPress(event);
    QMainWindow::keyPressEvent(event);
}

// A double click on a button is one click. Qt delivers its second press as a
// double-click event, which a button takes as another click: that click would
// answer the item the first one brought up.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        return true;
    // The start button, focused, takes Enter before the window does.
    if (event->type() == QEvent::KeyPress && IsRepeatedEnter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::EnableOption(int k, bool Enabled)
{
    OptionButton(k)->setEnabled(Enabled);
}

void TForm1::ShowMostPrompt()
{
    ui->Label2->hide();
    ui->Label1->show();
}

void TForm1::ShowLeastPrompt()
{
    ui->Label1->hide();
    ui->Label2->show();
}

void TForm1::SetItemText(const std::vector<std::string>& Lines)
{
    QStringList text;
    for (const std::string& line : Lines)
        text << QString::fromStdString(line);
    ui->Memo1->setPlainText(text.join('\n'));
    // A screen reader announces the item by its first line and each option
    // button by its letter and text ("а:  оценка работы").
    if (text.size() == 5) {
        ui->Memo1->setAccessibleName(text[0]);
        for (int k = 0; k < 3; ++k)
            OptionButton(k)->setAccessibleName(text[2 + k]);
    }
}

void TForm1::ShowQuestionScreen()
{
    SizeLabelsToText(*ui->Panel1);
    ui->Panels->setCurrentWidget(ui->Panel1);
    // Focus on the text, not on an option: a stray Space or Enter then answers nothing.
    if (!ui->Panel1->isAncestorOf(focusWidget()))
        ui->Memo1->setFocus();
}

void TForm1::ShowStartScreen()
{
    ui->Panels->setCurrentWidget(ui->Panel2);
    ui->Button4->setFocus();
}

void TForm1::ShowInstruction()
{
    Form2->exec();
}

void TForm1::ShowResults(const std::string& NS, const std::string& VD, const std::string& ND)
{
    ResultForm->SetScores(QString::fromStdString(NS), QString::fromStdString(VD), QString::fromStdString(ND));
    ResultForm->exec();
}

void TForm1::SetAdminChecked(bool Checked)
{
    ui->N7->setChecked(Checked);
}

void TForm1::CloseMainWindow()
{
    close();
}
