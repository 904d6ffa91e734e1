#include "ModalDialog.h"

#include "FormStyle.h"

#include <QKeyEvent>

void TModalDialog::FixFrame()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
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
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
