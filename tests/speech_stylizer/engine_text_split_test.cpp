/*
 * Tests the word and syllable splitters, the syllable joiner, the case-pattern helpers and the
 * delimiter tests. splitToWords fills a words list and a separators list so that separator 0, then
 * each word followed by the next separator, rebuilds the text exactly. Mode 1 keeps a comma or
 * point inside a number or on a word's end, while mode 0, and any other mode, treats them as
 * delimiters. splitToSyllables cuts Russian words into syllables, joinSyllables glues them back,
 * and casePattern reads a word's case as a code that withCasePattern applies to another spelling.
 */
#include "speech_stylizer/engine/text_split.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace tovarle;
using namespace Qt::Literals::StringLiterals;

namespace {

// Expected split of one text. The separator list always has one more entry than the word list, and
// empty strings stand for no gap at either end.
struct SplitCase {
    QString text;
    int mode;
    QStringList words;
    QStringList separators;
};

// Both output lists start with a stale entry, so each case also proves splitToWords replaces them
// rather than appending. The returned count must match the words.
TEST(splitToWords, CutsTextIntoWordsAndSeparatorRuns) {
    const SplitCase cases[] = {
        {u"«Да», — сказал он."_s, 0, {u"Да"_s, u"сказал"_s, u"он"_s}, {u"«"_s, u"», — "_s, u" "_s, u"."_s}},
        {u"итого 3,5 руб."_s, 1, {u"итого"_s, u"3,5"_s, u"руб."_s}, {u""_s, u" "_s, u" "_s, u""_s}},
        {u"итого 3,5 руб."_s, 0, {u"итого"_s, u"3"_s, u"5"_s, u"руб"_s}, {u""_s, u" "_s, u","_s, u" "_s, u"."_s}},
        {u"2.5 и 3,14"_s, 1, {u"2.5"_s, u"и"_s, u"3,14"_s}, {u""_s, u" "_s, u" "_s, u""_s}},
        {u""_s, 0, {}, {u""_s}},
        {u" ,.!\r\n"_s, 0, {}, {u" ,.!\r\n"_s}},
        {u"слово"_s, 0, {u"слово"_s}, {u""_s, u""_s}},
        {u"кто-то 5-й"_s, 0, {u"кто-то"_s, u"5-й"_s}, {u""_s, u" "_s, u""_s}},
        {u"a_b*c#d@e&f%g$h~i^j`k"_s, 0, {u"a_b*c#d@e&f%g$h~i^j`k"_s}, {u""_s, u""_s}},
        {u"“Ой”…—ну"_s, 0, {u"Ой"_s, u"ну"_s}, {u"“"_s, u"”…—"_s, u""_s}},
        {u"один\u00A0два\u202Fтри"_s, 0, {u"один"_s, u"два"_s, u"три"_s}, {u""_s, u"\u00A0"_s, u"\u202F"_s, u""_s}},
        {u"строка\r\nвторая\tтаб"_s, 0, {u"строка"_s, u"вторая"_s, u"таб"_s}, {u""_s, u"\r\n"_s, u"\t"_s, u""_s}},
        // A mode other than 0 or 1 splits as mode 0.
        {u"3,5"_s, 7, {u"3"_s, u"5"_s}, {u""_s, u","_s, u""_s}},
    };
    for (const SplitCase &c : cases) {
        QStringList words{u"старое"_s}, separators{u"старое"_s};
        const int n = splitToWords(c.text, words, separators, c.mode);
        EXPECT_EQ(n, c.words.size()) << c.text.toStdString();
        EXPECT_EQ(words, c.words) << c.text.toStdString();
        EXPECT_EQ(separators, c.separators) << c.text.toStdString();
    }
}

// A fixed-seed Mersenne Twister makes 2000 texts of up to 40 characters from letters, digits, word
// symbols and every delimiter, the same texts on every run. In both modes each word must be
// non-empty and the pieces must rebuild the text exactly.
TEST(splitToWords, RebuildsAnyTextExactly) {
    const QString alphabet = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБЯЁabcXYZ0123456789-_ \t\r\n!\"'()+,./:;<=>?[\\]{|}«»“”…—\u00A0\u202F"_s;
    std::mt19937 engine(12345);
    std::uniform_int_distribution<int> length(0, 40), pick(0, int(alphabet.size()) - 1);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        for (int i = length(engine); i > 0; --i) text += alphabet[pick(engine)];
        for (int mode : {0, 1}) {
            QStringList words, separators;
            const int n = splitToWords(text, words, separators, mode);
            ASSERT_EQ(n, words.size());
            ASSERT_EQ(separators.size(), words.size() + 1) << text.toStdString();
            QString rebuilt = separators[0];
            for (int i = 0; i < n; ++i) {
                EXPECT_FALSE(words[i].isEmpty());
                rebuilt += words[i] + separators[i + 1];
            }
            ASSERT_EQ(rebuilt, text) << text.toStdString();
        }
    }
}

