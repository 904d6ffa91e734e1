#include "StartUp.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

void LoadQtTranslation()
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        translator->load("qtbase_ru", QCoreApplication::applicationDirPath() + "/translations"))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
