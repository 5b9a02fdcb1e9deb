/*
 * Tests the engine's text commands as plain string functions: spelling letters, saying digits,
 * hyphenating syllables, writing numbers in words and the mood exclamations. Each table test runs
 * every input through one function and compares the whole output, spaces and line breaks included.
 * The exclamation tests use a clock-seeded RandomSource to show that every phrase can be drawn.
 * They use a ScriptedRandom to pin which phrase a single draw selects.
 */
#include "speech_stylizer/engine/text_commands.h"

#include "scripted_random.h"

#include "test_printers.h"

#include <QSet>

#include <gtest/gtest.h>

#include <memory>

using namespace tovarle;
using common::makeClockSeededRandom;
using common::RandomSource;
using namespace Qt::Literals::StringLiterals;

namespace {

// One input text and the exact string a command must return for it; doubled or trailing spaces in
// the output are part of the expectation.
struct Case {
    QString input;
    QString output;
};

// Each letter becomes its name, and names inside one word are joined by hyphens. A capital letter
// gives a capitalised name. Digits, spaces, punctuation, CRLF and letters outside the Cyrillic and
// Latin sets such as Ä pass through unchanged, as does the hyphen in "Щ-Ч".
TEST(SpellLetters, NamesEveryLetterInHyphenChains) {
    const Case cases[] = {
        {u"Да, нет!"_s, u"Дэ-а, нэ-е-тэ!"_s},
        {u"ёж"_s, u"ё-же"_s},
        {u"Съел"_s, u"Сэ-твёрдый знак-е-лэ"_s},
        {u"Ъ1ъ"_s, u"Твёрдый знак1твёрдый знак"_s},
        {u"Ьь"_s, u"Мягкий знак-мягкий знак"_s},
        {u"rR"_s, u"ар-Ар"_s},
        {u"wX"_s, u"дабльви-Экс"_s},
        {u"ok\r\nOK"_s, u"оу-кей\r\nОу-Кей"_s},
        {u"Щ-Ч 42 Ä"_s, u"Ще-Че 42 Ä"_s},
        {u""_s, u""_s},
    };
    // The input is streamed with each failure so the failing case is named in the output.
    for (const Case &c : cases) EXPECT_EQ(spellLetters(c.input), c.output) << c.input.toStdString();
}

TEST(SpellLetters, NamesExactlyTheCyrillicAndLatinLetters) {
    // Counts every code point below 0x0500 that has a name. 118 is 33 lowercase plus 33 uppercase
    // Cyrillic and 26 plus 26 Latin letters, so no other character in that range may be named.
    int named = 0;
    for (char16_t u = 0; u < 0x0500; ++u)
        if (!letterName(QChar(u)).isEmpty()) ++named;
    EXPECT_EQ(named, 118);
    const QString letters = u"абвгдеёжзийклмнопрстуфхцчшщъыьэюяАБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
                            u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    for (QChar c : letters) EXPECT_FALSE(letterName(c).isEmpty()) << int(c.unicode());
    // Spot checks that fix the exact spelling of three names, one of them for a capital Latin
    // letter.
    EXPECT_EQ(letterName(u'ц'), u"цэ"_s);
    EXPECT_EQ(letterName(u'H'), u"Эйч"_s);
    EXPECT_EQ(letterName(u'q'), u"кью"_s);
}

// Each digit becomes its word followed by one space. A digit before a space therefore leaves two
// spaces, as in "пять  часов", and a digit glued to a letter stays glued on its left, as in
// "Aчетыре ".
TEST(SayDigits, ReplacesEveryDigitWithItsWord) {
    const Case cases[] = {
        {u"2024"_s, u"два ноль два четыре "_s},
        {u"в 5 часов"_s, u"в пять  часов"_s},
        {u"A4"_s, u"Aчетыре "_s},
        {u"0123456789"_s, u"ноль один два три четыре пять шесть семь восемь девять "_s},
        {u"без цифр"_s, u"без цифр"_s},
    };
    for (const Case &c : cases) EXPECT_EQ(sayDigits(c.input), c.output) << c.input.toStdString();
}

// Russian words get hyphens between syllables. Words that already hold a hyphen, one-syllable
// words, Latin words and numbers stay as they are, and quotes, dashes and CRLF around words are
// kept.
TEST(HyphenateSyllables, HyphenatesEveryWord) {
    const Case cases[] = {
        {u"Молоко и сметана"_s, u"Мо-ло-ко и сме-та-на"_s},
        {u"«Мама», — сказал.\r\nДом"_s, u"«Ма-ма», — ска-зал.\r\nДом"_s},
        {u"кто-то здравствуйте"_s, u"кто-то здравс-твуй-те"_s},
        {u"hello 2020"_s, u"hello 2020"_s},
        {u""_s, u""_s},
    };
    for (const Case &c : cases) EXPECT_EQ(hyphenateSyllables(c.input), c.output) << c.input.toStdString();
}

// Only a standalone number token becomes words plus a trailing space: a decimal comma or point
// reads as целых/десятых and a leading minus as минус. Tokens mixed with letters or hyphens, dates
// and a 40-digit run stay as digits. A later number in the same text is still converted when an
// earlier long fraction is not.
TEST(NumbersToWords, WritesNumberTokensInWords) {
    const Case cases[] = {
        {u"У меня 5 яблок"_s, u"У меня пять  яблок"_s},
        {u"3,5 кг"_s, u"три целых пять десятых  кг"_s},
        {u"-5"_s, u"минус пять "_s},
        // Punctuation after a number stays right after its last word.
        {u"Мне 25."_s, u"Мне двадцать пять."_s},
        {u"Их 3,5, а не 2."_s, u"Их три целых пять десятых, а не два."_s},
        {u"Было -5.,"_s, u"Было минус пять.,"_s},
        {u"5-й этаж"_s, u"5-й этаж"_s},
        {u"1000\r\n0.1"_s, u"одна тысяча \r\nноль целых одна десятая "_s},
        // Words that merely contain digits stay as they are.
        {u"5-й 1990-х A4 12.05.2020 --5 .5 5-"_s, u"5-й 1990-х A4 12.05.2020 --5 .5 5-"_s},
        {u"слова без чисел"_s, u"слова без чисел"_s},
        {QString(40, u'1'), QString(40, u'1')},
        {QString(40, u'1') + u"."_s, QString(40, u'1') + u"."_s},
        {u"0,"_s + QString(36, u'5') + u" и 7"_s, u"0,"_s + QString(36, u'5') + u" и семь "_s},
        {u""_s, u""_s},
    };
    for (const Case &c : cases) EXPECT_EQ(numbersToWords(c.input), c.output) << c.input.toStdString();
}

// Groups of exactly three digits, each after one ordinary, no-break, narrow no-break or thin
// space, join the group before them into one number. A group of another length, a double space or
// letters glued to the group break the chain, and the parts are read separately; "1  000" gives
// один and ноль.
TEST(NumbersToWords, DigitsGroupedByThreesAreOneNumber) {
    const Case cases[] = {
        {u"1 000 000"_s, u"один миллион "_s},
        {u"1\u00A0000\u00A0000 рублей"_s, u"один миллион  рублей"_s},
        {u"12\u202F345"_s, u"двенадцать тысяч триста сорок пять "_s},
        {u"12\u2009345"_s, u"двенадцать тысяч триста сорок пять "_s},
        {u"из 5 300 участников"_s, u"из пять тысяч триста  участников"_s},
        {u"-1 000"_s, u"минус одна тысяча "_s},
        {u"Итого 1 000."_s, u"Итого одна тысяча."_s},
        {u"1 000,5"_s, u"одна тысяча целых пять десятых "_s},
        // Not grouped by threes: separate numbers, as before.
        {u"1 2 3"_s, u"один  два  три "_s},
        {u"10 0000"_s, u"десять  ноль "_s},
        {u"1234 567"_s, u"одна тысяча двести тридцать четыре  пятьсот шестьдесят семь "_s},
        {u"1  000"_s, u"один   ноль "_s},
        {u"1 000р"_s, u"один  000р"_s},
    };
    for (const Case &c : cases) EXPECT_EQ(numbersToWords(c.input), c.output) << c.input.toStdString();
}

// Each of the eight moods must hold eleven non-blank phrases. The fixed indices pin the order of
// the table, trailing spaces included, because the window inserts a phrase exactly as stored.
TEST(Exclamations, HoldElevenPhrasesPerMood) {
    const Mood moods[] = {Mood::Compliment, Mood::Gratitude, Mood::Hope,       Mood::Surprise,
                          Mood::Annoyance,  Mood::Fear,      Mood::Discontent, Mood::Curse};
    for (Mood mood : moods) {
        const QStringList &phrases = exclamations(mood);
        ASSERT_EQ(phrases.size(), 11);
        for (const QString &p : phrases) EXPECT_FALSE(p.trimmed().isEmpty());
    }
    EXPECT_EQ(exclamations(Mood::Compliment)[0], u"Вы как всегда правы. "_s);
    EXPECT_EQ(exclamations(Mood::Compliment)[8], u"Вам говорили, что Вы невероятно сексуальны? "_s);
    EXPECT_EQ(exclamations(Mood::Gratitude)[3], u"От лица командования и от себя лично объявляю вам благодарность! "_s);
    EXPECT_EQ(exclamations(Mood::Gratitude)[7], u"Я этого никогда не забуду!  "_s);
    EXPECT_EQ(exclamations(Mood::Gratitude)[10], u"Огромное вам спасибо!"_s);
    EXPECT_EQ(exclamations(Mood::Hope)[7], u"Пусть это не случится.  "_s);
    EXPECT_EQ(exclamations(Mood::Hope)[10], u"Вероятность этого была небольшой, но всё же она была. "_s);
    EXPECT_EQ(exclamations(Mood::Surprise)[10], u"И вы здесь? "_s);
    EXPECT_EQ(exclamations(Mood::Annoyance)[5], u"Ё-моё! "_s);
    EXPECT_EQ(exclamations(Mood::Fear)[10], u"Где-то внутри почувствовал холод. "_s);
    EXPECT_EQ(exclamations(Mood::Discontent)[6], u"Приехали... "_s);
    EXPECT_EQ(exclamations(Mood::Discontent)[10], u"Вот тебе бабушка и Юрьев день! "_s);
    EXPECT_EQ(exclamations(Mood::Curse)[0], u"Тысяча чертей! "_s);
    EXPECT_EQ(exclamations(Mood::Curse)[10], u"Я тебя прибью! "_s);
    // One particular word must not appear anywhere in the joined Curse phrases, not only as a
    // whole phrase.
    EXPECT_FALSE(exclamations(Mood::Curse).join(QString()).contains(u"Пидарас"_s));
}

// With 2000 clock-seeded draws over eleven phrases, missing any one phrase by chance is
// vanishingly unlikely. A set smaller than 11 therefore means some index cannot be drawn.
TEST(Exclamations, RealDrawsReachEveryPhrase) {
    const std::unique_ptr<RandomSource> random = makeClockSeededRandom();
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(randomExclamation(Mood::Gratitude, *random));
    EXPECT_EQ(seen.size(), 11);
}

// Each ScriptedRandom expects exactly one draw with bound 11 and answers r, so phrase r must come
// back and the draw maps straight to the index.
TEST(Exclamations, DrawOnePhraseOutOfEleven) {
    for (int r = 0; r < 11; ++r) {
        ScriptedRandom random({{11, r}});
        EXPECT_EQ(randomExclamation(Mood::Fear, random), exclamations(Mood::Fear)[r]);
    }
}

}  // namespace
