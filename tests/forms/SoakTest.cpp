// Random input through the real widgets: clicks and double clicks anywhere,
// keys and held keys, menu commands, resizes and every way of closing a
// dialog. After every event the windows and the test flow must agree, and an
// answer may only change by the choice that event made.
//
// SOAK_EVENTS (default 20000) and SOAK_SEED (default: from the clock) replay
// or lengthen a run.

#include "FormsFixture.h"

#include "QuestUnit.h"
#include "ScaleScore.h"

#include <QMenu>
#include <QtTest>

#include <optional>
#include <random>

class Soak : public QObject {
    Q_OBJECT

public:
    Soak(TFormsFixture& forms, quint32 seed, int events) : f(forms), rng(seed), total(events)
    {
        f.results->installEventFilter(this);
    }

    void Run()
    {
        QTimer::singleShot(0, this, &Soak::Tick);
        loop.exec();
    }

    QString failure;
    int resultsSeen = 0;
    int choicesSeen = 0;
    int done = 0;
    QString lastEvent;

protected:
    // Each showing of the result dialog must show the scores of the answers given.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == f.results && event->type() == QEvent::Show && failure.isEmpty()) {
            ++resultsSeen;
            for (int i = 0; i < QuestCount; ++i)
                if (Answers[i].Most == Answers[i].Least)
                    Fail(QString("item %1 has the same most and least answer").arg(i + 1));
            const QString expected[] = {QString::number(ScaleScore(KeyNS)),
                                        QString::number(ScaleScore(KeyVD)),
                                        QString::number(ScaleScore(KeyND))};
            const QString shown[] = {f.results->ui->Label4->text(), f.results->ui->Label5->text(),
                                     f.results->ui->Label6->text()};
            for (int s = 0; s < 3; ++s)
                if (shown[s] != expected[s])
                    Fail(
                        QString("result %1 shows %2, the answers give %3").arg(s).arg(shown[s], expected[s]));
        }
        return false;
    }

