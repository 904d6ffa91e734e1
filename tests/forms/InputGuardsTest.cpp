// Input that a person did not mean as a further step (forms/InputGuards.h):
// held keys, double clicks, keys for a covered screen, and the keys that the
// menu bar holds.

#include "FormsFixture.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QtTest>

namespace {

// A click of the person's mouse at `pos` in `target`.
void ClickAt(QWidget* target, QPoint pos)
{
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, pos));
}

} // namespace

class InputGuardsTest : public TFormsTestCase {
    Q_OBJECT

    // The auto-repeat of a held Enter, main and keypad keys, to what has the keyboard.
    static void HoldEnter()
    {
        for (int i = 0; i < 3; ++i) {
            SendKey(KeyWindow(), Qt::Key_Return, "\r", Qt::NoModifier, true);
            SendKey(KeyWindow(), Qt::Key_Enter, "\r", Qt::KeypadModifier, true);
        }
    }

    // Holds Enter on the open dialog with the text and then "Ок" focused; a fresh
    // press then closes it. Returns whether the dialog stood through the repeats.
    static bool OutlastsAHeldEnter(QDialog* d)
    {
        bool stood = true;
        for (int focus = 0; focus < 2; ++focus) {
            HoldEnter();
            stood = stood && d->isVisible();
            Type(Qt::Key_Tab);
        }
        Type(Qt::Key_Return);
        return stood && !d->isVisible();
    }

    // A key's release and then a press, as the window system sends a held
    // key's repeat: `time` says when the press comes ("same" as the release,
    // "later", or "none": events that carry no time), `otherKey` that the
    // release is of another key, `flagged` that both say they repeat.
    static void ReleaseThenPress(Qt::Key key, const QString& text, Qt::KeyboardModifiers mods,
                                 const QString& time, bool otherKey, bool flagged)
    {
        QWindow* window = KeyWindow();
        const ulong released = time == "none" ? 0 : NextKeyTime();
        const ulong pressed = time == "later" ? NextKeyTime() : released;
        const Qt::Key releasedKey = !otherKey ? key : key == Qt::Key_Return ? Qt::Key_Enter : Qt::Key_1;
        SendKeyEvent(window, QEvent::KeyRelease, releasedKey, text, mods, flagged, released);
        SendKeyEvent(window, QEvent::KeyPress, key, text, mods, flagged, pressed);
        if (!flagged && time != "same") // a press of its own: the window system sends its release too
            SendKeyEvent(window, QEvent::KeyRelease, key, text, mods, false, NextKeyTime());
    }

private slots:
    void coveredScreenTakesNoInput()
    {
        // Start screen: digits answer nothing and Tab never reaches a covered control.
        for (int k = 0; k < 3; ++k)
            TypeDigit(k);
        for (int i = 0; i < 5; ++i) {
            Type(Qt::Key_Tab);
            QVERIFY(!f->ui().Panel1->isAncestorOf(QApplication::focusWidget()));
        }
        QVERIFY(!f->ui().Panel1->isVisible());
        QVERIFY(ChoosingMost);
        for (const TAnswer& a : Answers)
            QVERIFY(a.Most == 0 && a.Least == 0);

        // Question screen: Enter never presses the hidden start button.
        StartWithMouse();
        Click(Option(1));
        QSignalSpy started(f->ui().Button4, &QPushButton::clicked);
        for (int i = 0; i < 4; ++i) {
            Type(Qt::Key_Tab);
            Type(Qt::Key_Return);
            Type(Qt::Key_Enter, {}, Qt::KeypadModifier);
        }
        QCOMPARE(started.count(), 0);
        QVERIFY(!f->ui().Panel2->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!ChoosingMost);
        QCOMPARE(CurQuest, 0);
        QVERIFY(QApplication::focusWidget() != f->ui().Button4);
    }

    void heldKeyAnswersOnce()
    {
        StartWithMouse();
        SendKey(KeyWindow(), Qt::Key_1, "1", Qt::NoModifier);
        for (int i = 0; i < 5; ++i)
            SendKey(KeyWindow(), Qt::Key_2, "2", Qt::NoModifier, true);
        QVERIFY(!ChoosingMost);
        QCOMPARE(CurQuest, 0);
        TypeDigit(1);
        QCOMPARE(CurQuest, 1);
    }

