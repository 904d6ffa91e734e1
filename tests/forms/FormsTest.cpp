/*
 * Checks the windows from the outside: it sends keys, clicks and accessible actions, then reads
 * back the widgets, their accessible interfaces and the flow's globals such as CurQuest,
 * ChoosingMost and Answers. init() makes fresh windows for each test, and cleanup() destroys them
 * before it fails the test on a recorded Qt warning. A dialog runs its own event loop inside the
 * click or key that opens it, so OnModal or ExpectResults must be armed before that step. What a
 * dialog showed is kept in shownScores or in local variables and compared once the step has
 * returned.
 */
#include "FormsFixture.h"

#include "QuestUnit.h"
#include "ScaleScore.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace {

// Counts the showings of the widget it watches.
struct TShowCount : QObject {
    // Counts from the moment the filter is installed. Installed before the first opening, it reads
    // 1 while the dialog is first open and 2 once it has come back.
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        // False lets the widget handle the event as usual; the filter only listens.
        return false;
    }
};

QRect Geometry(int x, int y, int w, int h)
{
    return {x, y, w, h};
}

// The child of `parent` a screen reader knows by `name`.
QAccessibleInterface* AccessibleChild(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (QAccessibleInterface* child = parent->child(i); child && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// A click of the person's mouse at `pos` in `target`.
void ClickAt(QWidget* target, QPoint pos)
{
    // The click is sent to the top-level window with the point mapped into it, so it lands on
    // whatever is visible there, which need not be `target`.
    QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, pos));
}

} // namespace

// A failed QVERIFY or QCOMPARE returns only from the function or lambda it stands in. A test
// therefore runs on after a helper has failed, unless it asks QTest::currentTestFailed().
class FormsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TFormsFixture> f;
    // Filled only inside the result dialog's callback and emptied by init(), so a dialog that
    // never showed leaves an empty list and cannot pass with an earlier test's scores.
    QStringList shownScores;

    QPushButton* Option(int k) const
    {
        // The index follows the order of the options: 0 is а, 1 is б, 2 is в. Nothing checks the
        // range, so k must be from 0 to 2.
        QPushButton* buttons[] = {f->ui().Button1, f->ui().Button2, f->ui().Button3};
        return buttons[k];
    }

    // Closes the result dialog with Ок once it shows, keeping what it showed.
    void ExpectResults()
    {
        // Only arms a timer: the body runs later, inside the dialog's event loop, and uses the
        // fixture, which must still be there.
        OnModal([this](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(f->results));
            // Read while the dialog is open, in the order НС, ВД, НД that the tests compare with.
            shownScores = {f->results->ui->Label4->text(), f->results->ui->Label5->text(),
                           f->results->ui->Label6->text()};
            ClickOk(d);
        });
    }

    void StartWithMouse()
    {
        // Must come before the click, which does not return while the instruction is open.
        OnModal(ClickOk);
        Click(f->ui().Button4);
        QVERIFY(f->OnQuestionScreen());
    }

    // Answers items from the current one to the end with the mouse: NS option
    // as most, VD option as least.
    void AnswerRestWithMouse()
    {
        // CurQuest is read once and `i` then runs in step with the flow. The current item must
        // still await its most choice; after a single click the pairs would be shifted by one.
        for (int i = CurQuest; i < QuestCount; ++i) {
            Click(Option(KeyNS[i]));
            // The last item's least choice opens the result dialog, so its closer is armed after
            // the most click and before that one.
            if (i == QuestCount - 1)
                ExpectResults();
            Click(Option(KeyVD[i]));
        }
    }

    // The captions of the standard menu a right click opens on `target`; Esc closes it.
    static QStringList ContextMenuTexts(QWidget* target)
    {
        // The right click goes through the window system, aimed at the middle of `target`.
        QWidget* window = target->window();
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, target->mapTo(window, target->rect().center()));
        // The menu may open a little later than the click. If none comes before the wait runs out,
        // the empty list makes the caller's comparison fail.
        if (!QTest::qWaitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }))
            return {};
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QStringList texts;
        // Separators have no caption to compare. An entry's text keeps its shortcut after a tab,
        // as in "&Копировать\tCtrl+C".
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text();
        // The captions are copied out before Esc, so nothing is read from the menu once it has
        // closed.
        Type(Qt::Key_Escape);
        return texts;
    }

    // The auto-repeat of a held Enter, main and keypad keys, to what has the keyboard.
    static void HoldEnter()
    {
        // Six repeats without a fresh press or a release. The target is looked up again for each,
        // so if one of them closed the dialog, the next would reach the window beneath, as with a
        // key really held down.
        for (int i = 0; i < 3; ++i) {
            SendKey(KeyWindow(), Qt::Key_Return, "\r", Qt::NoModifier, true);
            SendKey(KeyWindow(), Qt::Key_Enter, "\r", Qt::KeypadModifier, true);
        }
    }

    // Holds Enter on the open dialog with the text and then "Ок" focused; a fresh
    // press then closes it. Returns whether the dialog stood through the repeats.
    static bool OutlastsAHeldEnter(QDialog* d)
    {
        // Once false it stays false, so closing under any repeat is remembered to the end.
        bool stood = true;
        for (int focus = 0; focus < 2; ++focus) {
            HoldEnter();
            stood = stood && d->isVisible();
            // After the first round this moves from the text to Ок; after the second it moves on
            // from Ок, so the final Enter need not find the button focused.
            Type(Qt::Key_Tab);
        }
        Type(Qt::Key_Return);
        // Both halves are needed: a dialog that ignored every Enter would stand through the
        // repeats but fail to close at the fresh press.
        return stood && !d->isVisible();
    }

