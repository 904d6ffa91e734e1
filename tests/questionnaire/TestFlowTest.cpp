/*
 * Drives the questionnaire's handlers against a RecordingWindow and checks both the log they leave
 * and the flow's global state, such as Answers, CurQuest and ChoosingMost. The fixture resets that
 * state, then its helpers feed in pairs of choices; the thirtieth pair brings the scores to the
 * window. Expected logs are compared word for word, which fixes the order of effects as well as
 * their content. The last test uses random input instead of a script and compares window and flow
 * after each step.
 */
#include "RecordingWindow.h"

#include "QuestUnit.h"
#include "ScaleScore.h"
#include "TestFlow.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// These copies are taken while the program's globals are initialised, before a test can change the
// originals.
const bool ChoosingMostAtLoad = ChoosingMost;
const int CurQuestAtLoad = CurQuest;
const bool AdminModeAtLoad = AdminMode;

struct TestFlowTest : ::testing::Test {
    RecordingWindow w;

    void SetUp() override
    {
        // The flow's state is global and outlives a test, while w is new with each fixture object;
        // the reset brings the two back in step.
        ResetTestFlow();
    }

    // Starts a test and forgets what the start logged.
    void Start()
    {
        StartTest(w);
        // Only the log is emptied. Counters such as instructionsShown keep what the start added.
        w.log.clear();
    }

    // The two options must differ: a least choice equal to the most is refused and leaves the item
    // waiting.
    void Answer(int most, int least)
    {
        Button1Click(w, most);
        Button1Click(w, least);
    }

    // Answers items from the current one to the last with the NS option as
    // most and the VD option as least: scores 10, 1, 7.
    void AnswerRest()
    {
        // CurQuest is read once, so a restart after the last pair does not lengthen the loop. If a
        // least choice is already pending, the pairs stay aligned only when the first click
        // repeats the item's most option and is refused; otherwise they slip by one choice.
        for (int i = CurQuest; i < QuestCount; ++i)
            Answer(KeyNS[i], KeyVD[i]);
    }
};

} // namespace

TEST(TestFlowAtLoad, StartsOnTheFirstItemWaitingForTheMostChoice)
{
    EXPECT_TRUE(ChoosingMostAtLoad);
    EXPECT_EQ(CurQuestAtLoad, 0);
    EXPECT_FALSE(AdminModeAtLoad);
}

TEST_F(TestFlowTest, StartShowsTheInstructionBeforeTheFirstItem)
{
    StartTest(w);
    // The options and prompt are reset before the dialog opens, and the item text is set only
    // after it closes.
    EXPECT_EQ(w.log, (Log{"enable 0", "enable 1", "enable 2", "most prompt", "instruction",
                          "text Вопрос 1:  Больше всего удовлетворение в жизни дает:", "question screen"}));
}

TEST_F(TestFlowTest, AdminModeStartsWithoutTheInstruction)
{
    N7Click(w);
    // Drops the line that switching admin mode logged, so the log holds the start alone.
    w.log.clear();
    N4Click(w);
    EXPECT_EQ(w.log, (Log{"enable 0", "enable 1", "enable 2", "most prompt",
                          "text Вопрос 1:  Больше всего удовлетворение в жизни дает:", "question screen"}));
}

TEST_F(TestFlowTest, QuestionAreaGetsExactlyFiveLines)
{
    EXPECT_EQ(QuestionLines(0), (Log{"Вопрос 1:  Больше всего удовлетворение в жизни дает:", "",
                                     "а:  оценка работы", "б:  сознание того, что работа выполнена хорошо",
                                     "в:  сознание, что находишься среди друзей"}));
    // Items are indexed from 0 but shown from 1, so index 29 is headed as number 30.
    const Log last = QuestionLines(29);
    ASSERT_EQ(last.size(), 5u);
    EXPECT_EQ(last[0], "Вопрос 30:  " + std::string(Quests[29].Question));
    EXPECT_EQ(last[4], "в:  " + std::string(Quests[29].AnswerC));
}

TEST_F(TestFlowTest, MostChoiceDisablesTheOptionAndAsksForTheLeast)
{
    Start();
    Button1Click(w, 1);
    EXPECT_EQ(w.log, (Log{"disable 1", "least prompt"}));
    EXPECT_EQ(Answers[0].Most, 1);
    EXPECT_FALSE(ChoosingMost);
    EXPECT_EQ(CurQuest, 0);
}