private:
    TFormsFixture& f;
    std::mt19937 rng;
    int total;
    QEventLoop loop;

    // What the last event may have chosen: an option index, or -1 for none.
    int mayChoose = -1;
    TAnswers answersBefore{};
    bool finishing = false;
    bool busy = false;
    QWidget* busyModal = nullptr;
    QStringList history;
    std::optional<QPoint> secondClickAt;
    bool firstClickClosedMenu = false;

    int Random(int from, int to)
    {
        return std::uniform_int_distribution<>(from, to)(rng);
    }

    void Fail(const QString& what)
    {
        if (failure.isEmpty())
            failure = QString("after event %1 (%2): %3; the events before: %4")
                          .arg(done)
                          .arg(lastEvent, what, history.join(" | "));
    }

    void Remember()
    {
        history << lastEvent;
        if (history.size() > 6)
            history.removeFirst();
    }

    void Tick()
    {
        if (finishing)
            return;
        // Input helpers process events: a tick that fires inside one waits
        // until the event it interrupts has ended, unless that event opened a
        // dialog, whose own loop takes the next events. Once the dialog has
        // closed the ticks wait for the flow to go on past it.
        QWidget* modal = QApplication::activeModalWidget();
        if (busy && (modal == busyModal || (busyModal && !modal))) {
            QTimer::singleShot(1, this, &Soak::Tick);
            return;
        }
        Check();
        if (!failure.isEmpty() || done >= total) {
            Finish();
            return;
        }
        // The next event is scheduled first: this one may open a dialog whose
        // own event loop must go on taking events.
        QTimer::singleShot(0, this, &Soak::Tick);
        if (done > 0)
            Remember();
        ++done;
        answersBefore = Answers;
        mayChoose = -1;
        const bool wasBusy = busy;
        QWidget* const wasModal = busyModal;
        busy = true;
        busyModal = modal;
        if (secondClickAt) {
            // It lands wherever the first click left things: on a dialog that
            // click opened, it is blocked.
            lastEvent = "second click of the double click";
            const QPoint pos = *secondClickAt;
            secondClickAt.reset();
            // A first click that only closed a menu chose nothing; where the
            // window system does not pass that click on (Windows), the second
            // is the one that reaches the option.
            if (firstClickClosedMenu)
                mayChoose = OptionAt(pos);
            QTest::mousePress(f.main->windowHandle(), Qt::LeftButton, {}, pos);
            QTest::mouseRelease(f.main->windowHandle(), Qt::LeftButton, {}, pos);
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            OnDialog(dialog);
        } else {
            OnMainWindow();
        }
        busy = wasBusy;
        busyModal = wasModal;
    }

    void Finish()
    {
        finishing = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->close();
            QTimer::singleShot(0, this, &Soak::Finish);
            return;
        }
        if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
        loop.quit();
    }

    QPushButton* Option(int k) const
    {
        QPushButton* buttons[] = {f.ui().Button1, f.ui().Button2, f.ui().Button3};
        return buttons[k];
    }

    // The option button a press at `pos` of the main window would land on.
    int OptionAt(QPoint pos) const
    {
        if (QApplication::activePopupWidget())
            return -1;
        QWidget* hit = f.main->childAt(pos);
        for (int k = 0; k < 3; ++k)
            if (hit == Option(k) && Option(k)->isVisible() && Option(k)->isEnabled())
                return k;
        return -1;
    }

    QPoint RandomPointIn(QWidget* window)
    {
        // Half the time aim at a control, visible or covered; else anywhere.
        QPoint pos(-1, -1);
        const QList<QWidget*> controls = window->findChildren<QWidget*>();
        if (!controls.isEmpty() && Random(0, 1) == 0) {
            QWidget* target = controls[Random(0, int(controls.size()) - 1)];
            pos = target->mapTo(window, target->rect().center());
        }
        if (!window->rect().contains(pos)) // none, or a popup menu's own window
            pos = {Random(0, window->width() - 1), Random(0, window->height() - 1)};
        // QTest sends a click at the null point to the window's centre: the
        // corner's click goes one pixel in.
        return pos.isNull() ? QPoint(1, 0) : pos;
    }

    void Key(Qt::Key key, const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier,
             bool repeat = false)
    {
        SendKey(KeyWindow(), key, text, mods, repeat);
    }

    void RandomKey(bool onMainWindow)
    {
        const bool popupOpen = QApplication::activePopupWidget() != nullptr;
        const int kind = Random(0, 99);
        if (kind < 45) {
            const int option = Random(0, 2);
            const bool repeat = Random(0, 9) == 0;
            lastEvent = QString("key %1%2%3%4")
                            .arg(option + 1)
                            .arg(repeat ? " (auto-repeat)" : "")
                            .arg(popupOpen ? " in the menu" : "")
                            .arg(onMainWindow ? "" : " in a dialog");
            if (onMainWindow && !popupOpen && !repeat)
                mayChoose = option;
            Key(Qt::Key(Qt::Key_1 + option), QString::number(option + 1),
                Random(0, 1) ? Qt::KeypadModifier : Qt::NoModifier, repeat);
            return;
        }
        struct K {
            Qt::Key key;
            const char* text;
            Qt::KeyboardModifiers mods;
        };
        static const K keys[] = {
            {Qt::Key_Return, "\r", Qt::NoModifier},   {Qt::Key_Enter, "\r", Qt::KeypadModifier},
            {Qt::Key_Escape, "\x1b", Qt::NoModifier}, {Qt::Key_Tab, "\t", Qt::NoModifier},
            {Qt::Key_Space, " ", Qt::NoModifier},     {Qt::Key_0, "0", Qt::NoModifier},
            {Qt::Key_4, "4", Qt::NoModifier},         {Qt::Key_A, "a", Qt::NoModifier},
            {Qt::Key(U'Ф'), "ф", Qt::NoModifier},     {Qt::Key(U'Ф'), "ф", Qt::AltModifier},
            {Qt::Key(U'Т'), "т", Qt::AltModifier},    {Qt::Key(U'Н'), "н", Qt::NoModifier},
            {Qt::Key(U'П'), "п", Qt::NoModifier},     {Qt::Key_Down, "", Qt::NoModifier},
            {Qt::Key_F1, "", Qt::NoModifier},         {Qt::Key_F10, "", Qt::NoModifier},
            {Qt::Key_F4, "", Qt::AltModifier},        {Qt::Key_X, "x", Qt::AltModifier},
        };
        const K& k = keys[Random(0, int(std::size(keys)) - 1)];
        lastEvent = QString("key %1 '%2' mods %3").arg(int(k.key), 0, 16).arg(k.text).arg(int(k.mods), 0, 16);
        // Space on a focused option button presses it, as a click would.
        if (onMainWindow && !popupOpen && k.key == Qt::Key_Space)
            for (int o = 0; o < 3; ++o)
                if (f.main->focusWidget() == Option(o))
                    mayChoose = o;
        Key(k.key, QString::fromUtf8(k.text), k.mods, Random(0, 9) == 0);
    }

    void OnMainWindow()
    {
        if (!f.main->isVisible()) {
            // "Выход" closed it; the person starts the program again.
            lastEvent = "show the main window again";
            f.main->show();
            QApplication::setActiveWindow(f.main.get());
            return;
        }
        const int kind = Random(0, 99);
        if (kind < 20) {
            // What a person taking the test does most: an option, by mouse or digit.
            const int option = Random(0, 2);
            if (Random(0, 1) == 0) {
                const QPoint pos = Option(option)->mapTo(f.main.get(), Option(option)->rect().center());
                lastEvent = QString("click on option %1").arg(option);
                mayChoose = OptionAt(pos);
                QTest::mouseClick(f.main->windowHandle(), Qt::LeftButton, {}, pos);
            } else {
                lastEvent = QString("key %1").arg(option + 1);
                mayChoose = QApplication::activePopupWidget() ? -1 : option;
                Key(Qt::Key(Qt::Key_1 + option), QString::number(option + 1));
            }
        } else if (kind < 50) {
            const QPoint pos = RandomPointIn(f.main.get());
            const bool twice = Random(0, 5) == 0;
            lastEvent =
                QString("%1 at %2,%3").arg(twice ? "double click" : "click").arg(pos.x()).arg(pos.y());
            mayChoose = OptionAt(pos);
            if (twice) {
                // The first click now, the second as the very next event, soon
                // enough for the window system to make the pair a double click.
                secondClickAt = pos;
                firstClickClosedMenu = QApplication::activePopupWidget() != nullptr;
                QTest::mouseClick(f.main->windowHandle(), Qt::LeftButton, {}, pos);
                QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval - 50;
            } else {
                QTest::mouseClick(f.main->windowHandle(), Qt::LeftButton, {}, pos);
            }
        } else if (kind < 93) {
            RandomKey(true);
        } else if (kind < 96) {
            QAction* actions[] = {f.ui().N5, f.ui().N7, f.ui().N7, f.ui().N4, f.ui().N3};
            QAction* action = actions[Random(0, Random(0, 19) == 0 ? 4 : 3)];
            lastEvent = "menu " + action->text();
            if (QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
                menu->close();
            action->trigger();
        } else {
            const QSize size(Random(200, 1000), Random(150, 800));
            lastEvent = QString("resize to %1x%2").arg(size.width()).arg(size.height());
            f.main->resize(size);
        }
    }

    void OnDialog(QDialog* dialog)
    {
        const int kind = Random(0, 99);
        if (kind < 25) {
            lastEvent = "dialog: Ок";
            ClickOk(dialog);
        } else if (kind < 35) {
            lastEvent = "dialog: close box";
            dialog->close();
        } else if (kind < 60) {
            lastEvent = "dialog: Esc";
            Key(Qt::Key_Escape, "\x1b");
            if (!dialog->isVisible())
                Fail("Esc closed the dialog");
        } else if (kind < 70) {
            const QPoint pos = RandomPointIn(dialog);
            lastEvent = QString("dialog: click at %1,%2").arg(pos.x()).arg(pos.y());
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, pos);
        } else if (kind < 80) {
            // Behind the dialog the main window takes nothing.
            const QPoint pos = RandomPointIn(f.main.get());
            const int option = Random(0, 2);
            lastEvent = QString("behind the dialog: click at %1,%2 and key %3")
                            .arg(pos.x())
                            .arg(pos.y())
                            .arg(option + 1);
            QTest::mouseClick(f.main->windowHandle(), Qt::LeftButton, {}, pos);
            SendKey(f.main->windowHandle(), Qt::Key(Qt::Key_1 + option), QString::number(option + 1),
                    Qt::NoModifier);
        } else {
            RandomKey(false);
        }
    }

    void Check()
    {
        if (!failure.isEmpty())
            return;
        const Ui::TForm1& ui = f.ui();
        const bool most = ui.Label1->isVisibleTo(ui.Panel1);
        if (most == ui.Label2->isVisibleTo(ui.Panel1))
            return Fail("not exactly one prompt");
        if (most != ChoosingMost)
            return Fail("the prompt does not match the choice awaited");
        const bool dialogOpen = f.instr->isVisible() || f.results->isVisible();
        if (!dialogOpen && (ui.Panels->currentWidget() == ui.Panel1) != QuestionShown)
            return Fail("the screen in front does not match the flow");
        if (CurQuest < 0 || CurQuest >= QuestCount)
            return Fail("current item out of range");
        if (QuestionShown && !dialogOpen) {
            if (ui.Memo1->toPlainText() != JoinedLines(CurQuest))
                return Fail(
                    QString("the question area shows '%1', the current item is %2%3")
                        .arg(ui.Memo1->toPlainText().section('\n', 0, 0))
                        .arg(CurQuest + 1)
                        .arg(QApplication::activeModalWidget()
                                 ? " with " + QApplication::activeModalWidget()->windowTitle() + " open"
                                 : QString()));
            for (int k = 0; k < 3; ++k)
                if (Option(k)->isEnabled() != (ChoosingMost || k != Answers[CurQuest].Most))
                    return Fail(QString("option %1 enabled state is wrong").arg(k));
            for (int i = 0; i < CurQuest; ++i)
                if (Answers[i].Most == Answers[i].Least)
                    return Fail(QString("item %1 has the same most and least answer").arg(i + 1));
        }
        int changes = 0;
        for (int i = 0; i < QuestCount; ++i) {
            changes +=
                (Answers[i].Most != answersBefore[i].Most) + (Answers[i].Least != answersBefore[i].Least);
            const bool mostChanged = Answers[i].Most != answersBefore[i].Most;
            const bool leastChanged = Answers[i].Least != answersBefore[i].Least;
            if (!mostChanged && !leastChanged)
                continue;
            ++choicesSeen;
            const int now = mostChanged ? Answers[i].Most : Answers[i].Least;
            if (mayChoose < 0 || now != mayChoose || (mostChanged && leastChanged))
                return Fail(QString("item %1 got answer %2 (%3) where the event could give %4")
                                .arg(i + 1)
                                .arg(now)
                                .arg(mostChanged ? "most" : "least")
                                .arg(mayChoose));
        }
        if (changes > 1)
            return Fail(QString("one event gave %1 answers").arg(changes));
        if (!QtWarnings().isEmpty())
            return Fail("Qt warned: " + QtWarnings().join("; "));
    }
};

class SoakTest : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        PrepareScaling();
    }

private slots:
    void initTestCase()
    {
        PrepareApplication();
    }

    void randomInputNeverBreaksTheTest()
    {
        const quint32 seed = qEnvironmentVariableIsSet("SOAK_SEED")
                                 ? qEnvironmentVariable("SOAK_SEED").toUInt()
                                 : quint32(QDateTime::currentMSecsSinceEpoch());
        const int events =
            qEnvironmentVariableIsSet("SOAK_EVENTS") ? qEnvironmentVariableIntValue("SOAK_EVENTS") : 20000;
        TFormsFixture forms;
        QVERIFY(QTest::qWaitForWindowExposed(forms.main.get()));
        Soak soak(forms, seed, events);
        soak.Run();
        qInfo("seed %u: %d events, %d answers recorded, %d result dialogs", seed, soak.done, soak.choicesSeen,
              soak.resultsSeen);
        QVERIFY2(soak.failure.isEmpty(), qPrintable(QString("SOAK_SEED=%1 %2").arg(seed).arg(soak.failure)));
        QCOMPARE(soak.done, events);
        QVERIFY(soak.resultsSeen > 0);
    }
};

QTEST_MAIN(SoakTest)
#include "SoakTest.moc"
