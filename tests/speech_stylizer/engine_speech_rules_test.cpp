/*
 * Checks the speech rules, each a function from text to rewritten text. The deterministic rules
 * run over a case table and are compared exactly. The stutter and drunk rules take a random source
 * instead. Scripted draws fix each outcome and require every scripted draw to be used, while
 * clock-seeded draws over ten thousand runs check the share of each outcome within a tolerance.
 */
#include "speech_stylizer/engine/speech_rules.h"

#include "scripted_random.h"

#include "test_printers.h"

#include <QHash>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tovarle;
using common::makeClockSeededRandom;
using common::RandomSource;
using namespace Qt::Literals::StringLiterals;

namespace {

using Rule = std::function<QString(const QString &)>;

// The name is printed on failure, since several rows share one rule and would otherwise be told
// apart only by their input.
struct RuleCase {
    const char *name;
    Rule rule;
    QString input;
    QString output;
};

TEST(SpeechRules, ChainsAndWordRulesRewriteAsExpected) {
    const RuleCase cases[] = {
        {"burr", burrSpeech, u"Рыба ра-ра"_s, u"ыба а-а"_s},
        {"burr", burrSpeech, u"Ёрш\r\nРРР!"_s, u"Ёш\r\n!"_s},
        {"lisp", lispSpeech, u"Сосна, зуб, цапля"_s, u"Шошна, жуб, чапля"_s},
        {"lisp", lispSpeech, u"ЗАЦЕПКА"_s, u"ЖАЧЕПКА"_s},
        {"child", childSpeech, u"Рыжая шапка щенок Щи Жук"_s, u"Лызая сапка сенок Си Зук"_s},
        {"child", childSpeech, u"чашка Чашка ЧАШКА чАшка"_s, u"сяска Сяска СЯСКА чАска"_s},
        {"asian", asianAccent, u"Съешь Ещё ЪЕЛЬ"_s, u"Сэш Эщё ЭЛ"_s},
        {"american", americanAccent, u"подъезд ПОДЪЕЗД сыр СЫР лень ЛЕНЬ"_s, u"подэзд ПОДЪЭЗД сир СИР лэн ЛЭН"_s},
        {"european", europeanAccent, u"Шёл щенок весь день"_s, u"Сёл фэнок вэс дэн"_s},
        {"european", europeanAccent, u"ЩЕКА ШЕЯ ОБЪЁМ"_s, u"ФЭКА СЭЯ ОБЁМ"_s},
        {"american", americanAccent, u"ПОДЪЕЗД подъезд Мы"_s, u"ПОДЪЭЗД подэзд Ми"_s},
        {"asian", asianAccent, u"Подъезд Объявление Есть"_s, u"Подэзд Обявлэниэ Эст"_s},
        // ш→с runs before ча→ся; there is no step for чА.
        {"child", childSpeech, u"Чашка, ЧАЙ, жираф, щука, чАс"_s, u"Сяска, СЯЙ, зилаф, сука, чАс"_s},
        {"russian", russianAccent, u"Окно открыть"_s, u"Акно аткрыть"_s},
        {"russian", russianAccent, u"Он учится"_s, u"Ан учитса"_s},
        {"russian", russianAccent, u"ОНО"_s, u"АНО"_s},
        {"russian", russianAccent, u"Учиться"_s, u"Учитьса"_s},
        {"russian", russianAccent, u"Смеяться, боится!"_s, u"Смеятьса, боитса!"_s},
        {"russian", russianAccent, u"«Он»,\r\nоно — учится."_s, u"«Ан»,\r\nано — учитса."_s},
        // Words the rule leaves alone come back exactly as typed.
        {"russian", russianAccent, u"мОСКВА 5-ТИ Ёлка iPhone"_s, u"мОСКВА 5-ТИ Ёлка iPhone"_s},
        // Rewritten words keep their pattern; Ё counts as a letter for it.
        {"russian", russianAccent, u"Ёжится ЗАЁТСЯ оТКРЫТЬ"_s, u"Ёжитса ЗАЁТСА аткрыть"_s},
        {"ukrainian", ukrainianAccent, u"Учиться"_s, u"Учица"_s},
        {"ukrainian", ukrainianAccent, u"Он учится, ОНИ УЧАТСЯ"_s, u"Он учица, ОНИ УЧАЦА"_s},
        {"ukrainian", ukrainianAccent, u"мОСКВА 5-ТИ Ёлка Ёжится"_s, u"мОСКВА 5-ТИ Ёлка Ёжица"_s},
        {"russian", russianAccent, u""_s, u""_s},
        {"burr", burrSpeech, u""_s, u""_s},
    };
    // Each row runs on its own and reports its rule name and input when the output differs.
    for (const RuleCase &c : cases)
        EXPECT_EQ(c.rule(c.input), c.output) << c.name << ": " << c.input.toStdString();
}

// Exact equality over a pangram, mixed-case hard and soft signs with ё, a line break, digits,
// Latin letters and the empty string shows that the three names give the same output.
TEST(SpeechRules, AsianAfricanAndCaucasianAreOneRule) {
    const QString samples[] = {u"Съешь же ещё этих мягких французских булок, да выпей чаю."_s,
                               u"ЪЬЕеьъ ёЁ\r\n123 abc"_s, u""_s};
    for (const QString &s : samples) {
        EXPECT_EQ(africanAccent(s), asianAccent(s));
        EXPECT_EQ(caucasianAccent(s), asianAccent(s));
    }
}

// Both cases of ё must pass through every character-chain rule unchanged.
TEST(SpeechRules, ChainsNeverTouchYo) {
    const Rule chains[] = {burrSpeech, lispSpeech, childSpeech, asianAccent,
                           americanAccent, europeanAccent};
    for (const Rule &rule : chains) EXPECT_EQ(rule(u"ёЁ"_s), u"ёЁ"_s);
}

// The cases show the draw order. Each word that draws first takes a value below 100: under 80
// stutters, 80 or more leaves the word as it is. A second value below 2 then picks two copies of
// the first syllable for 0 or three for 1, with the word's case kept.
TEST(Stutterer, RepeatsTheFirstSyllableOfLongWords) {
    const struct {
        QString input;
        std::deque<std::pair<int, int>> draws;
        QString output;
    } cases[] = {
        {u"молоко"_s, {{100, 0}, {2, 0}}, u"мо-мо-локо"_s},
        {u"молоко"_s, {{100, 79}, {2, 1}}, u"мо-мо-мо-локо"_s},
        {u"молоко"_s, {{100, 80}}, u"молоко"_s},
        {u"Молоко"_s, {{100, 5}, {2, 0}}, u"Мо-Мо-локо"_s},
        {u"здравствуйте"_s, {{100, 0}, {2, 0}}, u"здравс-здравс-твуйте"_s},
        {u"кто-нибудь"_s, {{100, 0}, {2, 1}}, u"кто-кто-кто-нибудь"_s},
        // Short words and words without two Cyrillic vowels never draw.
        {u"мама, дом! hello 2020 кто-то"_s, {}, u"мама, дом! hello 2020 кто-то"_s},
        {u"«Молоко»,\r\nмама — сметана."_s, {{100, 1}, {2, 0}, {100, 99}}, u"«Мо-Мо-локо»,\r\nмама — сметана."_s},
        {u""_s, {}, u""_s},
    };
    for (const auto &c : cases) {
        // A fresh script for each case keeps one case's leftover draws out of the next.
        ScriptedRandom random(c.draws);
        EXPECT_EQ(stutteredSpeech(c.input, random), c.output) << c.input.toStdString();
        // exhausted fails the case when a scripted draw goes unused, which catches a rule that
        // draws fewer times than scripted.
        EXPECT_TRUE(random.exhausted()) << c.input.toStdString();
    }
}

// Values under 80 of 100 stutter, and the even second draw splits that into 40 and 40, leaving 20
// unchanged. Four points of tolerance on ten thousand runs is wide enough for sampling noise.
TEST(Stutterer, RealDrawsSplitFortyFortyTwenty) {
    const std::unique_ptr<RandomSource> random = makeClockSeededRandom();
    QHash<QString, int> outcomes;
    const int runs = 10000;
    for (int i = 0; i < runs; ++i) ++outcomes[stutteredSpeech(u"молоко"_s, *random)];
    // ASSERT stops the test here, because a fourth outcome would make the share checks
    // meaningless.
    ASSERT_EQ(outcomes.size(), 3);
    EXPECT_NEAR(outcomes.value(u"мо-мо-локо"_s) / double(runs), 0.40, 0.04);
    EXPECT_NEAR(outcomes.value(u"мо-мо-мо-локо"_s) / double(runs), 0.40, 0.04);
    EXPECT_NEAR(outcomes.value(u"молоко"_s) / double(runs), 0.20, 0.04);
}

// A soft sign survives only draws 0 through 9 out of 100, which is ten values, so about one run in
// ten keeps it.
TEST(Drunk, RealDrawsKeepASoftSignOneTimeInTen) {
    const std::unique_ptr<RandomSource> random = makeClockSeededRandom();
    const int runs = 10000;
    int kept = 0;
    for (int i = 0; i < runs; ++i)
        if (drunkSpeech(u"ь"_s, *random) == u"ь"_s) ++kept;
    EXPECT_NEAR(kept / double(runs), 0.10, 0.03);
}

// Each group keeps its letters when the draw is at most the bound and drops them at one above it,
// so the keep shares are 10, 50, 80 and 95 percent. Both cases of every letter are checked.
TEST(Drunk, DropsLettersByGroup) {
    const struct {
        QString letters;
        int bound;
    } groups[] = {
        {u"ьъЬЪ"_s, 9},
        {u"рцчщжхйРЦЧЩЖХЙ"_s, 49},
        {u"бвгдзмнБВГДЗМН"_s, 79},
        {u"клпстфшКЛПСТФШ"_s, 94},
    };
    for (const auto &g : groups) {
        for (QChar c : g.letters) {
            ScriptedRandom keep({{100, g.bound}});
            EXPECT_EQ(drunkSpeech(QString(c), keep), QString(c)) << int(c.unicode());
            ScriptedRandom drop({{100, g.bound + 1}});
            EXPECT_EQ(drunkSpeech(QString(c), drop), QString()) << int(c.unicode());
        }
    }
}

TEST(Drunk, WalksTheWordsInOrderAndKeepsEverythingElse) {
    // Т dropped, р kept, о no draw, с kept, т dropped, ь dropped.
    ScriptedRandom random({{100, 95}, {100, 49}, {100, 94}, {100, 95}, {100, 10}});
    EXPECT_EQ(drunkSpeech(u"Трость"_s, random), u"рос"_s);
    EXPECT_TRUE(random.exhausted());

    const QString untouched = u"аеёиоуыэюяАЕЁИОУЫЭЮЯ «5-a!»,\r\n\tqwXYZ 42 — …"_s;
    // A count of zero proves that vowels, ё, Latin letters, digits, punctuation and whitespace
    // pass through without drawing.
    ScriptedRandom none;
    EXPECT_EQ(drunkSpeech(untouched, none), untouched);
    EXPECT_EQ(none.count(), 0);

    // A constant 0 keeps every consonant and sign. A constant 99 exceeds every group bound, so С,
    // ъ, ш, ь, ж and щ drop and only the vowels, spaces, line break and punctuation remain.
    ConstantRandom always(0);
    EXPECT_EQ(drunkSpeech(u"Съешь же\r\nещё!"_s, always), u"Съешь же\r\nещё!"_s);
    ConstantRandom never(99);
    EXPECT_EQ(drunkSpeech(u"Съешь же\r\nещё!"_s, never), u"е е\r\nеё!"_s);
}

}  // namespace
