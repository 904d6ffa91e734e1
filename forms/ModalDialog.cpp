#include "ModalDialog.h"

#include "FormStyle.h"

#include <QKeyEvent>
#include <QPushButton>

void TModalDialog::FixFrame()
{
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
    CentreOnScreen(*this);
    return QDialog::exec();
}

void TModalDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape || IsRepeatedEnter(*event)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TModalDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && IsRepeatedEnter(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}
