// The test taken through the windows, with the mouse and with the keys: the
// administrator cycle, the menu's commands, the result dialog, and every way
// a dialog closes or comes back.

#include "FormsFixture.h"

#include "ScaleScore.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Counts the showings of the widget it watches.
struct TShowCount : QObject {
    int shows = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        shows += event->type() == QEvent::Show;
        return false;
    }
};

} // namespace

class FlowTest : public TFormsTestCase {
    Q_OBJECT

private slots:
    void wholeTestWithTheMouse()
    {
        QSignalSpy instructionClosed(f->instr, &QDialog::finished);
        StartWithMouse();
        QCOMPARE(instructionClosed.count(), 1);
        for (int i = 0; i < QuestCount; ++i) {
            QCOMPARE(f->ItemText(), JoinedLines(i));
            QVERIFY(f->ui().Label1->isVisible());
            Click(Option(KeyNS[i]));
            QVERIFY(!Option(KeyNS[i])->isEnabled());
            QVERIFY(f->ui().Label2->isVisible());
            QVERIFY(!f->ui().Label1->isVisible());
            if (i == QuestCount - 1)
                ExpectResults();
            Click(Option(KeyVD[i]));
        }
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
            const int most = (i * 7) % 3, least = (most + 1 + i % 2) % 3;
            given[i] = {most, least};
            TypeDigit(most, i % 2 == 0);
            QVERIFY(!ChoosingMost);
            if (i == QuestCount - 1)
                ExpectResults();
            TypeDigit(least, i % 3 == 0);
        }
        for (int i = 0; i < QuestCount; ++i) {
            QCOMPARE(int(Answers[i].Most), given[i].first);
            QCOMPARE(int(Answers[i].Least), given[i].second);
        }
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
        Click(f->ui().Button4);
        QVERIFY(f->OnQuestionScreen());
        AnswerRestWithMouse();
        QCOMPARE(shownScores, (QStringList{"10", "1", "7"}));
        QVERIFY(f->OnQuestionScreen());
        QCOMPARE(f->ItemText(), JoinedLines(0));
        QCOMPARE(instructionClosed.count(), 0);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        for (int k = 0; k < 3; ++k)
            QVERIFY(Option(k)->isEnabled());

        // Off again mid-test: this test ends on the start screen.
        f->ui().N7->trigger();
        QVERIFY(!f->ui().N7->isChecked());
        AnswerRestWithMouse();
        QVERIFY(f->OnStartScreen());
    }

    void restartFromTheMenuBetweenTwoChoices()
    {
        StartWithMouse();
        Click(Option(0));
        Click(Option(1));
        Click(Option(2));
        OnModal(ClickOk);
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
        Click(Option(1));
        Click(Option(2));
        OnModal([this](QDialog* d) {
            QCOMPARE(d, static_cast<QDialog*>(f->instr));
            ClickOk(d);
        });
        f->ui().N5->trigger();
        QCOMPARE(f->ItemText(), JoinedLines(1));
        QVERIFY(!Option(2)->isEnabled());
        QVERIFY(Option(0)->isEnabled());
        QVERIFY(f->ui().Label2->isVisible());
        QVERIFY(!f->ui().Label1->isVisible());
        Click(Option(0));
        QCOMPARE(int(Answers[1].Least), 0);
        QCOMPARE(CurQuest, 2);
    }

    void menuOpensWithItsAccessKeys()
    {
        OnModal(ClickOk);
        Type(Qt::Key(U'Т'), "т", Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == f->ui().N2);
        Type(Qt::Key(U'Н'), "н");
        QVERIFY(f->OnQuestionScreen());

        Type(Qt::Key(U'Ф'), "ф", Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() == f->ui().N1);
        Type(Qt::Key(U'В'), "в");
        QVERIFY(!f->main->isVisible());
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
        auto closeIt = [how](QDialog* d) {
            Type(Qt::Key_Escape);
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

    void exitEndsAnUnfinishedTest()
    {
        StartWithMouse();
        Click(Option(2));
        f->ui().N3->trigger();
        QVERIFY(!f->main->isVisible());
    }

    void ctrlCCopiesTheScoresAsText()
    {
        QGuiApplication::clipboard()->setText("before");
        StartWithMouse();
        for (int i = 0; i < QuestCount; ++i) {
            Click(Option(KeyNS[i]));
            if (i == QuestCount - 1)
                OnModal([](QDialog* d) {
                    Type(Qt::Key_C, QString(QChar(3)), Qt::ControlModifier);
                    ClickOk(d);
                });
            Click(Option(KeyVD[i]));
        }
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString("Шкала направленности на себя (НС): 10\n"
                         "Шкала направленности на взаимодействие (ВД): 1\n"
                         "Шкала направленности на дело (НД): 7"));
        QVERIFY(f->OnStartScreen());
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
        f->instr->installEventFilter(&count);
        QSignalSpy closed(f->instr, &QDialog::finished);
        bool cameBack = false;
        int waits = 0;
        // Once the dialog has shown again, or given up on, it is closed with Ок.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            const bool back = count.shows >= 2 && QApplication::activeModalWidget() == f->instr;
            if (!back && ++waits < 2000)
                return;
            poll.stop();
            cameBack = back && !(f->instr->windowHandle()->windowStates() & Qt::WindowMinimized) &&
                       !f->main->isMinimized();
            ClickOk(f->instr);
        });
        OnModal([&](QDialog* d) {
            if (withMainWindow)
                f->main->showMinimized();
            d->windowHandle()->setWindowState(Qt::WindowMinimized);
            poll.start(0);
        });
        Click(f->ui().Button4);
        QVERIFY(cameBack);
        QCOMPARE(closed.count(), 1);
        QVERIFY(f->OnQuestionScreen());
    }
};

QTEST_MAIN(FlowTest)
#include "FlowTest.moc"
