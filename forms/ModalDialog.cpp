#include "ModalDialog.h"

#include "FormStyle.h"

#include <QKeyEvent>

void TModalDialog::FixFrame()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    SizeLabelsToText(*this);
}

int TModalDialog::exec()
{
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
