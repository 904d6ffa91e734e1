#include "ModalDialog.h"

#include "FormStyle.h"
#include "InputGuards.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWindow>

#ifdef Q_OS_WIN
namespace {

// Qt's UI Automation bridge tells a Windows screen reader "window opened" as
// an element of role Window becomes active, and nothing for a dialog: the
// dialog is a window for the moment it tells that (changeEvent).
class TDialogAccessible : public QAccessibleWidget {
public:
    explicit TDialogAccessible(TModalDialog* dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}
    QAccessible::Role role() const override
    {
        return static_cast<const TModalDialog*>(widget())->TellingOpened() ? QAccessible::Window
                                                                           : QAccessible::Dialog;
    }
};

QAccessibleInterface* DialogFactory(const QString&, QObject* object)
{
    auto* dialog = qobject_cast<TModalDialog*>(object);
    return dialog ? new TDialogAccessible(dialog) : nullptr;
}

} // namespace
#endif

void TModalDialog::FixFrame()
{
#ifdef Q_OS_WIN
    static const bool dialogs = (QAccessible::installFactory(DialogFactory), true);
    (void)dialogs;
#endif
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    // A focused button takes Enter before the dialog does.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(this);
}

int TModalDialog::exec()
{
    // Laying out the captions waits until the dialog is first needed: it
    // costs the start-up of the main window otherwise.
    SizeLabelsToText(*this);
    int result;
    do {
        ComingBack = false;
        if (windowHandle())
            windowHandle()->setWindowStates(windowHandle()->windowStates() & ~Qt::WindowMinimized);
        setWindowState(windowState() & ~Qt::WindowMinimized);
        CentreOnScreen(*this);
        result = QDialog::exec();
    } while (ComingBack);
    return result;
}

void TModalDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    connect(windowHandle(), &QWindow::windowStateChanged, this, &TModalDialog::WindowStateChanged,
            Qt::UniqueConnection);
}

// Where Qt draws the frame itself (Wayland) it offers minimise on every
// window, and nothing there restores a minimised window: the program would
// wait behind a dialog nobody sees. A dialog shown anew is back on any
// platform; the window it stands over comes back with it.
void TModalDialog::WindowStateChanged(Qt::WindowState state)
{
    if (state != Qt::WindowMinimized || !isVisible() || ComingBack)
        return;
    ComingBack = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
                owner && owner->isMinimized())
                owner->showNormal();
            hide();
        },
        Qt::QueuedConnection);
}

void TModalDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
#ifdef Q_OS_WIN
    // Not isActiveWindow(): a window losing the keyboard may still say it is.
    if (event->type() == QEvent::ActivationChange && QApplication::activeWindow() == this) {
        QAccessible::State active;
        active.active = true;
        QAccessibleStateChangeEvent opened(this, active);
        Opening = true;
        QAccessible::updateAccessibility(&opened);
        Opening = false;
    }
#endif
}

void TModalDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || IsRepeatedEnter(*event, HeldKeys)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Key releases that no control took; the buttons' come through the filter.
void TModalDialog::keyReleaseEvent(QKeyEvent* event)
{
    HeldKeys.Released(*event);
    QDialog::keyReleaseEvent(event);
}

bool TModalDialog::eventFilter(QObject* watched, QEvent* event)
{
    HeldKeys.Note(*event);
    if (event->type() == QEvent::KeyPress && IsRepeatedEnter(*static_cast<QKeyEvent*>(event), HeldKeys))
        return true;
    return QDialog::eventFilter(watched, event);
}
