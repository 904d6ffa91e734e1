#include "MainFormUnit.h"

#include "CheckItemAccessible.h"
#include "FormStyle.h"
#include "InputGuards.h"
#include "InstrUnit.h"
#include "QtCompat.h"
#include "ResultFormUnit.h"
#include "ui_MainFormUnit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

TForm1* Form1 = nullptr;

namespace {

// Does `act` without telling a screen reader of it.
template <typename Act> void Untold(Act act)
{
    const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    act();
    QAccessible::installUpdateHandler(told);
}

// Qt tells a screen reader of a widget that loses the focus as if it had just
// got it: a reader would speak the prompt or the option again before the
// control that takes the focus next. That is left untold.
void ClearFocusUntold(QWidget& widget)
{
    Untold([&widget] { widget.clearFocus(); });
}

// Qt gives the stack of the two screens the role of a layered pane, and a
// screen reader speaks that, with the number of icons in it, each time the
// focus comes into the window. It is a plain container, as the screens in it
// are, and a reader passes over those.
QAccessibleInterface* ScreensFactory(const QString&, QObject* object)
{
    auto* screens = qobject_cast<QStackedWidget*>(object);
    return screens ? new QAccessibleWidget(screens, QAccessible::Client) : nullptr;
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    static const bool screens = (QAccessible::installFactory(ScreensFactory), true);
    (void)screens;
    ui->setupUi(this);
    ui->N6->setSeparator(true);
    InstallCheckItemAccessible();
    SetAdminChecked(false);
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
    connect(menuBar(), &QMenuBar::triggered, this, &TForm1::MenuItemTriggered);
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

// An item triggered through its accessible action (voice control,
// automation) leaves its menu open, and the menu bar armed with the focus if
// the keyboard opened the menu: digits would answer nothing. Close the menu as
// a click does and give the focus back to the screen; the bar disarms as it
// loses it.
void TForm1::MenuItemTriggered(QAction* action)
{
    for (QObject* owner : ActionOwners(*action))
        if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->isVisible())
            menu->hide();
    if (focusWidget() == menuBar()) {
        if (ui->Panels->currentWidget() == ui->Panel1)
            FocusPrompt();
        else
            ui->Button4->setFocus();
    }
}

void TForm1::FormKeyPress(QKeyEvent* event)
{
    if (!MayAnswer(*event, *menuBar(), HeldKeys))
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
        if (!IsRepeatedEnter(*event, HeldKeys))
            ui->Button4->click(); // the start screen's default button
        return;
    }
    FormKeyPress(event);
    QMainWindow::keyPressEvent(event);
}

// Key releases that no control took; the buttons' come through the filter.
void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    HeldKeys.Released(*event);
    QMainWindow::keyReleaseEvent(event);
}

// The option and start buttons: a double click is one click, and the focused
// start button takes Enter before the window does.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (IsSecondClick(*event))
        return true;
    HeldKeys.Note(*event);
    if (event->type() == QEvent::KeyPress && IsRepeatedEnter(*static_cast<QKeyEvent*>(event), HeldKeys))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::EnableOption(int k, bool Enabled)
{
    // Disabled with the focus, the option would hand it to the next one, and
    // a screen reader would speak that before the prompt that takes it.
    if (!Enabled && OptionButton(k)->hasFocus())
        ClearFocusUntold(*OptionButton(k));
    OptionButton(k)->setEnabled(Enabled);
}

void TForm1::ShowMostPrompt()
{
    // Hidden with the focus, the least prompt would hand it to the next
    // control, and a screen reader would speak that control first. The focus
    // comes to the most prompt once it names the next item.
    if (ui->Label2->hasFocus())
        ClearFocusUntold(*ui->Label2);
    ui->Label1->show();
    ui->Label2->hide();
}

void TForm1::ShowLeastPrompt()
{
    QString taken;
    for (int k = 0; k < 3; ++k)
        if (!OptionButton(k)->isEnabled())
            taken = OptionButton(k)->accessibleName();
    ui->Label2->setAccessibleName(ui->Label2->text() + ". Уже выбран вариант " + taken);
    ui->Label2->show();
    FocusPrompt(ui->Label2);
    ui->Label1->hide();
}

// Qt 6.4 gives screen readers no announcement, and its name and description
// changes reach Orca without the new text. A focus change is what every
// screen reader speaks: the focus goes to the prompt on show, and the two
// prompts never show together, so each choice moves it to another control.
// It stays off the options, so a stray Space answers nothing.
void TForm1::FocusPrompt(QLabel* prompt)
{
    if (ui->Panels->currentWidget() != ui->Panel1)
        return;
    if (!prompt)
        prompt = ui->Label1->isVisibleTo(ui->Panel1) ? ui->Label1 : ui->Label2;
    if (!prompt->hasFocus())
        prompt->setFocus(Qt::OtherFocusReason);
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
        // The most prompt, which takes the focus, speaks the whole item and
        // then which choice is awaited.
        ui->Label1->setAccessibleName(text[0] + " " + text[2] + ". " + text[3] + ". " + text[4] + ". " +
                                      ui->Label1->text());
    }
    FocusPrompt();
}

void TForm1::ShowQuestionScreen()
{
    SizeLabelsToText(*ui->Panel1);
    ui->Panels->setCurrentWidget(ui->Panel1);
    FocusPrompt();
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
    // The window system may give the main window the keyboard back as the
    // dialog closes, before the test goes on: the focus would come back to the
    // option clicked last, or without a focus (the last key took it off the
    // prompts) to the first control, the prompt that still names the last
    // item, and a screen reader would read that item again. The window holds
    // the focus itself until the test puts it where it goes next.
    Untold([this] { setFocus(Qt::OtherFocusReason); });
    ResultForm->exec();
}

void TForm1::SetAdminChecked(bool Checked)
{
    ui->N7->setChecked(Checked);
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(ui->N7, changed);
    QAccessible::updateAccessibility(&event);
    // The menu closes as the item toggles; the focus comes back to the start
    // button, and a screen reader speaks its description with it.
    ui->Button4->setAccessibleDescription(Checked ? "Режим администратора включён"
                                                  : "Режим администратора выключен");
}

void TForm1::CloseMainWindow()
{
    close();
}
