#include "StartUp.h"

#include "QtCompat.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTranslator>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {
QtMessageHandler QtOwnHandler = nullptr;

void NoDesktopHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        QtOwnHandler(type, context, message);
        return;
    }
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    std::fputs("Программе негде открыть окно: ", stderr);
    if (display.isEmpty() && wayland.isEmpty())
        std::fputs("не найден графический рабочий стол (не задан дисплей: переменная DISPLAY пуста).\n",
                   stderr);
    else
        std::fprintf(stderr, "графический рабочий стол (дисплей «%s») не принимает программу.\n",
                     (display.isEmpty() ? wayland : display).constData());
    std::fputs("Запустите её на рабочем столе: из его меню, файлового менеджера или терминала.\n", stderr);
    std::fprintf(stderr, "(Qt: %s)\n", qUtf8Printable(message.section(u'\n', 0, 0)));
    // Not abort(): nothing is wrong with the program, and a core dump would
    // say so.
    std::_Exit(1);
}
} // namespace

void ExitIfNoDesktop()
{
    QtOwnHandler = qInstallMessageHandler(NoDesktopHandler);
#if defined(QT_STATIC) && defined(Q_OS_LINUX)
    // The portable program has only Qt's xcb platform in it: a desktop that
    // asks Qt programs for another one (QT_QPA_PLATFORM=wayland) still gets
    // the window, through XWayland, as Qt would choose by itself.
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    if (!asked.isEmpty() && !asked.contains("xcb"))
        qputenv("QT_QPA_PLATFORM", asked + ";xcb");
#endif
}

void DesktopReached()
{
    qInstallMessageHandler(QtOwnHandler);
}

int EndedWith(int code)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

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