TEST_F(TestFlowTest, LeastChoiceMovesToTheNextItem)
{
    Start();
    Answer(1, 2);
    // The least choice logs no line of its own. All three options are enabled again, although only
    // option 1 was off, and the prompt changes before the text.
    EXPECT_EQ(w.log, (Log{"disable 1", "least prompt", "enable 0", "enable 1", "enable 2", "most prompt",
                          "text Вопрос 2:  " + std::string(Quests[1].Question)}));
    EXPECT_EQ(Answers[0].Least, 2);
    EXPECT_EQ(CurQuest, 1);
    EXPECT_TRUE(ChoosingMost);
}

TEST_F(TestFlowTest, WholeTestEndsWithTheScoresOfTheAnswersGiven)
{
    Start();
    AnswerRest();
    EXPECT_EQ(w.resultsShown, 1);
    EXPECT_EQ(w.scores, (std::array<std::string, 3>{"10", "1", "7"}));
    const Log tail(w.log.end() - 2, w.log.end());
    EXPECT_EQ(tail, (Log{"results 10 1 7", "start screen"}));
    // The index stays on the last item instead of moving to 30, so it remains valid for Answers
    // and Quests.
    EXPECT_EQ(CurQuest, 29);
    EXPECT_TRUE(ChoosingMost);
    for (int i = 0; i < QuestCount; ++i)
        EXPECT_EQ(Answers[i].Most, KeyNS[i]);
}

TEST_F(TestFlowTest, ScoreTextsArePlainNumbers)
{
    // A mixed sheet: each scale gets most, least and neither in turn.
    Start();
    const TScaleKey* keys[] = {&KeyNS, &KeyVD, &KeyND};
    for (int i = 0; i < QuestCount; ++i)
        Answer((*keys[i % 3])[i], (*keys[(i + 1) % 3])[i]);
    // Each scale is most on ten items, least on ten and neither on ten: 30 + 10 + 20 = 60, which
    // scores 7.
    EXPECT_EQ(w.scores, (std::array<std::string, 3>{"7", "7", "7"}));
}

TEST_F(TestFlowTest, DigitsChooseOnlyEnabledOptionsOnTheQuestionScreen)
{
    FormKeyPress(w, U'1');
    EXPECT_TRUE(w.log.empty()) << "digit on the start screen";

    Start();
    FormKeyPress(w, U'2');
    EXPECT_EQ(Answers[0].Most, 1);
    w.log.clear();
    // Option 1 was just taken as most, so the same digit now meets a disabled option.
    FormKeyPress(w, U'2');
    EXPECT_TRUE(w.log.empty()) << "digit of the disabled option";
    EXPECT_FALSE(ChoosingMost);
    // Covers the digits on either side of 1 to 3 and both the Latin and the Cyrillic letter a.
    for (char32_t other : {U'0', U'4', U'a', U'а', U' ', U'\r'})
        FormKeyPress(w, other);
    EXPECT_TRUE(w.log.empty());
    FormKeyPress(w, U'3');
    EXPECT_EQ(Answers[0].Least, 2);
    EXPECT_EQ(CurQuest, 1);
}

TEST_F(TestFlowTest, RefusedChoicesChangeNothing)
{
    Button1Click(w, 0); // start screen: no item yet
    Start();
    Button1Click(w, 0);
    w.log.clear();
    // Tag 0 is the option already taken as most; the others lie outside 0 to 2.
    for (int tag : {0, -1, 3, 255})
        Button1Click(w, tag);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(Answers[0].Most, 0);
    EXPECT_EQ(Answers[0].Least, 0);
    // Least would read 0 even if the repeated option had been taken, so this flag and the empty
    // log are what show the refusal.
    EXPECT_FALSE(ChoosingMost);

    AnswerRest(); // back on the start screen after the results
    w.log.clear();
    Button1Click(w, 1);
    FormKeyPress(w, U'1');
    EXPECT_TRUE(w.log.empty());
}

