#include "TestFlow.h"

#include "QuestUnit.h"
#include "ScaleScore.h"

bool ChoosingMost = true;
int CurQuest = 0;
bool AdminMode = false;
bool QuestionShown = false;

void ResetTestFlow()
{
    ChoosingMost = true;
    CurQuest = 0;
    AdminMode = false;
    QuestionShown = false;
    Answers = {};
}

static void EnableAllOptions(TWindowEffects& W)
{
    for (int k = 0; k < 3; ++k)
        W.EnableOption(k, true);
}

void StartTest(TWindowEffects& W)
{
    ChoosingMost = true;
    CurQuest = 0;
    // Until item 1 is written, what stands on the question screen (if
    // anything) is not an item of this test: no choice is taken for it, even
    // one that arrives as the instruction closes.
    QuestionShown = false;
    EnableAllOptions(W);
    W.ShowMostPrompt();
    if (!AdminMode)
        W.ShowInstruction();
    ShowQuestion(W, CurQuest);
    W.ShowQuestionScreen();
    QuestionShown = true;
}

std::vector<std::string> QuestionLines(int Index)
{
    const TQuest& q = Quests[Index];
    return {
        "Вопрос " + std::to_string(Index + 1) + ":  " + std::string(q.Question),
        "",
        "а:  " + std::string(q.AnswerA),
        "б:  " + std::string(q.AnswerB),
        "в:  " + std::string(q.AnswerC),
    };
}

void ShowQuestion(TWindowEffects& W, int Index)
{
    W.SetItemText(QuestionLines(Index));
}

void ShowResults(TWindowEffects& W)
{
    // The test is over: the last item stays behind the result dialog but takes
    // no more choices.
    QuestionShown = false;
    W.ShowResults(std::to_string(ScaleScore(KeyNS)), std::to_string(ScaleScore(KeyVD)),
                  std::to_string(ScaleScore(KeyND)));
    if (AdminMode) {
        StartTest(W);
    } else {
        W.ShowStartScreen();
    }
}

// Option k can be chosen now: an item is on screen and k is not the option
// already taken as most.
static bool CanChoose(int k)
{
    if (!QuestionShown || k < 0 || k > 2)
        return false;
    return ChoosingMost || k != Answers[CurQuest].Most;
}

void Button1Click(TWindowEffects& W, int Tag)
{
    if (!CanChoose(Tag))
        return;
    const auto k = static_cast<TOption>(Tag);
    if (ChoosingMost) {
        Answers[CurQuest].Most = k;
        W.EnableOption(k, false);
        ChoosingMost = false;
        W.ShowLeastPrompt();
        return;
    }
    Answers[CurQuest].Least = k;
    ChoosingMost = true;
    EnableAllOptions(W);
    W.ShowMostPrompt();
    if (CurQuest == QuestCount - 1) {
        ShowResults(W);
    } else {
        ++CurQuest;
        ShowQuestion(W, CurQuest);
    }
}

void FormKeyPress(TWindowEffects& W, char32_t Key)
{
    if (Key >= U'1' && Key <= U'3')
        Button1Click(W, static_cast<int>(Key - U'1'));
}

void N3Click(TWindowEffects& W)
{
    W.CloseMainWindow();
}

void N4Click(TWindowEffects& W)
{
    StartTest(W);
}

void N5Click(TWindowEffects& W)
{
    W.ShowInstruction();
}

void N7Click(TWindowEffects& W)
{
    AdminMode = !AdminMode;
    W.SetAdminChecked(AdminMode);
}
