#include "MainFormUnit.h"

#include "FormStyle.h"
#include "InstrUnit.h"
#include "ResultFormUnit.h"
#include "ui_MainFormUnit.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

TForm1* Form1 = nullptr;

namespace {

// A checkable menu action as a screen reader's check item. Qt 6.4's AT-SPI
// bridge drops the "checkable" state of a menu item, so Orca names the state
// only when checked; the description says it when not. (On Windows the state
// reaches the reader as a toggle, and the description would say it twice.)
// The help text, which AT-SPI does not carry, always says it: a UI Automation
// client that cannot read the toggle (Wine's reads no pattern) reads it there.
class TCheckItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    TCheckItemAccessible(QAction* action, QMenu* menu) : QAccessibleObject(action), menu(menu) {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(menu); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Action()->text().remove('&');
#ifdef Q_OS_LINUX
        if (t == QAccessible::Description && !Action()->isChecked())
            return "не отмечено"; // Orca's own word for it
#endif
        if (t == QAccessible::Help)
            return Action()->isChecked() ? "отмечено" : "не отмечено";
        return {};
    }
    QAccessible::Role role() const override
    {
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.checkable = true;
        s.checked = Action()->isChecked();
        s.focusable = true;
        s.focused = menu->isVisible() && menu->activeAction() == Action();
        s.invisible = !menu->isVisible();
        s.disabled = !Action()->isEnabled();
        return s;
    }
    QRect rect() const override
    {
        const QRect r = menu->actionGeometry(Action());
        return {menu->mapToGlobal(r.topLeft()), r.size()};
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        return {toggleAction()};
    }
    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction())
            Action()->trigger();
    }
    QStringList keyBindingsForAction(const QString&) const override
    {
        return {};
    }

private:
    QAction* Action() const
    {
        return static_cast<QAction*>(object());
    }
    QMenu* menu;
};

QAccessibleInterface* CheckItemFactory(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action || !action->isCheckable())
        return nullptr;
    for (QObject* owner : action->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return new TCheckItemAccessible(action, menu);
    return nullptr;
}

// Qt tells a screen reader of a widget that loses the focus as if it had just
// got it: a reader would speak the prompt or the option again before the
// control that takes the focus next. That is left untold.
void ClearFocusUntold(QWidget& widget)
{
    const QAccessible::UpdateHandler told = QAccessible::installUpdateHandler([](QAccessibleEvent*) {});
    widget.clearFocus();
    QAccessible::installUpdateHandler(told);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    ui->N6->setSeparator(true);
    static const bool checkItems = (QAccessible::installFactory(CheckItemFactory), true);
    (void)checkItems;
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
    for (QObject* owner : action->associatedObjects())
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