    // Where a repeat would act on its own, and how it comes: a press at the
    // time of its key's last release is a repeat, flagged or not; any other
    // unflagged press is the person's own and acts.
    void heldKeyIsToldByItsTime_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<bool>("flagged");
        QTest::addColumn<bool>("acts");
        const struct {
            const char* name;
            const char* time;
            bool otherKey, flagged, acts;
        } ways[] = {
            {"unflagged repeat", "same", false, false, false},
            {"flagged repeat", "same", false, true, false},
            {"flagged repeat at a later time", "later", false, true, false},
            {"new press", "later", false, false, true},
            {"new press as another key is released", "same", true, false, true},
            {"new press without a time", "none", false, false, true},
        };
        for (const char* where : {"start button", "start screen", "instruction text", "instruction button",
                                  "least prompt", "least prompt, keypad"})
            for (const auto& way : ways)
                QTest::addRow("%s: %s", where, way.name)
                    << QString(where) << QString(way.time) << way.otherKey << way.flagged << way.acts;
    }

    void heldKeyIsToldByItsTime()
    {
        QFETCH(QString, where);
        QFETCH(QString, time);
        QFETCH(bool, otherKey);
        QFETCH(bool, flagged);
        QFETCH(bool, acts);
        const auto repeat = [&](Qt::Key key, const QString& text,
                                Qt::KeyboardModifiers mods = Qt::NoModifier) {
            ReleaseThenPress(key, text, mods, time, otherKey, flagged);
        };

        if (where.startsWith("start")) {
            // In administrator mode the start shows no dialog to wait on.
            f->ui().N7->trigger();
            QSignalSpy started(f->ui().Button4, &QPushButton::clicked);
            if (where == "start screen")
                f->ui().Button4->clearFocus();
            else
                QCOMPARE(QApplication::focusWidget(), f->ui().Button4);
            repeat(Qt::Key_Return, "\r");
            QCOMPARE(started.count(), acts ? 1 : 0);
            QCOMPARE(f->OnQuestionScreen(), acts);
        } else if (where.startsWith("instruction")) {
            bool closed = false;
            OnModal([&](QDialog* d) {
                if (where == "instruction button") {
                    Type(Qt::Key_Tab);
                    QCOMPARE(QApplication::focusWidget(), d->findChild<QPushButton*>("Button1"));
                } else {
                    QCOMPARE(QApplication::focusWidget(), f->instr->ui->Memo1);
                }
                repeat(Qt::Key_Return, "\r");
                closed = !d->isVisible();
                if (!closed)
                    Type(Qt::Key_Return);
            });
            Type(Qt::Key_Return);
            QVERIFY(!f->instr->isVisible());
            QCOMPARE(closed, acts);
            QVERIFY(f->OnQuestionScreen());
            QCOMPARE(CurQuest, 0);
            QVERIFY(ChoosingMost);
        } else {
            // The least choice made, the next item awaits its most choice.
            const bool keypad = where.endsWith("keypad");
            StartWithMouse();
            TypeDigit(0, keypad);
            TypeDigit(2, keypad);
            QCOMPARE(CurQuest, 1);
            QVERIFY(ChoosingMost);
            repeat(Qt::Key_3, "3", keypad ? Qt::KeypadModifier : Qt::NoModifier);
            QCOMPARE(ChoosingMost, !acts);
            QCOMPARE(int(Answers[1].Most), acts ? 2 : 0);
            QCOMPARE(CurQuest, 1);
        }
    }

    void doubleClickIsOneClick()
    {
        StartWithMouse();
        Click(Option(0));
        DoubleClick(Option(1)); // the least choice; its second click must not answer item 2
        QCOMPARE(CurQuest, 1);
        QVERIFY(ChoosingMost);
        QCOMPARE(int(Answers[0].Least), 1);
        DoubleClick(Option(1)); // a new click after it still counts
        QVERIFY(!ChoosingMost);
        QCOMPARE(int(Answers[1].Most), 1);
    }

    void heldEnterNeitherClosesADialogNorStartsATest()
    {
        // In administrator mode a wrong start shows no dialog for the test to wait on.
        QSignalSpy started(f->ui().Button4, &QPushButton::clicked);
        QCOMPARE(QApplication::focusWidget(), f->ui().Button4);
        f->ui().N7->trigger();
        HoldEnter();
        QCOMPARE(started.count(), 0);
        f->ui().N7->trigger();

        bool stood = false;
        OnModal([&](QDialog* d) { stood = OutlastsAHeldEnter(d); });
        Type(Qt::Key_Return);
        QVERIFY(stood);
        QCOMPARE(started.count(), 1);
        QVERIFY(f->OnQuestionScreen());

        for (int i = 0; i < QuestCount; ++i) {
            Click(Option(0));
            if (i == QuestCount - 1)
                OnModal([&](QDialog* d) { stood = OutlastsAHeldEnter(d); });
            Click(Option(1));
        }
        QVERIFY(stood);
        QVERIFY(f->OnStartScreen());
        QCOMPARE(f->main->focusWidget(), f->ui().Button4);
        f->ui().N7->trigger();
        HoldEnter(); // the repeats after the press that closed the results
        QCOMPARE(started.count(), 1);
        QVERIFY(f->OnStartScreen());
    }

    void digitsAfterAnAltTapAreTheMenus()
    {
        StartWithMouse();
        QMenuBar* bar = f->main->menuBar();
        TypeDigit(0);
        QCOMPARE(int(Answers[0].Most), 0);

        // A tap of Alt arms the menu bar, no menu opens: digits are the menu's until Esc…
        Type(Qt::Key_Alt);
        QVERIFY(bar->hasFocus());
        QVERIFY(!QApplication::activePopupWidget());
        TypeDigit(1);
        QCOMPARE(CurQuest, 0);
        Type(Qt::Key_Escape);
        TypeDigit(1);
        QCOMPARE(CurQuest, 1);

        // … or until a click.
        Type(Qt::Key_Alt);
        TypeDigit(2);
        QVERIFY(ChoosingMost);
        Click(f->ui().Memo1);
        TypeDigit(2);
        QCOMPARE(int(Answers[1].Most), 2);

        // Esc in a menu the armed bar opened goes back to the bar, a second Esc leaves it.
        Type(Qt::Key_Alt);
        Type(Qt::Key_Return);
        QCOMPARE(QApplication::activePopupWidget(), f->ui().N1);
        Type(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        TypeDigit(0);
        QCOMPARE(CurQuest, 1);
        Type(Qt::Key_Escape);
        TypeDigit(0);
        QCOMPARE(CurQuest, 2);

        // A menu closed by a click, or by its item, gives the digits back at once.
        Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), f->ui().N2);
        Click(f->ui().Memo1);
        QVERIFY(!QApplication::activePopupWidget());
        TypeDigit(1);
        QVERIFY(!ChoosingMost);
        OnModal(ClickOk);
        Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), f->ui().N2);
        Type(Qt::Key(U'П'), "п"); // "Показать инструкцию"
        QVERIFY(!f->instr->isVisible());
        TypeDigit(0);
        QCOMPARE(CurQuest, 3);
    }

    // A menu item as a person or a tool reaches it. Voice control and
    // automation open the menu and press the item through their accessible
    // actions: no key or click is left to close the menu or disarm the bar.
    void menuItemGivesTheDigitsBackToTheItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<bool>("admin");
        const std::pair<const char*, const char*> ways[] = {{"accessible action", "accessible action"},
                                                            {"access key", "accessible action"},
                                                            {"click", "click"},
                                                            {"access key", "Enter"},
                                                            {"access key", "access key"}};
        for (auto [open, choose] : ways) {
            for (bool admin : {false, true})
                QTest::addRow("start: %s, %s%s", open, choose, admin ? ", administrator" : "")
                    << "Начать тестирование" << open << choose << admin;
            // Between the two choices of an item.
            QTest::addRow("instruction: %s, %s", open, choose)
                << "Показать инструкцию" << open << choose << false;
        }
    }

    void menuItemGivesTheDigitsBackToTheItem()
    {
        QFETCH(QString, item);
        QFETCH(QString, open);
        QFETCH(QString, choose);
        QFETCH(bool, admin);
        const bool start = item == "Начать тестирование";
        QMenuBar* bar = f->main->menuBar();
        QMenu* menu = f->ui().N2;
        QAction* action = start ? f->ui().N4 : f->ui().N5;
        if (admin)
            f->ui().N7->trigger();
        if (!start) {
            StartWithMouse();
            Click(Option(0));
        }
        const bool dialog = !start || !admin;
        QSignalSpy instructionClosed(f->instr, &QDialog::finished);
        if (dialog)
            OnModal([](QDialog*) { Type(Qt::Key_Return); });

        QAccessibleInterface* title = AccessibleChild(QAccessible::queryAccessibleInterface(bar), "Тест");
        QVERIFY(title);
        if (open == "accessible action")
            title->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        else if (open == "click")
            ClickAt(bar, bar->actionGeometry(menu->menuAction()).center());
        else
            Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        // On screen: a tool's next call comes after the window system has shown it.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        if (choose == "accessible action") {
            QAccessibleInterface* entry = AccessibleChild(title->child(0), item);
            QVERIFY(entry);
            entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        } else if (choose == "click") {
            ClickAt(menu, menu->actionGeometry(action).center());
        } else if (choose == "Enter") {
            if (!start)
                Type(Qt::Key_Down); // from the first item, where the access key of the menu leaves it
            Type(Qt::Key_Return);
        } else {
            Type(start ? Qt::Key(U'Н') : Qt::Key(U'П'), start ? "н" : "п");
        }
        QCOMPARE(instructionClosed.count(), dialog ? 1 : 0);
        QVERIFY(f->OnQuestionScreen());
        QVERIFY(!QApplication::activePopupWidget());
        KeyWindow(); // the window system gives the main window the keyboard back
        QVERIFY(!bar->hasFocus());

        // The prompt shown has the focus, and a digit makes the awaited choice.
        if (start) {
            QCOMPARE(f->ItemText(), JoinedLines(0));
            QCOMPARE(QApplication::focusWidget(), f->ui().Label1);
            TypeDigit(1);
            QVERIFY(!ChoosingMost);
            QCOMPARE(int(Answers[0].Most), 1);
        }
        QVERIFY(f->ui().Label2->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->ui().Label2);
        TypeDigit(2);
        QCOMPARE(CurQuest, 1);
        QCOMPARE(int(Answers[0].Least), 2);
        QCOMPARE(QApplication::focusWidget(), f->ui().Label1);
    }
};

QTEST_MAIN(InputGuardsTest)
#include "InputGuardsTest.moc"
