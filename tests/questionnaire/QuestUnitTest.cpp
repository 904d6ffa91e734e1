/*
 * Checks the questionnaire's built-in data: the wording of the questions and options, the three
 * scale keys, and the state of the answer sheet at load. The wording tests walk the bank item by
 * item; those that look at characters first decode the UTF-8 text, so lengths and letter classes
 * refer to code points and not bytes. The key tests check that the scales divide up each item's
 * options, then compare them with a letter table. No test here changes the shared data, so their
 * order does not matter.
 */
#include "QuestUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Taken during static initialisation, before any test can touch the sheet.
const TAnswers AnswersAtLoad = Answers;

// Turns well-formed UTF-8 into code points. The lead byte alone decides how many bytes are
// consumed, and continuation bytes are not verified. For example, "а" is D0 B0: the length is 2,
// D0 & 1F gives 10, and (10 << 6) | 30 gives 430, all in hex.
std::u32string Decode(std::string_view s)
{
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int j = 1; j < len; ++j)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        out += cp;
        i += len;
    }
    return out;
}

bool IsLowerCyrillic(char32_t c)
{
    // ё is U+0451, outside the run from а (U+0430) to я (U+044F), so it needs its own test.
    return (c >= U'а' && c <= U'я') || c == U'ё';
}
bool IsLatinLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

std::vector<std::string_view> Options(const TQuest& q)
{
    return {q.AnswerA, q.AnswerB, q.AnswerC};
}

} // namespace

TEST(QuestBank, FirstItemIsTheMethodsFirstItem)
{
    EXPECT_EQ(Quests[0].Question, "Больше всего удовлетворение в жизни дает:");
    EXPECT_EQ(Quests[0].AnswerA, "оценка работы");
    EXPECT_EQ(Quests[0].AnswerB, "сознание того, что работа выполнена хорошо");
    EXPECT_EQ(Quests[0].AnswerC, "сознание, что находишься среди друзей");
}

TEST(QuestBank, QuestionsAreWholeRussianQuestionsEndingInAColon)
{
    for (int i = 0; i < QuestCount; ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        const std::u32string q = Decode(Quests[i].Question);
        EXPECT_GE(q.size(), 11u);
        EXPECT_LE(q.size(), 71u);
        EXPECT_EQ(q.back(), U':');
        EXPECT_FALSE(IsLowerCyrillic(q.front())) << "a question starts with a capital";
        // Latin look-alikes (a, o, c, e, p …) typed into Cyrillic words break the text.
        EXPECT_TRUE(std::none_of(q.begin(), q.end(), IsLatinLetter));
    }
}

TEST(QuestBank, OptionsAreLowerCaseContinuationsWithoutClosingPunctuation)
{
    for (int i = 0; i < QuestCount; ++i) {
        for (std::string_view option : Options(Quests[i])) {
            SCOPED_TRACE("item " + std::to_string(i + 1) + ": " + std::string(option));
            const std::u32string o = Decode(option);
            EXPECT_GE(o.size(), 8u);
            EXPECT_LE(o.size(), 85u);
            EXPECT_TRUE(IsLowerCyrillic(o.front()));
            EXPECT_EQ(std::u32string(U".,;:!?").find(o.back()), std::u32string::npos);
            EXPECT_NE(o.back(), U' ');
            EXPECT_TRUE(std::none_of(o.begin(), o.end(), IsLatinLetter));
        }
    }
}

// Read aloud, question and option make one sentence: an option does not start
// with a word of the question's last clause ("…, когда я: когда в коллективе …").
TEST(QuestBank, OptionsDoNotRepeatAWordOfTheQuestionsLastClause)
{
    for (int i = 0; i < QuestCount; ++i) {
        std::string_view clause = Quests[i].Question;
        // Cutting one byte is enough because the colon is ASCII.
        clause.remove_suffix(1); // the colon
        // Without a comma the whole question counts as the clause. For item ten, " когда" remains,
        // and its leading space merely adds an empty word to the set.
        if (const auto comma = clause.rfind(','); comma != clause.npos)
            clause.remove_prefix(comma + 1);
        std::set<std::string_view> words;
        for (size_t at = 0; at < clause.size();) {
            // The last word has no space after it; min turns npos into the clause's length, and
            // the next start then lies past the end, which stops the loop.
            const size_t end = std::min(clause.find(' ', at), clause.size());
            words.insert(clause.substr(at, end - at));
            at = end + 1;
        }
        for (std::string_view option : Options(Quests[i]))
            EXPECT_FALSE(words.count(option.substr(0, option.find(' '))))
                << "item " << i + 1 << ": " << option;
    }
}

TEST(QuestBank, ItemTenReadsAsOneSentence)
{
    EXPECT_EQ(Quests[9].Question, "Больше всего мне не нравится, когда:");
    EXPECT_EQ(Quests[9].AnswerA, "я встречаю препятствия при выполнении возложенной на меня задачи");
    EXPECT_EQ(Quests[9].AnswerB, "в коллективе ухудшаются товарищеские отношения");
    EXPECT_EQ(Quests[9].AnswerC, "меня критикует мой начальник");
}

TEST(QuestBank, NoItemRepeatsAnOptionOrAQuestion)
{
    std::set<std::string_view> questions;
    for (const TQuest& q : Quests) {
        // insert reports false in second when an equal question is already in the set, so
        // questions are compared across the whole bank, but options only within their item.
        EXPECT_TRUE(questions.insert(q.Question).second) << q.Question;
        EXPECT_NE(q.AnswerA, q.AnswerB);
        EXPECT_NE(q.AnswerB, q.AnswerC);
        EXPECT_NE(q.AnswerA, q.AnswerC);
    }
}

TEST(ScaleKeys, EveryOptionOfEveryItemBelongsToExactlyOneScale)
{
    for (int i = 0; i < QuestCount; ++i) {
        // A set drops duplicates, so three keys can equal {0, 1, 2} only if they are all different
        // and in range.
        const std::set<int> options{KeyNS[i], KeyVD[i], KeyND[i]};
        EXPECT_EQ(options, (std::set<int>{0, 1, 2})) << "item " << i + 1;
    }
}

TEST(ScaleKeys, MatchTheMethodsKeyTable)
{
    // The published key, item 1 to 30, as the letters of the options.
    const std::u32string ns = U"абаабвавввббввабааавввбвббабав";
    const std::u32string vd = U"вввбаавбабваааввввббаавааабвва";
    const std::u32string nd = U"бабввббабаавбббаббваббабвввабб";
    // An ASSERT, unlike an EXPECT, ends the test before the loops index the string.
    ASSERT_EQ(ns.size(), 30u);
    const TScaleKey* keys[] = {&KeyNS, &KeyVD, &KeyND};
    const std::u32string* letters[] = {&ns, &vd, &nd};
    for (int scale = 0; scale < 3; ++scale)
        for (int i = 0; i < QuestCount; ++i)
            EXPECT_EQ(U"абв"[(*keys[scale])[i]], (*letters[scale])[i])
                << "scale " << scale << ", item " << i + 1;
}

TEST(AnswerSheet, IsAllZeroWhenTheProgramStarts)
{
    // Reads the copy made at load, so answers written later cannot affect the result. Going byte
    // by byte covers every field without naming it.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&AnswersAtLoad);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof AnswersAtLoad, [](unsigned char b) { return b == 0; }));
}