// The cases fix where runs of consonants are cut. One consonant between vowels goes to the next
// syllable, as in мо-ло-ко, and two are shared, as in кош-ка. A soft sign stays with the consonant
// before it, as in семь-я and асть-ра. Adjacent vowels split, as in по-эт. Words with no Russian
// vowel stay whole, punctuation and spaces yield no syllables, and the stale entry must be
// cleared.
TEST(splitToSyllables, CutsWordsAtTheGapsBetweenVowels) {
    const struct {
        QString text;
        QStringList syllables;
    } cases[] = {
        {u"мама"_s, {u"ма"_s, u"ма"_s}},
        {u"кошка"_s, {u"кош"_s, u"ка"_s}},
        {u"семья"_s, {u"семь"_s, u"я"_s}},
        {u"сестра"_s, {u"сест"_s, u"ра"_s}},
        {u"только"_s, {u"толь"_s, u"ко"_s}},
        {u"поэт"_s, {u"по"_s, u"эт"_s}},
        {u"кто-то"_s, {u"кто-"_s, u"то"_s}},
        {u"хм"_s, {u"хм"_s}},
        {u"2020"_s, {u"2020"_s}},
        {u"hello"_s, {u"hello"_s}},
        {u"дом"_s, {u"дом"_s}},
        {u"Ну, да!"_s, {u"Ну"_s, u"да"_s}},
        {u"здравствуйте"_s, {u"здравс"_s, u"твуй"_s, u"те"_s}},
        {u"контрстрайк"_s, {u"контр"_s, u"страйк"_s}},
        {u"Юля"_s, {u"Ю"_s, u"ля"_s}},
        {u"молоко"_s, {u"мо"_s, u"ло"_s, u"ко"_s}},
        {u"сметана"_s, {u"сме"_s, u"та"_s, u"на"_s}},
        {u"ЁЛКА"_s, {u"ЁЛ"_s, u"КА"_s}},
        // runs of three to five consonants, with and without a sign
        {u"астьа"_s, {u"асть"_s, u"а"_s}},
        {u"астрьа"_s, {u"астрь"_s, u"а"_s}},
        {u"астьра"_s, {u"асть"_s, u"ра"_s}},
        {u"астрба"_s, {u"аст"_s, u"рба"_s}},
        {u"адстрьа"_s, {u"адстрь"_s, u"а"_s}},
        {u"адстьра"_s, {u"адсть"_s, u"ра"_s}},
        {u"адстрба"_s, {u"адст"_s, u"рба"_s}},
        {u""_s, {}},
        {u" , "_s, {}},
    };
    for (const auto &c : cases) {
        QStringList syllables{u"старое"_s};
        EXPECT_EQ(splitToSyllables(c.text, syllables), c.syllables.size()) << c.text.toStdString();
        EXPECT_EQ(syllables, c.syllables) << c.text.toStdString();
    }
}

// A word of 1500 vowels must yield 1500 syllables that join back to the word unchanged.
TEST(splitToSyllables, HandlesWordsWithMoreThanAThousandVowels) {
    const QString word = u"ма"_s.repeated(1500);
    QStringList syllables;
    ASSERT_EQ(splitToSyllables(word, syllables), 1500);
    EXPECT_EQ(syllables.join(QString()), word);
}

// A hyphen is added only where neither neighbouring syllable already supplies one. The second
// argument is the index of the first syllable to join, so 1 skips "мо".
TEST(JoinSyllables, PutsOneHyphenBetweenSyllables) {
    EXPECT_EQ(joinSyllables({u"мо"_s, u"ло"_s, u"ко"_s}), u"мо-ло-ко"_s);
    EXPECT_EQ(joinSyllables({u"кто-"_s, u"то"_s}), u"кто-то"_s);
    EXPECT_EQ(joinSyllables({u"а"_s, u"-я"_s}), u"а-я"_s);
    EXPECT_EQ(joinSyllables({u"дом"_s}), u"дом"_s);
    EXPECT_EQ(joinSyllables({}), u""_s);
    EXPECT_EQ(joinSyllables({u"мо"_s, u"ло"_s, u"ко"_s}, 1), u"ло-ко"_s);
}

