#pragma once

// What the window tests share: the application as the program sets it up, the
// three windows made fresh for each test, the person's keys and clicks through
// the window system, and the base of the test classes.

#include "FormStyle.h"
#include "InstrUnit.h"
#include "MainFormUnit.h"
#include "QtCompat.h"
#include "QuestUnit.h"
#include "ResultFormUnit.h"
#include "StartUp.h"
#include "TestFlow.h"
#include "ui_InstrUnit.h"
#include "ui_MainFormUnit.h"
#include "ui_ResultFormUnit.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <functional>
#include <iterator>
#include <memory>

// Qt's warnings during a test; any is a failure of the test.
inline QStringList& QtWarnings()
{
    static QStringList warnings;
    return warnings;
}

inline void RecordWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) {
        fprintf(stderr, "%s\n", qPrintable(message));
        return;
    }
    // The offscreen platform has no window manager to hand size hints to.
    if (message.contains("This plugin does not support"))
        return;
    QtWarnings() << message;
}

// The application as the program sets it up, for tests.
inline void PrepareApplication()
{
    QApplication::setFont(FormFont());
    LoadQtTranslation();
    // Closing the main window in a test must not end the test's event loops.
    QApplication::setQuitOnLastWindowClosed(false);
    qInstallMessageHandler(RecordWarnings);
}

// The question area's text for an item, as the flow writes it.
inline QString JoinedLines(int item)
{
    QStringList lines;
    for (const std::string& line : QuestionLines(item))
        lines << QString::fromStdString(line);
    return lines.join('\n');
}

// The three windows as the program makes them, fresh for each test.
struct TFormsFixture {
    std::unique_ptr<TForm1> main;
    TForm2* instr = nullptr;
    TResultForm* results = nullptr;

    TFormsFixture()
    {
        ResetTestFlow();
        main = std::make_unique<TForm1>();
        instr = new TForm2(main.get());
        results = new TResultForm(main.get());
        Form1 = main.get();
        Form2 = instr;
        ResultForm = results;
        main->show();
        main->activateWindow();
        QApplication::setActiveWindow(main.get());
    }
    ~TFormsFixture()
    {
        Form1 = nullptr;
        Form2 = nullptr;
        ResultForm = nullptr;
    }

    Ui::TForm1& ui() const
    {
        return *main->ui;
    }
    bool OnStartScreen() const
    {
        return ui().Panels->currentWidget() == ui().Panel2;
    }
    bool OnQuestionScreen() const
    {
        return ui().Panels->currentWidget() == ui().Panel1;
    }
    QString ItemText() const
    {
        return ui().Memo1->toPlainText();
    }
};

// Runs `act` on the modal dialog as soon as it is open and has the keyboard:
// the test's click or key that opens it does not return until it closes.
// The window system may take its time to hand the dialog the keyboard (Wine
// does when another window has it); one that never gets it fails the test
// and is closed, so that the test ends instead of waiting in the dialog, as is
// one that a failed check inside `act` leaves open.
inline void OnModal(std::function<void(QDialog*)> act)
{
    auto* timer = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog && QApplication::activeWindow() == dialog) {
            timer->stop();
            timer->deleteLater();
            QPointer<QDialog> open(dialog);
            act(dialog);
            // A failed check returns from `act` at once: the dialog it was
            // to close would keep the test's exec() waiting for ever.
            if (QTest::currentTestFailed() && open && open->isVisible())
                open->reject();
        } else if (waited->hasExpired(10000)) {
            timer->stop();
            timer->deleteLater();
            QtWarnings() << (dialog ? QString("the dialog '%1' did not get the keyboard in 10 s")
                                          .arg(dialog->windowTitle())
                                    : QString("no dialog opened in 10 s"));
            if (dialog)
                dialog->reject();
        }
    });
    timer->start(1);
}

inline void ClickOk(QDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>("Button1"), Qt::LeftButton);
}

// The window a typed key goes to: the open menu, else the focused window. The
// offscreen platform has no window manager to hand the keyboard on when a
// window shows or closes; do what one would: the open dialog, else the main window.
inline QWindow* KeyWindow()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->windowHandle();
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* owner = modal ? modal : Form1;
    if (!owner)
        return nullptr;
    if (QApplication::activeWindow() != owner)
        QApplication::setActiveWindow(owner);
    return owner->windowHandle();
}

// The window system's clock for the keys a test sends: each key event a
// millisecond after the one before. Qt's own clock would give one time to the
// keys sent within a millisecond, as the X server gives a held key's repeat.
inline ulong NextKeyTime()
{
    static ulong time = 0;
    return ++time;
}

