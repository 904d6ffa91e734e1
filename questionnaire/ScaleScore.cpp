#include "ScaleScore.h"

#include <cmath>

int ScaleSum(const TScaleKey& Key)
{
    int Sum = 0;
    for (int i = 0; i < QuestCount; ++i) {
        // An item whose most and least are the same option counts as most.
        if (Key[i] == Answers[i].Most)
            Sum += 3;
        else if (Key[i] == Answers[i].Least)
            Sum += 1;
        else
            Sum += 2;
    }
    return Sum;
}

int SumToScore(int Sum)
{
    // In double, sums 50 and 59 land just above the half (1.5, 6.5) and round
    // up, as the method's score table requires.
    const double x = (Sum - 47.3) * (5.0 / 9.0);
    const long score = std::lround(x);
    if (score < 1)
        return 1;
    if (score > 10)
        return 10;
    return static_cast<int>(score);
}

int ScaleScore(TScaleKey Key)
{
    return SumToScore(ScaleSum(Key));
}
