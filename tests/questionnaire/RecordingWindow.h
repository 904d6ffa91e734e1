/*
 * A test double for the flow's window interface: each effect appends one short line to a shared
 * log and updates plain public fields. Tests compare the log text literally, so its wording and
 * the order of the pushes are part of what they check. The two dialog effects also run an optional
 * hook, which lets a test feed input back into the flow before the dialog call returns.
 */
#pragma once

#include "TestFlow.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

// Records every window effect as a line and keeps the state the effects leave
// on the windows, so tests can check both the order and the outcome.
class RecordingWindow : public TWindowEffects {
public:
    std::vector<std::string> log;

    std::array<bool, 3> enabled{true, true, true};
    bool mostPromptVisible = true;
    bool leastPromptVisible = false;
    bool questionScreenInFront = false;
    bool adminChecked = false;
    bool closed = false;
    std::vector<std::string> itemText;
    std::array<std::string, 3> scores;
    int resultsShown = 0;
    int instructionsShown = 0;

    // Run while a modal dialog is open: input that its event loop lets through
    // as the dialog closes.
    std::function<void()> duringInstruction;
    // Runs after the scores are stored and logged, so anything it triggers is logged after the
    // results line.
    std::function<void()> duringResults;

    void EnableOption(int k, bool Enabled) override
    {
        // at() throws for an index outside 0 to 2, before anything is logged.
        enabled.at(k) = Enabled;
        log.push_back((Enabled ? "enable " : "disable ") + std::to_string(k));
    }
    void ShowMostPrompt() override
    {
        mostPromptVisible = true;
        leastPromptVisible = false;
        log.push_back("most prompt");
    }
    void ShowLeastPrompt() override
    {
        mostPromptVisible = false;
        leastPromptVisible = true;
        log.push_back("least prompt");
    }
    void SetItemText(const std::vector<std::string>& Lines) override
    {
        itemText = Lines;
        // Only the heading goes into the log; itemText keeps all lines. The check is needed
        // because front() on an empty vector is undefined.
        log.push_back("text " + (Lines.empty() ? std::string() : Lines.front()));
    }
    void ShowQuestionScreen() override
    {
        questionScreenInFront = true;
        log.push_back("question screen");
    }
    void ShowStartScreen() override
    {
        questionScreenInFront = false;
        log.push_back("start screen");
    }
    void ShowInstruction() override
    {
        ++instructionsShown;
        log.push_back("instruction");
        // Calling an empty std::function throws, so an unset hook is skipped.
        if (duringInstruction)
            duringInstruction();
    }
    void ShowResults(const std::string& NS, const std::string& VD, const std::string& ND) override
    {
        ++resultsShown;
        scores = {NS, VD, ND};
        log.push_back("results " + NS + " " + VD + " " + ND);
        if (duringResults)
            duringResults();
    }
    void SetAdminChecked(bool Checked) override
    {
        adminChecked = Checked;
        log.push_back(Checked ? "admin checked" : "admin unchecked");
    }
    void CloseMainWindow() override
    {
        closed = true;
        log.push_back("close");
    }
};