// One key event as the window system delivers it at `time`, so that Qt's own
// rules apply: a window behind a modal dialog gets nothing.
inline void SendKeyEvent(QWindow* window, QEvent::Type type, Qt::Key key, const QString& text,
                         Qt::KeyboardModifiers mods, bool autoRepeat, ulong time)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        window, time, type, key, mods, text, autoRepeat);
    QCoreApplication::processEvents();
}

// A key pressed and released, after the modifier keys it is typed with and
// before they are released; `autoRepeat`: only a held key's flagged repeat.
inline void SendKey(QWindow* window, Qt::Key key, const QString& text, Qt::KeyboardModifiers mods,
                    bool autoRepeat = false)
{
    if (!window)
        return;
    if (autoRepeat) {
        SendKeyEvent(window, QEvent::KeyPress, key, text, mods, true, NextKeyTime());
        return;
    }
    const std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {{Qt::ShiftModifier, Qt::Key_Shift},
                                                                     {Qt::ControlModifier, Qt::Key_Control},
                                                                     {Qt::AltModifier, Qt::Key_Alt},
                                                                     {Qt::MetaModifier, Qt::Key_Meta}};
    Qt::KeyboardModifiers held;
    for (auto [modifier, modifierKey] : modifierKeys)
        if (mods & modifier) {
            SendKeyEvent(window, QEvent::KeyPress, modifierKey, {}, held, false, NextKeyTime());
            held |= modifier;
        }
    // A key that closes a menu can take the menu's window with it (Qt 5
    // destroys it at once): the release goes where the keyboard is then, as
    // the window system would send it.
    QPointer<QWindow> pressed(window);
    SendKeyEvent(window, QEvent::KeyPress, key, text, mods, false, NextKeyTime());
    QWindow* released = pressed ? pressed.data() : KeyWindow();
    if (!released)
        return;
    SendKeyEvent(released, QEvent::KeyRelease, key, text, mods, false, NextKeyTime());
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it)
        if (mods & it->first) {
            SendKeyEvent(released, QEvent::KeyRelease, it->second, {}, held, false, NextKeyTime());
            held &= ~it->first;
        }
}

inline void Type(Qt::Key key, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    SendKey(KeyWindow(), key, text, mods);
}

inline void TypeDigit(int option, bool keypad = false)
{
    const auto key = Qt::Key(Qt::Key_1 + option);
    Type(key, QString::number(option + 1), keypad ? Qt::KeypadModifier : Qt::NoModifier);
}

// A click of the person's mouse, through the window system like a real one:
// it lands on whatever is visible at the centre of `target`.
inline void Click(QWidget* target)
{
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
}

inline void DoubleClick(QWidget* target)
{
    QWidget* window = target->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       target->mapTo(window, target->rect().center()));
}

// A rectangle for QCOMPARE, whose arguments take no braced list.
inline QRect Geometry(int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// The child of `parent` a screen reader knows by `name`.
inline QAccessibleInterface* AccessibleChild(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (QAccessibleInterface* child = parent->child(i); child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// A window test: the application as the program sets it up, fresh windows
// for each test function, no Qt warning by its end, and the steps that many
// tests take. Qt Test finds the slots initTestCase(), init() and cleanup() by
// name through the suite's meta-object, which has its bases' slots too.
class TFormsTestCase : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls it before it makes the application.
    static void initMain()
    {
        PrepareScaling();
    }

protected:
    std::unique_ptr<TFormsFixture> f;
    QStringList shownScores;

protected slots:
    void initTestCase()
    {
        PrepareApplication();
    }
    void init()
    {
        QtWarnings().clear();
        shownScores.clear();
        f = std::make_unique<TFormsFixture>();
        QVERIFY(QTest::qWaitForWindowExposed(f->main.get()));
    }
    void cleanup()
    {
        f.reset();
        QVERIFY2(QtWarnings().isEmpty(), qPrintable(QtWarnings().join('\n')));
    }

protected:
    QPushButton* Option(int k) const
    {
        QPushButton* buttons[] = {f->ui().Button1, f->ui().Button2, f->ui().Button3};
        return buttons[k];
    }

    // Closes the result dialog with Ок once it shows, keeping what it showed.
    void ExpectResults()
    {
        OnModal([this](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(f->results));
            shownScores = QStringList{f->results->ui->Label4->text(), f->results->ui->Label5->text(),
                                      f->results->ui->Label6->text()};
            ClickOk(d);
        });
    }

    void StartWithMouse()
    {
        OnModal(ClickOk);
        Click(f->ui().Button4);
        QVERIFY(f->OnQuestionScreen());
    }

    // Answers items from the current one to the end with the mouse: NS option
    // as most, VD option as least.
    void AnswerRestWithMouse()
    {
        for (int i = CurQuest; i < QuestCount; ++i) {
            Click(Option(KeyNS[i]));
            if (i == QuestCount - 1)
                ExpectResults();
            Click(Option(KeyVD[i]));
        }
    }
};
