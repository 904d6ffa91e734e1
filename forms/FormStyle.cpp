#include "FormStyle.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QScreen>
#include <QTextEdit>
#include <QTranslator>

QFont FormFont()
{
    static const QStringList families{"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                                      "Arimo"};
    QFont font;
    // Naming only a family the system has spares the font matcher's search for
    // substitutes of the missing ones, a tenth of the start-up.
    const auto present = std::find_if(families.begin(), families.end(), QFontDatabase::hasFamily);
    if (present != families.end())
        font.setFamily(*present);
    else
        font.setFamilies(families);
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

bool IsRepeatedEnter(const QKeyEvent& event)
{
    return event.isAutoRepeat() && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

void LoadQtTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load("qtbase_ru", QCoreApplication::applicationDirPath() + "/translations"))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
