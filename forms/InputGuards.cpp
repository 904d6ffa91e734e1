/*
 * Tells repeated input from new by comparing a key press with the last release noted. Releases
 * must reach THeldKeys before the next press is judged, by IsRepeat itself or through the Enter
 * and answer guards; the double-click guard needs no state.
 */
#include "InputGuards.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

void THeldKeys::Released(const QKeyEvent& event)
{
    // One release is kept, so another key's release replaces it.
    LastKey = event.key();
    LastRelease = event.timestamp();
}

void THeldKeys::Note(const QEvent& event)
{
    if (event.type() == QEvent::KeyRelease)
        Released(static_cast<const QKeyEvent&>(event));
}

bool THeldKeys::IsRepeat(const QKeyEvent& event) const
{
    return event.isAutoRepeat() ||
           (event.timestamp() != 0 && event.key() == LastKey && event.timestamp() == LastRelease);
}

bool IsRepeatedEnter(const QKeyEvent& event, const THeldKeys& keys)
{
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) && keys.IsRepeat(event);
}

bool IsSecondClick(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonDblClick;
}

bool MayAnswer(const QKeyEvent& event, const QMenuBar& bar, const THeldKeys& keys)
{
    return !keys.IsRepeat(event) && !QApplication::activePopupWidget() && !bar.hasFocus();
}
