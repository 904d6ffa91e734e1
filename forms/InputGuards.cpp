#include "InputGuards.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

bool IsRepeatedEnter(const QKeyEvent& event)
{
    return event.isAutoRepeat() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

bool IsSecondClick(const QEvent& event)
{
    return event.type() == QEvent::MouseButtonDblClick;
}

bool MayAnswer(const QKeyEvent& event, const QMenuBar& bar)
{
    return !event.isAutoRepeat() && !QApplication::activePopupWidget() && !bar.hasFocus();
}