TEST_F(TestFlowTest, NoChoiceIsTakenWhileADialogStandsBetweenTwoTests)
{
    // A digit that reaches the main window as a dialog closes, before the flow
    // has gone on, must not answer an item the person cannot see.
    Start();
    Answer(0, 1);
    // Leaves the second item half answered, with option 2 disabled, so the restart has something
    // to undo.
    Button1Click(w, 2);
    w.duringInstruction = [this] {
        Button1Click(w, 0);
        FormKeyPress(w, U'2');
    };
    N4Click(w);
    EXPECT_TRUE(ChoosingMost);
    EXPECT_EQ(w.enabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(Answers[0].Most, 0);
    EXPECT_EQ(Answers[0].Least, 1) << "the first test's pair is left as it was";

    // The results hook is tested alone from here on.
    w.duringInstruction = nullptr;
    // If this late click were taken, it could overwrite the last item's most choice or leave
    // option 2 disabled; the checks below look for both.
    w.duringResults = [this] { Button1Click(w, 2); };
    AnswerRest();
    EXPECT_EQ(w.resultsShown, 1);
    EXPECT_EQ(Answers[29].Most, KeyNS[29]);
    EXPECT_EQ(w.enabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(w.mostPromptVisible);
}

TEST_F(TestFlowTest, RestartBetweenTheTwoChoicesGoesBackToItemOne)
{
    Start();
    Answer(0, 1);
    Button1Click(w, 2);
    N4Click(w);
    EXPECT_EQ(CurQuest, 0);
    EXPECT_TRUE(ChoosingMost);
    EXPECT_EQ(w.enabled, (std::array<bool, 3>{true, true, true}));
    EXPECT_TRUE(w.mostPromptVisible);
    EXPECT_FALSE(w.leastPromptVisible);
    EXPECT_EQ(w.itemText, QuestionLines(0));
    // One from Start and one from the restart, as clearing the log does not reset the count.
    EXPECT_EQ(w.instructionsShown, 2);
}

TEST_F(TestFlowTest, InstructionBetweenTheTwoChoicesLeavesTheItemAsItWas)
{
    Start();
    Answer(0, 1);
    Button1Click(w, 2);
    w.log.clear();
    N5Click(w);
    EXPECT_EQ(w.log, (Log{"instruction"}));
    EXPECT_FALSE(ChoosingMost);
    EXPECT_EQ(CurQuest, 1);
    // Digit 3 stands for option 2, still disabled after the dialog, so the log keeps its single
    // line.
    FormKeyPress(w, U'3');
    EXPECT_EQ(w.log.size(), 1u) << "option в is still the one taken as most";
    FormKeyPress(w, U'1');
    EXPECT_EQ(Answers[1].Most, 2);
    EXPECT_EQ(Answers[1].Least, 0);
}

TEST_F(TestFlowTest, AdminModeRestartsAtOnceAfterTheResults)
{
    N7Click(w);
    EXPECT_TRUE(w.adminChecked);
    Start();
    AnswerRest();
    // One results line and the six lines of a new start; neither the start screen nor the
    // instruction comes between them.
    const Log tail(w.log.end() - 7, w.log.end());
    EXPECT_EQ(tail, (Log{"results 10 1 7", "enable 0", "enable 1", "enable 2", "most prompt",
                         "text Вопрос 1:  Больше всего удовлетворение в жизни дает:", "question screen"}));
    EXPECT_EQ(w.instructionsShown, 0);
    EXPECT_EQ(CurQuest, 0);
    EXPECT_TRUE(QuestionShown);
}

TEST_F(TestFlowTest, AdminModeSwitchedMidTestActsWhenTheTestEnds)
{
    Start();
    Answer(0, 1);
    Button1Click(w, 2);
    N7Click(w);
    EXPECT_FALSE(ChoosingMost) << "the item goes on where it was";
    Button1Click(w, 1);
    // Two items are answered by now, so this goes on from index 2.
    AnswerRest();
    EXPECT_EQ(w.resultsShown, 1);
    EXPECT_TRUE(w.questionScreenInFront);
    EXPECT_EQ(CurQuest, 0);

    N7Click(w); // off again: the next test ends on the start screen
    EXPECT_FALSE(w.adminChecked);
    // The earlier end already started a new test at index 0, so no start is needed here.
    AnswerRest();
    EXPECT_EQ(w.resultsShown, 2);
    EXPECT_FALSE(w.questionScreenInFront);
    EXPECT_EQ(w.log.back(), "start screen");
}

TEST_F(TestFlowTest, ExitClosesTheMainWindowOnly)
{
    Start();
    Button1Click(w, 0);
    N3Click(w);
    // The half-answered item brings up no results and no start screen.
    EXPECT_EQ(w.log, (Log{"disable 0", "least prompt", "close"}));
}

// Thousands of random sequences of every entry point, refused ones too,
// checked after each step against what must always hold.
TEST_F(TestFlowTest, RandomSequencesKeepTheInvariants)
{
    // A fixed seed makes a failure repeatable with the same standard library; the distributions
    // may give other numbers in another one.
    std::mt19937 rng(20261218);
    const char32_t keys[] = {U'1', U'2', U'3', U'0', U'4', U'a', U'ф', U'\r', U' '};
    int completedTests = 0;
    for (int run = 0; run < 5000; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ResetTestFlow();
        // Must go together with the flow's reset, since the checks compare the two sides, for
        // example adminChecked with AdminMode.
        w = RecordingWindow{};
        int leastChoicesSinceStart = 0;
        bool testRunning = false;
        const int steps = std::uniform_int_distribution<>(1, 1000)(rng);
        for (int step = 0; step < steps && !w.closed; ++step) {
            const int before = w.resultsShown;
            // The state before the step is kept because one action can finish an item, end the
            // test and start the next.
            const int item = CurQuest;
            const bool wasChoosingMost = ChoosingMost;
            const TAnswers sheet = Answers;
            // Restarts and exits are rare enough that many tests run to the end.
            const int op = std::uniform_int_distribution<>(0, 999)(rng);
            bool started = false;
            if (op < 480) {
                // The range takes in -1 and 3, one past each end of the valid tags.
                Button1Click(w, std::uniform_int_distribution<>(-1, 3)(rng));
            } else if (op < 960) {
                FormKeyPress(w, keys[std::uniform_int_distribution<>(0, 8)(rng)]);
            } else if (op < 966) {
                // Out of 1000 draws, 6 on average land here, 14 on the instruction, 19 on admin
                // mode and 1 on exit. A run begins on the start screen, so choices are refused
                // until this branch is drawn.
                StartTest(w);
                started = true;
            } else if (op < 980) {
                N5Click(w);
            } else if (op < 999) {
                N7Click(w);
            } else {
                N3Click(w);
            }

            // Going from least back to most means an item was completed. A restart makes the same
            // change, so it is left out.
            if (!wasChoosingMost && ChoosingMost && !started) {
                ++leastChoicesSinceStart;
                EXPECT_NE(Answers[item].Most, Answers[item].Least);
            }
            // Compares with the index from before the step, as CurQuest may have moved on since.
            for (int i = 0; i < QuestCount; ++i) {
                if (i != item) {
                    ASSERT_EQ(sheet[i].Most, Answers[i].Most) << "only the current item is written";
                    ASSERT_EQ(sheet[i].Least, Answers[i].Least) << "only the current item is written";
                }
            }

            if (w.resultsShown != before) {
                ASSERT_EQ(w.resultsShown, before + 1);
                EXPECT_TRUE(testRunning);
                EXPECT_EQ(leastChoicesSinceStart, 30);
                // Answers still holds the finished sheet here, even when admin mode has already
                // started the next test, so the scores can be worked out again.
                EXPECT_EQ(ScaleSum(KeyNS) + ScaleSum(KeyVD) + ScaleSum(KeyND), 180);
                const TScaleKey* scaleKeys[] = {&KeyNS, &KeyVD, &KeyND};
                for (int s = 0; s < 3; ++s) {
                    const int score = std::stoi(w.scores[s]);
                    EXPECT_GE(score, 1);
                    EXPECT_LE(score, 10);
                    EXPECT_EQ(score, ScaleScore(*scaleKeys[s]));
                }
                // In admin mode the next test is already running when the results step returns;
                // otherwise a new start is needed.
                testRunning = AdminMode;
                leastChoicesSinceStart = 0;
                ++completedTests;
            }
            if (started) {
                testRunning = true;
                leastChoicesSinceStart = 0;
            }

            ASSERT_GE(CurQuest, 0);
            ASSERT_LE(CurQuest, 29);
            ASSERT_NE(w.mostPromptVisible, w.leastPromptVisible) << "exactly one prompt";
            ASSERT_EQ(w.mostPromptVisible, ChoosingMost);
            ASSERT_EQ(w.questionScreenInFront, QuestionShown);
            ASSERT_EQ(w.adminChecked, AdminMode);
            // Before the first start the window has no item text to compare, so these checks apply
            // only while an item is shown.
            if (QuestionShown) {
                ASSERT_EQ(w.itemText, QuestionLines(CurQuest));
                // While the most choice is awaited all three options are on; afterwards just the
                // one taken as most is off.
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(w.enabled[k], ChoosingMost || k != Answers[CurQuest].Most);
            }
        }
    }
    // The checks on results run only when a test is completed, so without this the runs could pass
    // having checked few or none.
    EXPECT_GT(completedTests, 1000) << "the random runs must reach the results often";
}
