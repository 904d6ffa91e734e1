#pragma once

#include "QuestUnit.h"

// Score of one scale, 1..10, from the unit-level answer sheet `Answers`.
int ScaleScore(TScaleKey Key);

// The two steps of the score: the raw sum over the sheet (30..90), and its
// conversion to the 1..10 score.
int ScaleSum(const TScaleKey& Key);
int SumToScore(int Sum);