private slots:
    void initTestCase() { PrepareApplication(); }

    void init()
    {
        // Emptied before the windows are made, so that warnings from building and showing them
        // count against this test.
        QtWarnings().clear();
        shownScores.clear();
        f = std::make_unique<TFormsFixture>();
        // Clicks and keys are sent to the native window, so it must be on screen before the first
        // one.
        QVERIFY(QTest::qWaitForWindowExposed(f->main.get()));
    }

    void cleanup()
    {
        // Destruction comes before the check, so warnings from tearing the windows down are caught
        // as well.
        f.reset();
        QVERIFY2(QtWarnings().isEmpty(), qPrintable(QtWarnings().join('\n')));
    }

    void startsOnTheStartScreen()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(f->main->windowTitle(), QString("Тест по методике Смекала-Кучера"));
        QVERIFY(f->OnStartScreen());
        QVERIFY(ui.Button4->isVisible());
        QVERIFY(ui.Button4->isDefault());
        QVERIFY(!ui.Button1->isVisible());
        // Panel1 is covered here, so isVisible() would be false for both prompts. isVisibleTo()
        // tells which of them would show once the panel does.
        QVERIFY(!ui.Label2->isVisibleTo(ui.Panel1));
        QVERIFY(ui.Label1->isVisibleTo(ui.Panel1));
        for (int k = 0; k < 3; ++k) {
            QVERIFY(Option(k)->isEnabled());
            // The Tag of each button must equal its place in the row, counted from 0.
            QCOMPARE(Option(k)->property("Tag").toInt(), k);
        }
        QVERIFY(f->ItemText().isEmpty());
        QVERIFY(!ui.N7->isChecked());
        QCOMPARE(ui.Panels->size(), QSize(476, 275));
        QCOMPARE(f->main->centralWidget(), ui.Panels);
    }

    void layoutIsTheDesignedOne()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(ui.Memo1->geometry(), Geometry(56, 64, 353, 161));
        // The option buttons are 88 apart: 75 wide with gaps of 13, which gives 104, 192 and 280.
        QCOMPARE(ui.Button1->geometry(), Geometry(104, 240, 75, 25));
        QCOMPARE(ui.Button2->geometry(), Geometry(192, 240, 75, 25));
        QCOMPARE(ui.Button3->geometry(), Geometry(280, 240, 75, 25));
        QCOMPARE(ui.Button4->geometry(), Geometry(192, 144, 75, 25));
        QCOMPARE(ui.Label1->pos(), QPoint(16, 16));
        // The two prompts share one place, so only one of them may be visible at a time.
        QCOMPARE(ui.Label2->pos(), QPoint(16, 16));
        QCOMPARE(ui.Label3->pos(), QPoint(104, 104));
        QCOMPARE(f->instr->size(), QSize(408, 187));
        QCOMPARE(f->results->size(), QSize(372, 226));
        QCOMPARE(f->instr->windowTitle(), QString("Инструкция"));
        QCOMPARE(f->results->windowTitle(), QString("Результаты теста"));
        QCOMPARE(f->instr->ui->Button1->geometry(), Geometry(168, 152, 75, 25));
        QCOMPARE(f->results->ui->Button1->geometry(), Geometry(144, 176, 75, 25));
        QCOMPARE(f->results->ui->Label4->pos(), QPoint(296, 40));
        QCOMPARE(f->results->ui->Label6->pos(), QPoint(296, 120));
        // The casts give the braced list one element type; the two dialogs have different classes.
        for (QDialog* d : {static_cast<QDialog*>(f->instr), static_cast<QDialog*>(f->results)}) {
            // Equal minimum and maximum sizes are what makes a dialog impossible to resize.
            QCOMPARE(d->minimumSize(), d->maximumSize());
            const Qt::WindowFlags flags = d->windowFlags();
            QVERIFY(flags & Qt::WindowCloseButtonHint);
            QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                               Qt::WindowContextHelpButtonHint)));
        }
    }

    void menuHasTheDesignedItems()
    {
        const Ui::TForm1& ui = f->ui();
        QCOMPARE(ui.N1->title(), QString("&Файл"));
        QCOMPARE(ui.N2->title(), QString("&Тест"));
        QCOMPARE(ui.N1->actions(), (QList<QAction*>{ui.N3}));
        // The order matters, and the separator N6 counts as an action, which puts N7 at index 3.
        QCOMPARE(ui.N2->actions(), (QList<QAction*>{ui.N4, ui.N5, ui.N6, ui.N7}));
        QCOMPARE(ui.N3->text(), QString("&Выход"));
        QCOMPARE(ui.N4->text(), QString("&Начать тестирование"));
        QCOMPARE(ui.N5->text(), QString("&Показать инструкцию"));
        QVERIFY(ui.N6->isSeparator());
        // No ampersand, so unlike the other commands this one has no access key.
        QCOMPARE(ui.N7->text(), QString("Режим администратора"));
        QVERIFY(ui.N7->isCheckable());
    }

    void wholeTestWithTheMouse()
    {
        // Made before the start, so that it records the instruction closing within
        // StartWithMouse().
        QSignalSpy instructionClosed(f->instr, &QDialog::finished);
        StartWithMouse();
        QCOMPARE(instructionClosed.count(), 1);
        for (int i = 0; i < QuestCount; ++i) {
            QCOMPARE(f->ItemText(), JoinedLines(i));
            QVERIFY(f->ui().Label1->isVisible());
            Click(Option(KeyNS[i]));
            // The option taken as most is disabled, so the same one cannot be taken as least.
            QVERIFY(!Option(KeyNS[i])->isEnabled());
            QVERIFY(f->ui().Label2->isVisible());
            QVERIFY(!f->ui().Label1->isVisible());
            if (i == QuestCount - 1)
                ExpectResults();
            Click(Option(KeyVD[i]));
        }
        // These are the fixed totals for answering each item with its KeyNS option as most and its
        // KeyVD option as least.
        QCOMPARE(shownScores, (QStringList{"10", "1", "7"}));
        QVERIFY(f->OnStartScreen());
        QVERIFY(!f->results->isVisible());
        // The dialog keeps the last scores until the next test replaces them.
        QCOMPARE(f->results->ui->Label4->text(), QString("10"));
    }

    void wholeTestWithTheKeys()
    {
        OnModal([](QDialog*) { Type(Qt::Key_Return); });
        Type(Qt::Key_Enter, {}, Qt::KeypadModifier); // the start screen's default button
        QVERIFY(f->OnQuestionScreen());
        std::array<std::pair<int, int>, QuestCount> given{};
        for (int i = 0; i < QuestCount; ++i) {
            // The pairs repeat every six items and cover every ordered pair of different options:
            // 0 1, 1 0, 2 0, 0 2, 1 2, 2 1. Item 4, for instance, has most 28 % 3 = 1 and least (1
            // + 1 + 0) % 3 = 2.
            const int most = (i * 7) % 3, least = (most + 1 + i % 2) % 3;
            given[i] = {most, least};
            // The keypad is used for most on even items and for least on every third, so both
            // kinds of digit key are tried for both choices.
            TypeDigit(most, i % 2 == 0);
            QVERIFY(!ChoosingMost);
            if (i == QuestCount - 1)
                ExpectResults();
            TypeDigit(least, i % 3 == 0);
        }
        for (int i = 0; i < QuestCount; ++i) {
            // The answers are read after the test has ended; going back to the start screen must
            // not clear them.
            QCOMPARE(int(Answers[i].Most), given[i].first);
            QCOMPARE(int(Answers[i].Least), given[i].second);
        }
        // Worked out from the stored answers, so a failure here means a wrong row or text in the
        // dialog, or answers that changed after the scores were shown.
        QCOMPARE(shownScores,
                 (QStringList{QString::number(ScaleScore(KeyNS)), QString::number(ScaleScore(KeyVD)),
                              QString::number(ScaleScore(KeyND))}));
        QVERIFY(f->OnStartScreen());
    }

    void administratorCycleGoesStraightToItemOne()
    {
        f->ui().N7->trigger();
        QVERIFY(f->ui().N7->isChecked());
        QSignalSpy instructionClosed(f->instr, &QDialog::finished);
        // Nothing is armed to close a dialog, because in this mode the start goes straight to the
        // first item.
        Click(f->ui().Button4);
        QVERIFY(f->OnQuestionScreen());
        AnswerRestWithMouse();
        QCOMPARE(shownScores, (QStringList{"10", "1", "7"}));
        QVERIFY(f->OnQuestionScreen());
        QCOMPARE(f->ItemText(), JoinedLines(0));
        // Covers both the start and the automatic new round: neither may have shown the
        // instruction.
        QCOMPARE(instructionClosed.count(), 0);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (int k = 0; k < 3; ++k)
            QVERIFY(Option(k)->isEnabled());

        // Off again mid-test: this test ends on the start screen.
        f->ui().N7->trigger();
        QVERIFY(!f->ui().N7->isChecked());
        // The second round began in administrator mode, yet it ends on the start screen: what
        // counts is the mode when the last answer is given.
        AnswerRestWithMouse();
        QVERIFY(f->OnStartScreen());
    }

    void restartFromTheMenuBetweenTwoChoices()
    {
        StartWithMouse();
        Click(Option(0));
        Click(Option(1));
        // The most choice of item 1, so the restart finds one option disabled and the least prompt
        // showing, and has to undo both.
        Click(Option(2));
        OnModal(ClickOk);
        // This start shows the instruction again, hence the closer armed just before; trigger()
        // returns once the dialog has closed.
        f->ui().N4->trigger();
        QCOMPARE(CurQuest, 0);
        QCOMPARE(f->ItemText(), JoinedLines(0));
        for (int k = 0; k < 3; ++k)
            QVERIFY(Option(k)->isEnabled());
        QVERIFY(f->ui().Label1->isVisible());
        QVERIFY(!f->ui().Label2->isVisible());
    }

    void instructionFromTheMenuLeavesTheItemAsItWas()
    {
        StartWithMouse();
        Click(Option(0));
        // Leaves item 1 half answered, with option 2 taken as most.
        Click(Option(1));
        Click(Option(2));
        OnModal([this](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(f->instr));
            ClickOk(d);
        });
        f->ui().N5->trigger();
        QCOMPARE(f->ItemText(), JoinedLines(1));
        // Had the command drawn the item afresh, option 2 would be enabled again and the first
        // prompt would be back.
        QVERIFY(!Option(2)->isEnabled());
        QVERIFY(Option(0)->isEnabled());
        QVERIFY(f->ui().Label2->isVisible());
        QVERIFY(!f->ui().Label1->isVisible());
        // The choice that was pending is completed as least, not taken as a new most.
        Click(Option(0));
        QCOMPARE(int(Answers[1].Least), 0);
        QCOMPARE(CurQuest, 2);
    }

    void menuOpensWithItsAccessKeys()
    {
        // Armed before the menu opens, since the access key typed in the menu does not return
        // until the instruction has closed.
        OnModal(ClickOk);
        Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        // Waits for the popup, because the letter typed next goes to the open menu if there is one
        // and otherwise to the main window.
        QTRY_VERIFY(QApplication::activePopupWidget() == f->ui().N2);
        Type(Qt::Key(U'Н'), "н");
        QVERIFY(f->OnQuestionScreen());

        Type(Qt::Key(U'Ф'), "ф", Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == f->ui().N1);
        Type(Qt::Key(U'В'), "в");
        QVERIFY(!f->main->isVisible());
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
        // Digits 1, 2 and 3 getting through would store most 0 and least 1 for the first item and
        // then a most choice, leaving ChoosingMost false.
        QVERIFY(ChoosingMost);
        for (const TAnswer& a : Answers)
            QVERIFY(a.Most == 0 && a.Least == 0);

        // Question screen: Enter never presses the hidden start button.
        StartWithMouse();
        Click(Option(1));
        // Made after the real start, so the click that began the test is not in the count.
        QSignalSpy started(f->ui().Button4, &QPushButton::clicked);
        for (int i = 0; i < 4; ++i) {
            Type(Qt::Key_Tab);
            Type(Qt::Key_Return);
            Type(Qt::Key_Enter, {}, Qt::KeypadModifier);
        }
        QCOMPARE(started.count(), 0);
        QVERIFY(!f->ui().Panel2->isAncestorOf(QApplication::focusWidget()));
        // Still waiting for the least choice: Enter has pressed no option button on the way round
        // either.
        QVERIFY(!ChoosingMost);
        QCOMPARE(CurQuest, 0);
        QVERIFY(QApplication::focusWidget() != f->ui().Button4);
    }

    void heldKeyAnswersOnce()
    {
        StartWithMouse();
        SendKey(KeyWindow(), Qt::Key_1, "1", Qt::NoModifier);
        // Repeats of a different digit from the one just typed: 2 would be a valid least choice,
        // so only its being a repeat can keep it from answering.
        for (int i = 0; i < 5; ++i)
            SendKey(KeyWindow(), Qt::Key_2, "2", Qt::NoModifier, true);
        QVERIFY(!ChoosingMost);
        QCOMPARE(CurQuest, 0);
        // A fresh press of the same digit does count, so the key was ignored for repeating and not
        // for its value.
        TypeDigit(1);
        QCOMPARE(CurQuest, 1);
    }

    void doubleClickIsOneClick()
    {
        StartWithMouse();
        Click(Option(0));
        DoubleClick(Option(1)); // the least choice; its second click must not answer item 2
        QCOMPARE(CurQuest, 1);
        // Both are needed: a second click taken as an answer would leave CurQuest at 1 and show
        // only in ChoosingMost.
        QVERIFY(ChoosingMost);
        QCOMPARE(int(Answers[0].Least), 1);
        DoubleClick(Option(1)); // a new click after it still counts
        QVERIFY(!ChoosingMost);
        QCOMPARE(int(Answers[1].Most), 1);
    }

    void dialogsCloseByOkEnterAndCloseBoxButNotEsc_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ок") << "ok";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("close box") << "close";
    }

    void dialogsCloseByOkEnterAndCloseBoxButNotEsc()
    {
        QFETCH(QString, how);
        // Used for the instruction at the start, the instruction from the menu and the results, so
        // all three openings obey the same rule about Esc.
        auto closeIt = [how](QDialog* d) {
            Type(Qt::Key_Escape);
            // If Esc did close the dialog, this returns before the closing step; if another check
            // fails with it open, OnModal rejects it.
            QVERIFY(d->isVisible());
            if (how == "ok")
                ClickOk(d);
            else if (how == "enter")
                Type(Qt::Key_Return);
            else
                d->close();
        };
        OnModal(closeIt);
        Click(f->ui().Button4);
        QVERIFY(!f->instr->isVisible());
        QVERIFY(f->OnQuestionScreen());

        OnModal(closeIt);
        f->ui().N5->trigger();
        QVERIFY(!f->instr->isVisible());

        for (int i = 0; i < QuestCount; ++i) {
            Click(Option(0));
            if (i == QuestCount - 1)
                OnModal(closeIt);
            Click(Option(1));
        }
        QVERIFY(!f->results->isVisible());
        QVERIFY(f->OnStartScreen());
    }

    void resizedWindowKeepsTheControlsInPlace()
    {
        const QRect button = f->ui().Button4->geometry();
        f->main->resize(900, 700);
        // The new size reaches the layout through events, so the comparison is retried until it
        // holds.
        QTRY_COMPARE(f->ui().Panels->geometry(), f->main->centralWidget()->geometry());
        QCOMPARE(f->ui().Panels->width(), 900);
        QCOMPARE(f->ui().Panel2->size(), f->ui().Panels->size());
        // The button keeps its place from the top left corner; it is not centred again in the
        // larger window.
        QCOMPARE(f->ui().Button4->geometry(), button);
        f->main->resize(100, 100);
        QVERIFY(f->ui().Panels->width() >= 476); // never smaller than its contents
    }

    void exitEndsAnUnfinishedTest()
    {
        StartWithMouse();
        Click(Option(2));
        // Chosen with a most answer given and its least missing: leaving must not wait for the
        // item to be finished, and no dialog is expected.
        f->ui().N3->trigger();
        QVERIFY(!f->main->isVisible());
    }

    void screenReaderHearsTheItemItsOptionsAndTheScores()
    {
        auto name = [](QObject* o) {
            return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
        };
        auto state = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->state(); };

        QCOMPARE(name(f->ui().Button4), QString("Тест"));
        OnModal([&](QDialog* d) {
            QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(d);
            QCOMPARE(dialog->role(), QAccessible::Dialog);
            QCOMPARE(dialog->text(QAccessible::Name), QString("Инструкция"));
            QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(f->instr->ui->Memo1);
            // A text interface returns only the range asked for, so the whole text is taken from 0
            // to characterCount().
            QVERIFY(memo->textInterface()
                        ->text(0, memo->textInterface()->characterCount())
                        .startsWith("Вам предлагается"));
            ClickOk(d);
        });
        Click(f->ui().Button4);

        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(f->ui().Memo1);
        QVERIFY(memo->state().readOnly);
        // The name carries the number and the question only, while the options are found in the
        // text itself and in the names of the buttons.
        QCOMPARE(memo->text(QAccessible::Name),
                 QString("Вопрос 1:  Больше всего удовлетворение в жизни дает:"));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), JoinedLines(0));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Option(0));
        QCOMPARE(a->role(), QAccessible::Button);
        // The button shows just its letter; the accessible name adds the answer, so the options
        // make sense without seeing the text above.
        QCOMPARE(a->text(QAccessible::Name), QString("а:  оценка работы"));
        QCOMPARE(name(Option(2)), QString("в:  сознание, что находишься среди друзей"));
        // Only the end is compared, because the name has the question and its options in front of
        // the visible prompt.
        QVERIFY(name(f->ui().Label1).endsWith(f->ui().Label1->text()));
        QVERIFY(!state(f->ui().Label1).invisible);
        QVERIFY(state(f->ui().Label2).invisible);

        Click(Option(1));
        // Disabled here is what tells a listener that the option has already been taken as most.
        QVERIFY(state(Option(1)).disabled);
        QVERIFY(!state(Option(0)).disabled);
        QVERIFY(state(f->ui().Label1).invisible);
        QVERIFY(!state(f->ui().Label2).invisible);

        Click(Option(0));
        // Built from data() and size(), so the length comes from the field and not from a
        // terminating zero.
        QCOMPARE(memo->text(QAccessible::Name),
                 "Вопрос 2:  " + QString::fromUtf8(Quests[1].Question.data(), Quests[1].Question.size()));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), JoinedLines(1));
        QCOMPARE(name(Option(1)),
                 "б:  " + QString::fromUtf8(Quests[1].AnswerB.data(), Quests[1].AnswerB.size()));
        // The option disabled for the first item is free again for the second.
        QVERIFY(!state(Option(1)).disabled);

        // Goes on from index 1, whose most choice is still open.
        AnswerRestWithMouse();
        QCOMPARE(QAccessible::queryAccessibleInterface(f->results)->text(QAccessible::Name),
                 QString("Результаты теста"));
    }

    void tabGoesThroughTheTextAndTheEnabledOptions()
    {
        StartWithMouse();
        // Asks the window for its own focus, which it keeps even while it is not the active
        // window, as may be the case just after a dialog closes.
        QCOMPARE(f->main->focusWidget(), f->ui().Label1);
        // Ends with the prompt it started from, so the loop also proves that Tab comes full
        // circle.
        const QList<QWidget*> order{f->ui().Memo1, f->ui().Button1, f->ui().Button2, f->ui().Button3,
                                    f->ui().Label1};
        for (QWidget* next : order) {
            Type(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // From the prompt the first Tab goes to the text and the second to option а.
        Type(Qt::Key_Tab);
        Type(Qt::Key_Tab);
        Type(Qt::Key_Space, " "); // Space on the focused option а chooses it
        QCOMPARE(int(Answers[0].Most), 0);
        QVERIFY(!ChoosingMost);
        QWidget* afterChoice = QApplication::focusWidget();
        QCOMPARE(afterChoice, f->ui().Label2);
        // With а disabled, four stops are left: the text, б, в and the prompt. Four Tabs therefore
        // go once round without meeting it.
        for (int i = 0; i < 4; ++i) {
            Type(Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != f->ui().Button1);
        }
    }

    // Qt 6.4 has no announcement for screen readers: what they speak is the
    // focus. Each choice must move it, in one step, to the prompt that says
    // what comes next; a focus on the way would be spoken first.
    void eachChoiceMovesTheFocusToThePromptOnce()
    {
        // A screen reader hears of each widget that takes the focus. The focus
        // that comes back when the window system gives the window back its
        // activation (Wine takes it away for a moment after a dialog) is no move.
        QList<QObject*> focused;
        bool windowLeft = false;
        QObject listening; // the connection ends with this test, before the window
        // A change to no widget is a loss of activation if no window is active. The first focus
        // that then comes from nowhere is the window's own coming back and is left out; any other
        // new focus is recorded.
        QObject::connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget* old, QWidget* now) {
            if (!now)
                windowLeft = !QApplication::activeWindow();
            else if (std::exchange(windowLeft, false) && !old)
                return;
            else
                focused << now;
        });
        // Returns what has been recorded and empties the list in one step, so each call covers
        // only the time since the last.
        auto takeFocusEvents = [&] { return std::exchange(focused, {}); };
        StartWithMouse();
        QCOMPARE(f->main->focusWidget(), f->ui().Label1);
        KeyWindow(); // the window system gives the main window the keyboard back
        // Throws away the moves made by starting the test; they belong to no choice.
        takeFocusEvents();
        // Each of the three items makes its most choice in another way: by digit, by mouse and by
        // Space.
        for (int item = 0; item < 3; ++item) {
            const QStringList lines = JoinedLines(item).split('\n');
            const QString most = f->ui().Label1->accessibleName();
            QVERIFY(most.startsWith(lines[0]));
            for (int k = 2; k < 5; ++k)
                QVERIFY2(most.contains(lines[k]), qPrintable(most));
            QVERIFY(most.endsWith(f->ui().Label1->text()));

            // Keys, mouse and Space on a focused option alike; a click
            // focuses the button it presses, as ever.
            QObject* clicked = nullptr;
            if (item == 0) {
                TypeDigit(1);
            } else if (item == 1) {
                Click(Option(1));
                clicked = Option(1);
            } else {
                Type(Qt::Key_Tab);
                Type(Qt::Key_Tab);
                Type(Qt::Key_Tab); // on б
                // The three Tabs moved the focus themselves and must not be counted as moves made
                // by the choice.
                takeFocusEvents();
                Type(Qt::Key_Space, " ");
            }
            QList<QObject*> moved = takeFocusEvents();
            // For keys `clicked` is null and nothing is removed, because null is never recorded.
            // For a click this drops the focus the pressed button took.
            moved.removeAll(clicked);
            // The whole list is compared, so a stop at another widget on the way to the prompt
            // fails even if the focus ends in the right place.
            QCOMPARE(moved, (QList<QObject*>{f->ui().Label2}));
            QCOMPARE(QApplication::focusWidget(), f->ui().Label2);
            const QString least = f->ui().Label2->accessibleName();
            // The least prompt speaks its instruction first and then the option already taken, the
            // reverse of the most prompt, which begins with the question.
            QVERIFY(least.startsWith(f->ui().Label2->text()));
            QVERIFY2(least.endsWith(lines[3]), qPrintable(least)); // б, the option taken

            if (item == 1) {
                Click(Option(2));
                clicked = Option(2);
            } else {
                TypeDigit(2);
            }
            // The same rule on the way back: the least choice leads to the prompt of the next item
            // in a single move.
            moved = takeFocusEvents();
            moved.removeAll(clicked);
            QCOMPARE(moved, (QList<QObject*>{f->ui().Label1}));
            QCOMPARE(QApplication::focusWidget(), f->ui().Label1);
            QCOMPARE(CurQuest, item + 1);
        }
    }

    void promptsAreReachableAndStayOffTheOptions()
    {
        StartWithMouse();
        KeyWindow(); // the window system gives the main window the keyboard back
        for (QLabel* prompt : {f->ui().Label1, f->ui().Label2}) {
            QCOMPARE(prompt->focusPolicy(), Qt::TabFocus); // Tab reaches it, a click does not
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(prompt);
            QCOMPARE(a->role(), QAccessible::StaticText);
            QVERIFY(a->state().focusable);
        }
        // Precondition for the keys below: they must go to the prompt, not to a button.
        QVERIFY(QAccessible::queryAccessibleInterface(f->ui().Label1)->state().focused);
        // A stray Space or Enter on the prompt answers nothing.
        Type(Qt::Key_Space, " ");
        Type(Qt::Key_Return);
        QVERIFY(ChoosingMost);
        QCOMPARE(CurQuest, 0);
        // Shift+Tab from the prompt goes back to the last option, as Tab goes on to the text.
        Type(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), f->ui().Button3);
    }

    void textsHaveAKeyboardCaretThatDrawsNothing()
    {
        // The same rules hold for the question area and for the instruction.
        for (QTextEdit* memo : {f->ui().Memo1, f->instr->ui->Memo1}) {
            QVERIFY(memo->isReadOnly());
            QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
            // Width 0 keeps the caret unseen, while its position still moves and can be read.
            QCOMPARE(memo->cursorWidth(), 0);
        }
        auto caret = [this] {
            QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(f->instr->ui->Memo1);
            return memo->textInterface()->cursorPosition();
        };
        const QStringList lines = f->instr->ui->Memo1->toPlainText().split('\n');
        // Counts the callbacks that ran: the checks sit inside them, so one that never ran would
        // check nothing.
        int shown = 0;
        OnModal([&](QDialog*) {
            ++shown;
            QCOMPARE(QApplication::focusWidget(), f->instr->ui->Memo1);
            QCOMPARE(caret(), 0);
            Type(Qt::Key_Down);
            // The 1 is for the line break: the first line has 66 characters, at 0 to 65, the break
            // is at 66 and the second line starts at 67.
            QCOMPARE(caret(), int(lines[0].size()) + 1); // the start of the second line
            Type(Qt::Key_Down);
            Type(Qt::Key_End);
            // The lengths of three lines and the two breaks between them give the end of the
            // third.
            QCOMPARE(caret(), int(lines[0].size() + 1 + lines[1].size() + 1 + lines[2].size()));
            Type(Qt::Key_Tab); // to Ок, and the next showing starts again at the top
            Type(Qt::Key_Return);
        });
        Click(f->ui().Button4);
        OnModal([&](QDialog* d) {
            ++shown;
            QCOMPARE(QApplication::focusWidget(), f->instr->ui->Memo1);
            // The first showing left the caret at the end of the third line, so 0 here means that
            // it was put back.
            QCOMPARE(caret(), 0);
            ClickOk(d);
        });
        f->ui().N5->trigger();
        QCOMPARE(shown, 2);
    }

    void resultDialogNamesEachScaleOnce()
    {
        StartWithMouse();
        AnswerRestWithMouse();
        const QStringList lines{"Шкала направленности на себя (НС): 10",
                                "Шкала направленности на взаимодействие (ВД): 1",
                                "Шкала направленности на дело (НД): 7"};
        QCOMPARE(f->results->ScoreLines(), lines);
        // The description has the same lines joined by a full stop and a space, so that they are
        // read as separate sentences.
        QCOMPARE(QAccessible::queryAccessibleInterface(f->results)->text(QAccessible::Description),
                 lines.join(". "));
        const std::pair<QLabel*, QLabel*> rows[] = {{f->results->ui->Label1, f->results->ui->Label4},
                                                    {f->results->ui->Label2, f->results->ui->Label5},
                                                    {f->results->ui->Label3, f->results->ui->Label6}};
        for (auto [caption, score] : rows) {
            // The score is labelled by its caption and reads as its number alone.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(score);
            // Asks which objects label the score; there must be exactly one, the caption of the
            // same row.
            const auto labels = a->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), caption);
            // The caption is not repeated in the name, since a reader already gets it from the
            // relation.
            QCOMPARE(a->text(QAccessible::Name), score->text());
        }
    }

    void administratorItemIsACheckItem()
    {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(f->ui().N2);
        // Counts the separator, so the index is 3; the accessible children are expected to follow
        // the same numbering.
        const int index = f->ui().N2->actions().indexOf(f->ui().N7);
        QAccessibleInterface* item = menu->child(index);
        QVERIFY(item);
        QCOMPARE(item->object(), f->ui().N7);
        QCOMPARE(item->role(), QAccessible::MenuItem);
        QCOMPARE(menu->indexOfChild(item), index); // a reader drops an item without its place
        QCOMPARE(item->parent()->object(), f->ui().N2);
        QCOMPARE(item->text(QAccessible::Name), QString("Режим администратора"));
        QVERIFY(item->state().checkable);
        QVERIFY(!item->state().checked);
        QAccessibleInterface* start = QAccessible::queryAccessibleInterface(f->ui().Button4);
        // The start button also tells the mode, because the mode decides what pressing it does.
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора выключен"));
#ifdef Q_OS_LINUX
        QCOMPARE(item->text(QAccessible::Description), QString("не отмечено"));
#endif

        // Toggled through the reader's action in the menu, opened by its own
        // action or by its access key: the menu closes and the focus comes
        // back to the start button, as after a click.
        QVERIFY(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        QMenuBar* bar = f->main->menuBar();
        // Its checks return from the lambda only, so each call is followed by a look at
        // currentTestFailed() before the test goes on.
        auto toggleInTheMenu = [&](bool byKey) {
            if (byKey)
                Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
            else
                AccessibleChild(QAccessible::queryAccessibleInterface(bar), "Тест")
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::showMenuAction());
            QTRY_COMPARE(QApplication::activePopupWidget(), f->ui().N2);
            // Being the active popup is not yet being on screen; the action is tried on a menu
            // that the window system has shown.
            QVERIFY(QTest::qWaitForWindowExposed(f->ui().N2));
            item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            // Not retried: the menu has to be gone by the time the action returns.
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!bar->hasFocus());
            QCOMPARE(QApplication::focusWidget(), f->ui().Button4);
        };
        toggleInTheMenu(false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(AdminMode);
        QVERIFY(item->state().checked);
        // The words are for the unchecked state only; once checked, the description must be empty.
        QVERIFY(item->text(QAccessible::Description).isEmpty());
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора включён"));
        toggleInTheMenu(true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!AdminMode);
        QVERIFY(!item->state().checked);
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора выключен"));
    }

    // Run by CTest at several QT_SCALE_FACTOR values: the layout is in
    // device-independent pixels and everything scales together.
    void scaledScreenKeepsTheProportions()
    {
        // Without the variable the scale is taken as 1, so the test can also run by itself.
        const qreal factor = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                 ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                 : 1.0;
        QWindow* window = f->main->windowHandle();
        QCOMPARE(window->devicePixelRatio(), factor);
        // Stays 476 by 275 at each factor, since widget sizes do not count the device's pixels.
        QCOMPARE(f->ui().Panels->size(), QSize(476, 275));
        // What is drawn has the device's pixels: the window, its text and controls alike.
        const QPixmap drawn = f->main->grab();
        QCOMPARE(drawn.width(), qRound(f->main->width() * factor));
        // At a factor of 1.5, for example, 75 by 25 becomes 112.5 by 37.5, which rounds to 113 by
        // 38.
        QCOMPARE(f->ui().Button1->grab().size(), QSize(qRound(75 * factor), qRound(25 * factor)));
        const QRect button = f->ui().Button4->geometry();
        QCOMPARE(button, Geometry(192, 144, 75, 25));
        QCOMPARE(QFontInfo(f->ui().Label3->font()).pixelSize(), 11);
        // The width the text is measured at must be the width the label asks for, so that the two
        // do not drift apart at fractional factors.
        QCOMPARE(QFontMetrics(f->ui().Label1->font()).horizontalAdvance(f->ui().Label1->text()),
                 f->ui().Label1->sizeHint().width());
    }

    void everyTextFitsWithTheResolvedFont()
    {
        const QFontInfo resolved(f->ui().Label1->font());
        // Printed before the checks, so that a failure on another machine shows which font was
        // really used.
        qInfo("resolved font: %s, %d px; most prompt %d px", qPrintable(resolved.family()),
              resolved.pixelSize(), f->ui().Label1->width());
        QCOMPARE(resolved.pixelSize(), 11);

        // Each window as it shows: the dialogs lay out their captions then.
        auto labelsFit = [](QWidget* window) {
            for (QLabel* label : window->findChildren<QLabel*>()) {
                // The dialogs are children of the main window, so a search from there finds their
                // labels too.
                if (label->window() != window)
                    continue; // a dialog's, checked when it shows
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(QString("%1: %2 px of %3")
                                        .arg(label->text())
                                        .arg(label->width())
                                        .arg(label->sizeHint().width())));
                // A label wide enough for its text could still stick out of the window, so its
                // whole rectangle is mapped and checked as well.
                const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
                QVERIFY2(window->rect().contains(inWindow), qPrintable(label->text()));
            }
        };
        OnModal([&](QDialog* d) {
            labelsFit(d);
            ClickOk(d);
        });
        Click(f->ui().Button4);
        labelsFit(f->main.get()); // both screens have shown now

        // The question area has no scroll bars: every item must fit whole.
        QTextEdit* memo = f->ui().Memo1;
        for (int i = 0; i < QuestCount; ++i) {
            // Shows each item directly, without answering, so every text is measured before the
            // test is taken to its end.
            ShowQuestion(*f->main, i);
            // The height after wrapping at the current width; beyond the viewport's height the
            // last lines would be cut off.
            const qreal height = memo->document()->size().height();
            QVERIFY2(height <= memo->viewport()->height(),
                     qPrintable(QString("item %1: %2 px").arg(i + 1).arg(height)));
        }
        QTextEdit* instruction = f->instr->ui->Memo1;
        // The instruction is closed at this point, so its text is wrapped to the viewport's width
        // explicitly before its height is read.
        instruction->document()->setTextWidth(instruction->viewport()->width());
        QVERIFY(instruction->document()->size().height() <= instruction->viewport()->height());
        // Counts paragraphs, not wrapped rows; the height check above is the one that catches
        // extra rows from wrapping.
        QCOMPARE(instruction->document()->blockCount(), 5);
        QVERIFY(instruction->toPlainText().split('\n').at(1).endsWith("каждый "));

        // Starts from CurQuest and not from 0, so the loop ends with the flow's own last item.
        for (int i = CurQuest; i < QuestCount; ++i) {
            Click(Option(0));
            if (i == QuestCount - 1)
                OnModal([&](QDialog* d) {
                    labelsFit(d);
                    ClickOk(d);
                });
            Click(Option(1));
        }
        QVERIFY(f->OnStartScreen());
    }
    void qtsOwnTextsAreRussian()
    {
        // The standard menu of a read-only text, its key names included.
        const QStringList standard{"&Копировать\tCtrl+C", "Выделить всё\tCtrl+A"};
        // Carried out of the callback so that the comparison comes after the dialog has closed; a
        // failure then leaves nothing open.
        QStringList inInstruction;
        OnModal([&](QDialog* d) {
            inInstruction = ContextMenuTexts(f->instr->ui->Memo1);
            ClickOk(d);
        });
        Click(f->ui().Button4);
        QCOMPARE(inInstruction, standard);
        QCOMPARE(ContextMenuTexts(f->ui().Memo1), standard);
        // ContextMenuTexts() closes the menu with Esc, and one left open would take the keys that
        // follow.
        QVERIFY(!QApplication::activePopupWidget());
        // What a screen reader says it can do with a button.
        QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(Option(0))->actionInterface();
        QCOMPARE(actions->localizedActionName(QAccessibleActionInterface::pressAction()), QString("Нажать"));
    }
    void ctrlCCopiesTheScoresAsText()
    {
        QGuiApplication::clipboard()->setText("before");
        StartWithMouse();
        for (int i = 0; i < QuestCount; ++i) {
            Click(Option(KeyNS[i]));
            if (i == QuestCount - 1)
                OnModal([](QDialog* d) {
                    // The control character goes along as the text, as a real Ctrl+C would send
                    // it. No text is selected first: the shortcut alone must copy all the scores.
                    Type(Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
                    ClickOk(d);
                });
            Click(Option(KeyVD[i]));
        }
        // One line for each scale, and no line break after the last.
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("Шкала направленности на себя (НС): 10\n"
                                                               "Шкала направленности на взаимодействие (ВД): 1\n"
                                                               "Шкала направленности на дело (НД): 7"));
        QVERIFY(f->OnStartScreen());
    }
    void heldEnterNeitherClosesADialogNorStartsATest()
    {
        // In administrator mode a wrong start shows no dialog for the test to wait on.
        QSignalSpy started(f->ui().Button4, &QPushButton::clicked);
        // With the focus elsewhere the repeats would prove nothing about the start button.
        QCOMPARE(QApplication::focusWidget(), f->ui().Button4);
        f->ui().N7->trigger();
        HoldEnter();
        QCOMPARE(started.count(), 0);
        // Off again, because the next start has to open the instruction.
        f->ui().N7->trigger();

        bool stood = false;
        OnModal([&](QDialog* d) { stood = OutlastsAHeldEnter(d); });
        // One fresh press opens the instruction; the repeats and the press that closes it are sent
        // from the callback before this returns.
        Type(Qt::Key_Return);
        QVERIFY(stood);
        // One start in all: the Enter that closed the instruction did not also press the button
        // beneath.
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
        // The mode is switched on only after the results have closed, since during the test it
        // would have led back to item one.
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
        // The digit 2 would have been a valid least choice and moved CurQuest to 1.
        QCOMPARE(CurQuest, 0);
        Type(Qt::Key_Escape);
        // The same digit again, so the only difference is that the bar has been left.
        TypeDigit(1);
        QCOMPARE(CurQuest, 1);

        // … or until a click.
        Type(Qt::Key_Alt);
        TypeDigit(2);
        QVERIFY(ChoosingMost);
        // Clicks the text, which answers nothing itself, so the next choice can come only from the
        // digit.
        Click(f->ui().Memo1);
        TypeDigit(2);
        QCOMPARE(int(Answers[1].Most), 2);

        // Esc in a menu the armed bar opened goes back to the bar, a second Esc leaves it.
        Type(Qt::Key_Alt);
        // Enter on the armed bar opens its first menu, the one with the exit command.
        Type(Qt::Key_Return);
        QCOMPARE(QApplication::activePopupWidget(), f->ui().N1);
        Type(Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        TypeDigit(0);
        // The popup is gone but the bar still has the keyboard, so the digit 1 has not become the
        // least choice.
        QCOMPARE(CurQuest, 1);
        Type(Qt::Key_Escape);
        TypeDigit(0);
        QCOMPARE(CurQuest, 2);

        // A menu closed by a click, or by its item, gives the digits back at once.
        Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), f->ui().N2);
        // A click outside an open menu closes it; here there is no armed bar to return to, so no
        // Esc is needed.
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
        // The digit after the menu command completed the item at index 2 with least 0, although a
        // dialog had opened and closed in between.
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
        // Each of the five ways gives three rows: a start in either mode and the instruction once,
        // fifteen in all.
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
        // Switched before anything else, so that the command is chosen with the mode already in
        // force.
        if (admin)
            f->ui().N7->trigger();
        if (!start) {
            StartWithMouse();
            // The instruction is asked for between the two choices, which puts the least prompt on
            // screen.
            Click(Option(0));
        }
        // Only a start in administrator mode shows no dialog; in that case nothing may be armed,
        // since OnModal reports a dialog that never opens.
        const bool dialog = !start || !admin;
        // Made after StartWithMouse(), so the instruction closed there is not counted.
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
            // The title's first accessible child is the menu itself, and the entries are the
            // children of that.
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
        // The choice returns after the dialog has closed, so the count is final here: 1 for the
        // instruction and for a normal start, 0 for an administrator's start.
        QCOMPARE(instructionClosed.count(), dialog ? 1 : 0);
        QVERIFY(f->OnQuestionScreen());
        QVERIFY(!QApplication::activePopupWidget());
        KeyWindow(); // the window system gives the main window the keyboard back
        // A bar left with the focus would take the digits typed below, which is what these ways of
        // choosing could cause.
        QVERIFY(!bar->hasFocus());

        // The prompt shown has the focus, and a digit makes the awaited choice.
        if (start) {
            QCOMPARE(f->ItemText(), JoinedLines(0));
            QCOMPARE(QApplication::focusWidget(), f->ui().Label1);
            TypeDigit(1);
            QVERIFY(!ChoosingMost);
            QCOMPARE(int(Answers[0].Most), 1);
        }
        // Both cases meet here with the most choice made: a start by the digit just typed, the
        // instruction by the click before the menu.
        QVERIFY(f->ui().Label2->isVisible());
        QCOMPARE(QApplication::focusWidget(), f->ui().Label2);
        TypeDigit(2);
        // The digit 3 is stored as least 2 and the flow goes on, with the focus back on the first
        // prompt.
        QCOMPARE(CurQuest, 1);
        QCOMPARE(int(Answers[0].Least), 2);
        QCOMPARE(QApplication::focusWidget(), f->ui().Label1);
    }
    void everyCaptionIsTheDesignedText_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control"); // empty: the window's title
        QTest::addColumn<QString>("text");
        const QString main = "TForm1", instr = "TForm2", results = "TResultForm";
        QTest::newRow("main window") << main << "" << "Тест по методике Смекала-Кучера";
        QTest::newRow("most prompt")
            << main << "Label1" << "Выберите вариант ответа, который в большей степени отражает вашу точку зрения";
        QTest::newRow("least prompt")
            << main << "Label2" << "Выберите вариант ответа, который в меньшей степени отражает вашу точку зрения";
        QTest::newRow("start prompt") << main << "Label3" << "Для начала тестирования нажмите кнопку \"Тест\"";
        QTest::newRow("option а") << main << "Button1" << "а";
        QTest::newRow("option б") << main << "Button2" << "б";
        QTest::newRow("option в") << main << "Button3" << "в";
        QTest::newRow("start button") << main << "Button4" << "Тест";
        QTest::newRow("instruction") << instr << "" << "Инструкция";
        QTest::newRow("instruction heading")
            << instr << "Label1" << "Перед началом работы внимательно прочитайте инструкцию:";
        QTest::newRow("instruction Ок") << instr << "Button1" << "Ок";
        QTest::newRow("results") << results << "" << "Результаты теста";
        QTest::newRow("НС caption") << results << "Label1" << "Шкала направленности на себя (НС)";
        QTest::newRow("ВД caption") << results << "Label2" << "Шкала направленности на взаимодействие (ВД)";
        QTest::newRow("НД caption") << results << "Label3" << "Шкала направленности на дело (НД)";
        // Until a first test has ended, the score labels show their own names.
        QTest::newRow("НС score before a test") << results << "Label4" << "Label4";
        QTest::newRow("ВД score before a test") << results << "Label5" << "Label5";
        QTest::newRow("НД score before a test") << results << "Label6" << "Label6";
        QTest::newRow("results Ок") << results << "Button1" << "Ок";
    }

    void everyCaptionIsTheDesignedText()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, text);
        QWidget* windows[] = {f->main.get(), f->instr, f->results};
        // Finds the window by its class name. The result is used directly, so each row must name
        // one of the three classes.
        QWidget* w = *std::find_if(std::begin(windows), std::end(windows),
                                   [&](QWidget* x) { return x->metaObject()->className() == window; });
        if (control.isEmpty()) {
            QCOMPARE(w->windowTitle(), text);
            return;
        }
        QWidget* c = w->findChild<QWidget*>(control);
        // A control that was renamed fails here, before its text is asked for.
        QVERIFY(c);
        // Labels and buttons have no common text(), so the control is cast to the one it is; the
        // rows name no other kind.
        if (auto* label = qobject_cast<QLabel*>(c))
            QCOMPARE(label->text(), text);
        else
            QCOMPARE(qobject_cast<QAbstractButton*>(c)->text(), text);
    }

    void instructionHasItsFiveLinesExactly()
    {
        // The spaces at the ends of the second and third lines belong to the text, so the
        // comparison fails if they are trimmed.
        QCOMPARE(f->instr->ui->Memo1->toPlainText().split('\n'),
                 (QStringList{"Вам предлагается ответить на 30 вопросов. В каждом вопросе имеется",
                              "3 варианта ответа, обозначенных буквами \"а, б, в\". Отвечая на каждый ",
                              "вопрос, вначале выберите тот вариант ответа, который в большей мере ",
                              "отражает Вашу точку зрения. После этого выберите вариант ответа,",
                              "который в меньшей мере соответствует Вашему мнению."}));
    }
    void minimisedDialogComesBack_data()
    {
        QTest::addColumn<bool>("withMainWindow");
        // Qt's own frame (Wayland) minimises the dialog's window; a window
        // manager (openbox) minimises the main window with its dialog.
        QTest::newRow("the dialog") << false;
        QTest::newRow("with the main window") << true;
    }

    void minimisedDialogComesBack()
    {
        QFETCH(bool, withMainWindow);
        TShowCount count;
        // Has to precede the click that opens the dialog, or the first showing would be missed and
        // the count would stop at 1.
        f->instr->installEventFilter(&count);
        QSignalSpy closed(f->instr, &QDialog::finished);
        bool cameBack = false;
        int waits = 0;
        // Once the dialog has shown again, or given up on, it is closed with Ок.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            // The opening is the first showing, so the return needs a second, with the dialog
            // again the active modal window.
            const bool back = count.shows >= 2 && QApplication::activeModalWidget() == f->instr;
            // Gives up after 2000 rounds; the code below then runs with `back` false, closes the
            // dialog and lets the test fail.
            if (!back && ++waits < 2000)
                return;
            poll.stop();
            // Being shown is not enough: neither the dialog's native window nor the main window
            // may still be minimised.
            cameBack = back && !(f->instr->windowHandle()->windowStates() & Qt::WindowMinimized) &&
                       !f->main->isMinimized();
            ClickOk(f->instr);
        });
        OnModal([&](QDialog* d) {
            if (withMainWindow)
                f->main->showMinimized();
            d->windowHandle()->setWindowState(Qt::WindowMinimized);
            // An interval of 0 runs the check whenever the dialog's event loop is idle, while the
            // click below is still waiting.
            poll.start(0);
        });
        Click(f->ui().Button4);
        QVERIFY(cameBack);
        // A dialog that was finished by minimising and opened anew would give more than one.
        QCOMPARE(closed.count(), 1);
        QVERIFY(f->OnQuestionScreen());
    }
};

QTEST_MAIN(FormsTest)
#include "FormsTest.moc"
