/*
 * Installs Russian texts for Qt, or nothing if neither load succeeds.
 */
#include "StartUp.h"

#include "QtCompat.h"

#include <QCoreApplication>
#include <QTranslator>

void LoadQtTranslation()
{
    // The application, which must already exist, owns the translator.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load("qtbase_ru", ":/qt-translations") ||
        translator->load("qtbase_ru", QtTranslationsPath()))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
