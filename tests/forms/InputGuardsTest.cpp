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

private slots:
    void initTestCase()
    {
        PrepareApplication();
    }
    void init()
    {
        OpenWindows();
    }
    void cleanup()
    {
        CloseWindows();
    }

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
