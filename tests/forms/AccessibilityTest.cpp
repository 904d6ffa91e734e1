// What a screen reader gets: names, roles and states, the focus that speaks
// each choice, the keyboard caret in the texts, the result dialog's lines,
// and the administrator item as a check item.

#include "FormsFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QTextEdit>
#include <QtTest>

class AccessibilityTest : public TFormsTestCase {
    Q_OBJECT

private slots:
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
            QVERIFY(memo->textInterface()
                        ->text(0, memo->textInterface()->characterCount())
                        .startsWith("Вам предлагается"));
            ClickOk(d);
        });
        Click(f->ui().Button4);

        QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(f->ui().Memo1);
        QVERIFY(memo->state().readOnly);
        QCOMPARE(memo->text(QAccessible::Name),
                 QString("Вопрос 1:  Больше всего удовлетворение в жизни дает:"));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), JoinedLines(0));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Option(0));
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QString("а:  оценка работы"));
        QCOMPARE(name(Option(2)), QString("в:  сознание, что находишься среди друзей"));
        QVERIFY(name(f->ui().Label1).endsWith(f->ui().Label1->text()));
        QVERIFY(!state(f->ui().Label1).invisible);
        QVERIFY(state(f->ui().Label2).invisible);

        Click(Option(1));
        QVERIFY(state(Option(1)).disabled);
        QVERIFY(!state(Option(0)).disabled);
        QVERIFY(state(f->ui().Label1).invisible);
        QVERIFY(!state(f->ui().Label2).invisible);

        Click(Option(0));
        QCOMPARE(memo->text(QAccessible::Name),
                 "Вопрос 2:  " + QString::fromUtf8(Quests[1].Question.data(), Quests[1].Question.size()));
        QCOMPARE(memo->textInterface()->text(0, memo->textInterface()->characterCount()), JoinedLines(1));
        QCOMPARE(name(Option(1)),
                 "б:  " + QString::fromUtf8(Quests[1].AnswerB.data(), Quests[1].AnswerB.size()));
        QVERIFY(!state(Option(1)).disabled);

        AnswerRestWithMouse();
        QVERIFY(QAccessible::queryAccessibleInterface(f->results)
                    ->text(QAccessible::Name)
                    .startsWith("Результаты теста"));
    }

    // Between the window and the control with the focus a screen reader
    // speaks every object that has a role of its own: only plain containers,
    // with no name, may stand there, and the reader finds the control by going
    // down through them.
    void screensContainerIsPassedOver()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f->main.get());
        auto checkWayTo = [this, window](QWidget* focused) {
            QList<QAccessibleInterface*> way;
            for (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(focused)->parent();
                 a && a->object() != window->object(); a = a->parent())
                way.prepend(a);
            QVERIFY(!way.isEmpty());
            QCOMPARE(way.first()->object(), static_cast<QObject*>(f->ui().Panels));
            QAccessibleInterface* parent = window;
            for (QAccessibleInterface* a : way) {
                QVERIFY2(a->role() == QAccessible::Client,
                         qPrintable(QString("%1 has role %2").arg(a->object()->objectName()).arg(a->role())));
                QVERIFY(a->text(QAccessible::Name).isEmpty());
                QVERIFY(!a->state().invisible);
                const int index = parent->indexOfChild(a);
                QVERIFY(index >= 0);
                QCOMPARE(parent->child(index)->object(), a->object());
                parent = a;
            }
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(focused);
            QCOMPARE(parent->child(parent->indexOfChild(control))->object(), static_cast<QObject*>(focused));
        };

        QCOMPARE(f->main->focusWidget(), f->ui().Button4);
        checkWayTo(f->ui().Button4);
        if (QTest::currentTestFailed())
            return;
        StartWithMouse();
        QCOMPARE(f->main->focusWidget(), f->ui().Label1);
        checkWayTo(f->ui().Label1);
        // The screen behind is there for the reader as hidden.
        QVERIFY(QAccessible::queryAccessibleInterface(f->ui().Panel2)->state().invisible);
    }

    void tabGoesThroughTheTextAndTheEnabledOptions()
    {
        StartWithMouse();
        QCOMPARE(f->main->focusWidget(), f->ui().Label1);
        const QList<QWidget*> order{f->ui().Memo1, f->ui().Button1, f->ui().Button2, f->ui().Button3,
                                    f->ui().Label1};
        for (QWidget* next : order) {
            Type(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        Type(Qt::Key_Tab);
        Type(Qt::Key_Tab);
        Type(Qt::Key_Space, " "); // Space on the focused option а chooses it
        QCOMPARE(int(Answers[0].Most), 0);
        QVERIFY(!ChoosingMost);
        QWidget* afterChoice = QApplication::focusWidget();
        QCOMPARE(afterChoice, f->ui().Label2);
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
        QObject::connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget* old, QWidget* now) {
            if (!now)
                windowLeft = !QApplication::activeWindow();
            else if (std::exchange(windowLeft, false) && !old)
                return;
            else
                focused << now;
        });
        auto takeFocusEvents = [&] { return std::exchange(focused, {}); };
        StartWithMouse();
        QCOMPARE(f->main->focusWidget(), f->ui().Label1);
        KeyWindow(); // the window system gives the main window the keyboard back
        takeFocusEvents();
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
                takeFocusEvents();
                Type(Qt::Key_Space, " ");
            }
            QList<QObject*> moved = takeFocusEvents();
            moved.removeAll(clicked);
            QCOMPARE(moved, (QList<QObject*>{f->ui().Label2}));
            QCOMPARE(QApplication::focusWidget(), f->ui().Label2);
            const QString least = f->ui().Label2->accessibleName();
            QVERIFY(least.startsWith(f->ui().Label2->text()));
            QVERIFY2(least.endsWith(lines[3]), qPrintable(least)); // б, the option taken

            if (item == 1) {
                Click(Option(2));
                clicked = Option(2);
            } else {
                TypeDigit(2);
            }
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

    // What a text area draws, in the device's pixels.
    static QImage Drawn(QTextEdit* memo)
    {
        return memo->viewport()->grab().toImage();
    }

    // The text area drawn with its caret at each step is the text area drawn
    // without: the caret draws no pixel, at the screen's scale too.
    static void CaretDrawsNothing(const QList<QImage>& withCaret, const QImage& without, const char* where)
    {
        for (const QImage& drawn : withCaret) {
            QCOMPARE(drawn.size(), without.size());
            QList<QPoint> changed;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (drawn.pixel(x, y) != without.pixel(x, y))
                        changed << QPoint(x, y);
            QVERIFY2(
                changed.isEmpty(),
                qPrintable(QString("%1: the caret drew %2 px, the first at (%3, %4), device pixel ratio %5")
                               .arg(where)
                               .arg(changed.size())
                               .arg(changed.value(0).x())
                               .arg(changed.value(0).y())
                               .arg(drawn.devicePixelRatio())));
        }
    }

    void textsHaveAKeyboardCaretThatDrawsNothing()
    {
        for (QTextEdit* memo : {f->ui().Memo1, f->instr->ui->Memo1}) {
            QVERIFY(memo->isReadOnly());
            QVERIFY(memo->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        }
        QTextEdit* instruction = f->instr->ui->Memo1;
        auto caret = [instruction] {
            QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(instruction);
            return memo->textInterface()->cursorPosition();
        };
        const QStringList lines = instruction->toPlainText().split('\n');
        int shown = 0;
        QList<QImage> withCaret;
        QImage without;
        OnModal([&](QDialog*) {
            ++shown;
            QCOMPARE(QApplication::focusWidget(), instruction);
            QCOMPARE(caret(), 0);
            withCaret << Drawn(instruction);
            Type(Qt::Key_Down);
            QCOMPARE(caret(), int(lines[0].size()) + 1); // the start of the second line
            withCaret << Drawn(instruction);
            Type(Qt::Key_Down);
            Type(Qt::Key_End);
            QCOMPARE(caret(), int(lines[0].size() + 1 + lines[1].size() + 1 + lines[2].size()));
            withCaret << Drawn(instruction);
            Type(Qt::Key_Tab); // to Ок, and the next showing starts again at the top
            without = Drawn(instruction);
            Type(Qt::Key_Return);
        });
        Click(f->ui().Button4);
        CaretDrawsNothing(withCaret, without, "the instruction");
        OnModal([&](QDialog* d) {
            ++shown;
            QCOMPARE(QApplication::focusWidget(), instruction);
            QCOMPARE(caret(), 0);
            ClickOk(d);
        });
        f->ui().N5->trigger();
        QCOMPARE(shown, 2);

        // The item's text, reached by Tab from the prompt.
        QTextEdit* item = f->ui().Memo1;
        KeyWindow();
        Type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), item);
        withCaret = {Drawn(item)};
        Type(Qt::Key_Down);
        Type(Qt::Key_End);
        QVERIFY(item->textCursor().position() > 0);
        withCaret << Drawn(item);
        Type(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f->ui().Button1);
        without = Drawn(item);
        CaretDrawsNothing(withCaret, without, "the item");
        // What is selected by the keys still shows.
        Type(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), item);
        Type(Qt::Key_Up, {}, Qt::ShiftModifier);
        QVERIFY(item->textCursor().hasSelection());
        QVERIFY(Drawn(item) != without);
    }

    void resultDialogNamesEachScaleOnce()
    {
        StartWithMouse();
        AnswerRestWithMouse();
        const QStringList lines{"Шкала направленности на себя (НС): 10",
                                "Шкала направленности на взаимодействие (ВД): 1",
                                "Шкала направленности на дело (НД): 7"};
        QCOMPARE(f->results->ScoreLines(), lines);
        checkResultsSay(lines);
        if (QTest::currentTestFailed())
            return;
        // The dialog shown again says the new scores, not the last ones.
        f->results->SetScores("1", "10", "5");
        checkResultsSay({"Шкала направленности на себя (НС): 1",
                         "Шкала направленности на взаимодействие (ВД): 10",
                         "Шкала направленности на дело (НД): 5"});
    }

    // The window system may give the main window the keyboard back as soon
    // as the result dialog goes, before the test goes on (here it does at
    // once): no control of the last item takes the focus on the way, and the
    // focus ends where the test goes next.
    void mainWindowComesBackWithoutTheLastItem_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<bool>("keys");
        QTest::newRow("keys, to the start screen") << false << true;
        QTest::newRow("mouse, to the start screen") << false << false;
        QTest::newRow("keys, administrator mode: to item 1") << true << true;
        QTest::newRow("mouse, administrator mode: to item 1") << true << false;
    }

    void mainWindowComesBackWithoutTheLastItem()
    {
        QFETCH(bool, admin);
        QFETCH(bool, keys);
        if (admin) {
            f->ui().N7->trigger();
            Click(f->ui().Button4);
        } else {
            StartWithMouse();
        }
        QCOMPARE(CurQuest, 0);
        // Each control that takes the focus, with what a reader would say of it then.
        QList<std::pair<QWidget*, QString>> focused;
        QObject listening;
        struct TOnHide : QObject {
            std::function<void()> act;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Hide)
                    act();
                return false;
            }
        } onHide;
        onHide.act = [&] {
            QObject::connect(qApp, &QApplication::focusChanged, &listening, [&](QWidget*, QWidget* now) {
                if (now && now->window() == f->main.get())
                    focused << std::pair(now,
                                         QAccessible::queryAccessibleInterface(now)->text(QAccessible::Name));
            });
            QApplication::setActiveWindow(f->main.get());
        };
        f->results->installEventFilter(&onHide);
        for (int i = 0; i < QuestCount; ++i) {
            auto choose = [&](int k) {
                if (keys)
                    TypeDigit(k);
                else
                    Click(Option(k));
            };
            choose(KeyNS[i]);
            if (i == QuestCount - 1)
                ExpectResults();
            choose(KeyVD[i]);
        }
        f->results->removeEventFilter(&onHide);
        QCOMPARE(shownScores.size(), 3);
        QVERIFY(!focused.isEmpty());
        for (auto [control, said] : focused)
            QVERIFY2(!f->ui().Panel1->isAncestorOf(control) ||
                         (control == f->ui().Label1 && said.startsWith("Вопрос 1:")),
                     qPrintable(control->objectName() + ": " + said));
        if (admin) {
            QCOMPARE(f->main->focusWidget(), f->ui().Label1);
            QVERIFY(f->ui().Label1->accessibleName().startsWith("Вопрос 1:"));
        } else {
            QCOMPARE(f->main->focusWidget(), f->ui().Button4);
        }
    }

    void administratorItemIsACheckItem()
    {
        QAccessibleInterface* menu = QAccessible::queryAccessibleInterface(f->ui().N2);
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
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора выключен"));
#ifdef Q_OS_LINUX
        QCOMPARE(item->text(QAccessible::Description), QString(AtSpiTellsCheckable ? "" : "не отмечено"));
        QVERIFY(item->text(QAccessible::Help).isEmpty());
#else
        QCOMPARE(item->text(QAccessible::Help), QString("не отмечено"));
#endif

        // Toggled through the reader's action in the menu, opened by its own
        // action or by its access key: the menu closes and the focus comes
        // back to the start button, as after a click.
        QVERIFY(item->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
        QMenuBar* bar = f->main->menuBar();
        auto toggleInTheMenu = [&](bool byKey) {
            if (byKey)
                Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
            else
                AccessibleChild(QAccessible::queryAccessibleInterface(bar), "Тест")
                    ->actionInterface()
                    ->doAction(QAccessibleActionInterface::showMenuAction());
            QTRY_COMPARE(QApplication::activePopupWidget(), f->ui().N2);
            QVERIFY(QTest::qWaitForWindowExposed(f->ui().N2));
            item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
            QVERIFY(!QApplication::activePopupWidget());
            QVERIFY(!bar->hasFocus());
            QCOMPARE(QApplication::focusWidget(), f->ui().Button4);
        };
        toggleInTheMenu(false);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(AdminMode);
        QVERIFY(item->state().checked);
        QVERIFY(item->text(QAccessible::Description).isEmpty());
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора включён"));
        toggleInTheMenu(true);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!AdminMode);
        QVERIFY(!item->state().checked);
        QCOMPARE(start->text(QAccessible::Description), QString("Режим администратора выключен"));
    }

private:
    // What a screen reader says of the result dialog as it opens: each line once.
    void checkResultsSay(const QStringList& lines)
    {
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(f->results);
        const std::pair<QLabel*, QLabel*> rows[] = {{f->results->ui->Label1, f->results->ui->Label4},
                                                    {f->results->ui->Label2, f->results->ui->Label5},
                                                    {f->results->ui->Label3, f->results->ui->Label6}};
#ifdef Q_OS_LINUX
        // Orca reads the dialog's description twice: the dialog's name says
        // the scores, and no text in it reads on its own.
        QVERIFY(dialog->text(QAccessible::Description).isEmpty());
        QCOMPARE(dialog->text(QAccessible::Name), "Результаты теста. " + lines.join(". "));
#else
        QCOMPARE(dialog->text(QAccessible::Description), lines.join(". "));
#endif
        for (auto [caption, score] : rows) {
            // The score is labelled by its caption and reads as its number alone.
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(score);
            const auto labels = a->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), caption);
            QCOMPARE(a->text(QAccessible::Name), score->text());
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
