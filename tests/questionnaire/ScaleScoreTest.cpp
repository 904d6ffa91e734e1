/*
 * Checks the scoring of the three scales against a table written out here independently of the
 * code under test. Sheets are built to reach a chosen raw sum, put into the global Answers, and
 * read back through ScaleSum and ScaleScore. A most choice on the key counts 3, a least choice 1
 * and an unchosen option 2, so thirty items span 30 to 90.
 */
#include "ScaleScore.h"

#include <gtest/gtest.h>

namespace {

// The method's conversion table, by band of raw sums.
int ExpectedScore(int sum)
{
    struct Band {
        int from, to, score;
    };
    for (Band b : {Band{30, 49, 1}, Band{50, 51, 2}, Band{52, 53, 3}, Band{54, 55, 4}, Band{56, 57, 5},
                   Band{58, 58, 6}, Band{59, 60, 7}, Band{61, 62, 8}, Band{63, 64, 9}, Band{65, 90, 10}})
        if (sum >= b.from && sum <= b.to)
            return b.score;
    // The bands meet without gaps from 30 to 90, so -1 means a sum outside that range and matches
    // no score.
    return -1;
}

// Steps 1 and 2 reach the two other options, wrapping round: option 2 with step 1 gives 0. A step
// of 0 or 3 would return o itself.
TOption Other(TOption o, int step)
{
    return static_cast<TOption>((o + step) % 3);
}

// A valid sheet (most != least everywhere) on which `key` sums to `sum`:
// items take the key's option as most (+3), as least (+1) or leave it (+2).
TAnswers SheetWithSum(const TScaleKey& key, int sum)
{
    // For 63, d is 3: three items give 9 and the other 27 give 54. For 58, d is -2: two items give
    // 2 and 28 give 56.
    int d = sum - 60; // each "most" adds 1 to 60, each "least" takes 1 away
    TAnswers sheet{};
    for (int i = 0; i < QuestCount; ++i) {
        const TOption o = key[i];
        if (d > 0) {
            sheet[i] = {o, Other(o, 1)};
            --d;
        } else if (d < 0) {
            sheet[i] = {Other(o, 1), o};
            ++d;
        } else {
            sheet[i] = {Other(o, 1), Other(o, 2)};
        }
    }
    return sheet;
}

struct ScaleScoreTest : ::testing::Test {
    void TearDown() override
    {
        // Answers is global, so a sheet left here would carry over into the next test.
        Answers = {};
    }
};

} // namespace

TEST_F(ScaleScoreTest, EveryReachableSumGivesTheTableScoreOnEveryScale)
{
    for (const TScaleKey* key : {&KeyNS, &KeyVD, &KeyND}) {
        for (int sum = 30; sum <= 90; ++sum) {
            Answers = SheetWithSum(*key, sum);
            // Confirms the sheet really has the wanted sum; without that the score comparison
            // below would prove nothing.
            ASSERT_EQ(ScaleSum(*key), sum);
            EXPECT_EQ(ScaleScore(*key), ExpectedScore(sum)) << "sum " << sum;
        }
    }
}

TEST_F(ScaleScoreTest, BoundariesOfTheTable)
{
    struct Case {
        int sum, score;
    } cases[] = {{30, 1}, {49, 1}, {50, 2}, {51, 2},  {57, 5}, {58, 6},
                 {59, 7}, {60, 7}, {64, 9}, {65, 10}, {90, 10}};
    for (Case c : cases)
        EXPECT_EQ(SumToScore(c.sum), c.score) << "sum " << c.sum;
}

TEST_F(ScaleScoreTest, ExtremeSheets)
{
    // All most: 90 -> 10; all least: 30 -> 1; never chosen: 60 -> 7.
    for (int i = 0; i < QuestCount; ++i)
        Answers[i] = {KeyNS[i], KeyVD[i]};
    EXPECT_EQ(ScaleScore(KeyNS), 10);
    EXPECT_EQ(ScaleScore(KeyVD), 1);
    EXPECT_EQ(ScaleSum(KeyND), 60);
    EXPECT_EQ(ScaleScore(KeyND), 7);
}

// With both choices on one option the item counts 3 for its scale, not 1, and 2 for the others, so
// the total of 180 does not hold for such sheets.
TEST_F(ScaleScoreTest, SameOptionAsMostAndLeastCountsAsMost)
{
    for (int i = 0; i < QuestCount; ++i)
        Answers[i] = {KeyVD[i], KeyVD[i]};
    EXPECT_EQ(ScaleSum(KeyVD), 90);
    EXPECT_EQ(ScaleSum(KeyNS), 60);
    EXPECT_EQ(ScaleSum(KeyND), 60);
}

TEST_F(ScaleScoreTest, TheThreeSumsOfAnyCompleteSheetAddUpTo180)
{
    unsigned seed = 12345;
    for (int n = 0; n < 2000; ++n) {
        for (auto& a : Answers) {
            // Unsigned arithmetic wraps by definition, so the sequence is the same on each run
            // where unsigned has the same width.
            seed = seed * 1103515245u + 12345u;
            const auto most = static_cast<TOption>((seed >> 16) % 3);
            // The step is 1 or 2, so least differs from most. An item then adds 3, 1 and 2 across
            // the scales, and 30 times 6 is 180.
            a = {most, Other(most, 1 + ((seed >> 20) & 1))};
        }
        const int ns = ScaleSum(KeyNS), vd = ScaleSum(KeyVD), nd = ScaleSum(KeyND);
        ASSERT_EQ(ns + vd + nd, 180);
        ASSERT_GE(ns, 30);
        ASSERT_LE(ns, 90);
    }
}
