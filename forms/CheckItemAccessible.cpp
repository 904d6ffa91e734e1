#include "CheckItemAccessible.h"

#include "QtCompat.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAction>
#include <QMenu>

namespace {

// A checkable menu action as a screen reader's check item. Qt 6.4's AT-SPI
// bridge drops the "checkable" state of a menu item, so Orca names the state
// only when checked; the description says it when not. (Where the state
// reaches the reader, as a toggle on Windows or through Qt 6.8's bridge, the
// description would say it twice.)
// On Windows the help text always says it: a UI Automation client that cannot
// read the toggle (Wine's reads no pattern) reads it there. Qt 6.8's AT-SPI
// bridge carries a help text too, and Orca 48 reads it after the item, a third
// time; on Linux there is none.
class TCheckItemAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    TCheckItemAccessible(QAction* action, QMenu* menu) : QAccessibleObject(action), menu(menu) {}

    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(menu);
    }
    QAccessibleInterface* child(int) const override
    {
        return nullptr;
    }
    int childCount() const override
    {
        return 0;
    }
    int indexOfChild(const QAccessibleInterface*) const override
    {
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return Action()->text().remove('&');
#ifdef Q_OS_LINUX
        if (t == QAccessible::Description && !Action()->isChecked() && !AtSpiTellsCheckable)
            return "не отмечено"; // Orca's own word for it
#else
        if (t == QAccessible::Help)
            return Action()->isChecked() ? "отмечено" : "не отмечено";
#endif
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
    for (QObject* owner : ActionOwners(*action))
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return new TCheckItemAccessible(action, menu);
    return nullptr;
}

} // namespace

void InstallCheckItemAccessible()
{
    static const bool installed = (QAccessible::installFactory(CheckItemFactory), true);
    (void)installed;
}
