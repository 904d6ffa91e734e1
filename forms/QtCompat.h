#pragma once

// The program is built with Qt 6 (Linux, 64-bit Windows 10 and 11) and with
// Qt 5.15 (32-bit Windows, for Windows 7 SP1 and 8.1, where Qt 6 does not
// run). Where the two differ in what the program uses, the difference is here
// and nowhere else.

#include <QAction>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QString>

// Before the application object: windows scaled by the screen's DPI at its
// exact factor (1.25 at 120 DPI), as Qt 6 does by itself. Qt 5 scales by the
// DPI only when asked, and then rounds the factor to a whole one: 125 % would
// be drawn at 100 %, only the fonts larger.
inline void PrepareScaling()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    QGuiApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QGuiApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#endif
}

// Where Qt keeps its own translations: Qt 6 renamed the call.
inline QString QtTranslationsPath()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#else
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
}

// Whether the system has a font family: Qt 5 asks a font database object.
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
inline bool HasFontFamily(const QString& family)
{
    return QFontDatabase().hasFamily(family);
}
#else
inline constexpr auto HasFontFamily = &QFontDatabase::hasFamily;
#endif

// The menus and bars an action is in: Qt 6 lists them as objects, Qt 5 as
// widgets.
inline QList<QObject*> ActionOwners(const QAction& action)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    const QList<QWidget*> widgets = action.associatedWidgets();
    return QList<QObject*>(widgets.begin(), widgets.end());
#else
    return action.associatedObjects();
#endif
}

// Whether Qt's AT-SPI bridge tells a screen reader that a menu item can be
// checked: Qt 6.4's drops the state (a reader then names it only when
// checked), Qt 6.8's carries it.
inline constexpr bool AtSpiTellsCheckable = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0);
