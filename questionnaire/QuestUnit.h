#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Option index: 0, 1, 2 for the options а, б, в. Also the Tag of the option buttons.
using TOption = std::uint8_t;

constexpr int QuestCount = 30;

// One item of the questionnaire. Texts are UTF-8.
struct TQuest {
    std::string_view Question;
    std::string_view AnswerA;
    std::string_view AnswerB;
    std::string_view AnswerC;
};

// For each item, the option that speaks for one scale.
using TScaleKey = std::array<TOption, QuestCount>;

struct TAnswer {
    TOption Most;  // chosen first: most like the person's view
    TOption Least; // chosen second: least like it
};

using TAnswers = std::array<TAnswer, QuestCount>;
static_assert(sizeof(TAnswers) == 2 * QuestCount, "the answer sheet is 60 consecutive bytes");

extern const std::array<TQuest, QuestCount> Quests;

extern const TScaleKey KeyNS; // orientation on oneself
extern const TScaleKey KeyVD; // orientation on interaction
extern const TScaleKey KeyND; // orientation on the task

// Written by the test flow, read by the scoring; all zero at start.
extern TAnswers Answers;
