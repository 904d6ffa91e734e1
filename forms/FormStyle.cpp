#include "FormStyle.h"

#include <QLabel>
#include <QScreen>
#include <QTextEdit>

QFont FormFont()
{
    QFont font;
    font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Arimo"});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

void PlainTextLook(QTextEdit& memo)
{
    memo.viewport()->setAutoFillBackground(false);
    memo.document()->setDocumentMargin(2);
}

void SizeLabelsToText(QWidget& form)
{
    for (QLabel* label : form.findChildren<QLabel*>())
        label->adjustSize();
}

void CentreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}
