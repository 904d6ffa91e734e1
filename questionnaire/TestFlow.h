#pragma once

#include <string>
#include <vector>

// What the test flow needs from the windows, and nothing more.
class TWindowEffects {
public:
    virtual void EnableOption(int k, bool Enabled) = 0;
    virtual void ShowMostPrompt() = 0;
    virtual void ShowLeastPrompt() = 0;
    virtual void SetItemText(const std::vector<std::string>& Lines) = 0;
    virtual void ShowQuestionScreen() = 0;
    virtual void ShowStartScreen() = 0;
    // Modal: returns when the dialog has been closed, however that was done.
    virtual void ShowInstruction() = 0;
    virtual void ShowResults(const std::string& NS, const std::string& VD, const std::string& ND) = 0;
    virtual void SetAdminChecked(bool Checked) = 0;
    virtual void CloseMainWindow() = 0;

protected:
    ~TWindowEffects() = default;
};

// State of the test run.
extern bool ChoosingMost; // the current item waits for its most choice
extern int CurQuest;      // current item, 0..29
extern bool AdminMode;    // run one test after another, with no instruction
// True while an item of the running test is on the question screen, waiting
// for a choice. The flow keeps it so that a choice is refused whatever the
// windows let through: on the start screen, and while a dialog stands between
// two tests.
extern bool QuestionShown;

// Back to the state the program starts with.
void ResetTestFlow();

void StartTest(TWindowEffects& W);
void ShowQuestion(TWindowEffects& W, int Index);
void ShowResults(TWindowEffects& W);

// The handlers of the main window.
void Button1Click(TWindowEffects& W, int Tag);
void FormKeyPress(TWindowEffects& W, char32_t Key);
void N3Click(TWindowEffects& W);
void N4Click(TWindowEffects& W);
void N5Click(TWindowEffects& W);
void N7Click(TWindowEffects& W);

// The five lines of item Index as the question area shows them.
std::vector<std::string> QuestionLines(int Index);