// The first character decides the code. Empty gives -1, and a character that is not a Cyrillic or
// Latin letter gives 4. A capital gives 1 if every later letter is capital and 2 otherwise, while
// a small letter gives 0 if every later letter is small and 3 otherwise. Non-letters after the
// first character are ignored, so "Я-5" gives 1.
TEST(casePattern, ReadsTheCasePattern) {
    const struct {
        QString word;
        int code;
    } cases[] = {
        {u"ООО"_s, 1},   {u"Москва"_s, 2}, {u"МОСКВа"_s, 2}, {u"мОсква"_s, 3}, {u"москва"_s, 0},
        {u"5-й"_s, 4},   {u""_s, -1},      {u"iPhone"_s, 3}, {u"-то"_s, 4},    {u"«Да"_s, 4},
        {u"Ёлка"_s, 2},  {u"ёлка"_s, 0},   {u"ЁЖ"_s, 1},     {u"ёЖ"_s, 3},     {u"ЕЛЁ"_s, 1},
        {u"елЁ"_s, 3},   {u"A"_s, 1},      {u"z"_s, 0},      {u"Я-5"_s, 1},    {u"я-5"_s, 0},
        {u"Ä"_s, 4},
    };
    for (const auto &c : cases) EXPECT_EQ(casePattern(c.word), c.code) << c.word.toStdString();
}

// Code 0 lowers every letter, 1 raises every letter, 2 raises the first and lowers the rest, and 3
// lowers the first letter, so МОСКВА becomes мОСКВА. Codes 4, -1 and codes outside that range such
// as 7 leave the word as it is, and digits and hyphens are untouched.
TEST(withCasePattern, PutsThePatternBack) {
    const struct {
        QString word;
        int code;
        QString result;
    } cases[] = {
        {u"москва"_s, 1, u"МОСКВА"_s}, {u"москва"_s, 2, u"Москва"_s}, {u"МОСКВА"_s, 3, u"мОСКВА"_s},
        {u"МоСк"_s, 4, u"МоСк"_s},     {u"МоСк"_s, -1, u"МоСк"_s},    {u"МоСк"_s, 0, u"моск"_s},
        {u"ёлка"_s, 2, u"Ёлка"_s},     {u"ёлка"_s, 1, u"ЁЛКА"_s},     {u""_s, 1, u""_s},
        {u"5-ти"_s, 1, u"5-ТИ"_s},     {u"мОСКВА"_s, 7, u"мОСКВА"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withCasePattern(c.word, c.code), c.result) << c.word.toStdString() << " " << c.code;
}

// Delimiters are whitespace, most ASCII punctuation, guillemets, curly quotes, the ellipsis, the
// em dash and the no-break and narrow no-break spaces. The number variant is the same set without
// comma and point. Hyphen, underscore, digits, symbols such as *#@, the en dash and the soft
// hyphen belong to words, and an empty string is never a delimiter.
TEST(Delimiters, MatchTheSuiteWordDefinition) {
    const QString delimiters = u"\t\n\r !\"'()+,./:;<=>?[\\]{|}«»“”…—\u00A0\u202F"_s;
    for (QChar c : delimiters) {
        EXPECT_TRUE(isDelimiter(QString(c))) << int(c.unicode());
        EXPECT_EQ(isNumberDelimiter(QString(c)), c != u',' && c != u'.') << int(c.unicode());
    }
    const QString wordCharacters = u"-_0123456789*#@&%$~^`абвЁёAz\u2013\u00AD"_s;
    for (QChar c : wordCharacters) {
        EXPECT_FALSE(isDelimiter(QString(c))) << int(c.unicode());
        EXPECT_FALSE(isNumberDelimiter(QString(c))) << int(c.unicode());
    }
    EXPECT_FALSE(isDelimiter(QString()));
    EXPECT_FALSE(isNumberDelimiter(QString()));
    EXPECT_TRUE(isDelimiter(u", и"_s));     // the first character is tested
    EXPECT_FALSE(isDelimiter(u"—и"_s));     // above 255 the whole argument must be the mark
}

}  // namespace
