/*
 * Table-driven checks of NumberWords, which reads a digit token aloud as Russian words with a
 * trailing space, or returns it unchanged when a part is too long to name. ReadsNumbersAloud
 * covers whole numbers, the gender and case forms of thousands and larger scales, decimal
 * fractions written with a comma or a point, a leading minus and non-numeric tokens. The other
 * tests pin the length limits and the static helpers that cut a digit string into triads and voice
 * a units, thousands or larger-scale triad, so a failure points to one step.
 */
#include "speech_stylizer/engine/number_words.h"

#include "test_printers.h"

#include <gtest/gtest.h>

using namespace tovarle;
using namespace Qt::Literals::StringLiterals;

namespace {

TEST(NumberWords, ReadsNumbersAloud) {
    // Each case pairs an input token with its exact expected output, trailing space included; an
    // empty output means the token is silent.
    const struct {
        QString token;
        QString words;
    } cases[] = {
        {u"0"_s, u"ноль "_s},
        {u"7"_s, u"семь "_s},
        {u"15"_s, u"пятнадцать "_s},
        {u"21"_s, u"двадцать один "_s},
        {u"101"_s, u"сто один "_s},
        {u"110"_s, u"сто десять "_s},
        {u"000"_s, u"ноль "_s},
        {u"1000"_s, u"одна тысяча "_s},
        {u"1001"_s, u"одна тысяча один "_s},
        {u"2001"_s, u"две тысячи один "_s},
        {u"12345"_s, u"двенадцать тысяч триста сорок пять "_s},
        {u"21000"_s, u"двадцать одна тысяча "_s},
        {u"100000"_s, u"сто тысяч "_s},
        {u"1000000"_s, u"один миллион "_s},
        {u"1000001"_s, u"один миллион один "_s},
        {u"2500000"_s, u"два миллиона пятьсот тысяч "_s},
        {u"11000000"_s, u"одиннадцать миллионов "_s},
        {u"100000000"_s, u"сто миллионов "_s},
        {u"1001000"_s, u"один миллион одна тысяча "_s},
        {u"111111111"_s, u"сто одиннадцать миллионов сто одиннадцать тысяч сто одиннадцать "_s},
        {u"3000000000"_s, u"три миллиарда "_s},
        {u"1000000000000000"_s, u"один квадриллион "_s},
        {u"1"_s + QString(36, u'0'), u"один ундециллион "_s},
        {u"3,14"_s, u"три целых четырнадцать сотых "_s},
        {u"0.5"_s, u"ноль целых пять десятых "_s},
        {u"1.05"_s, u"одна целая пять сотых "_s},
        {u"10.25"_s, u"десять целых двадцать пять сотых "_s},
        {u"1000.5"_s, u"одна тысяча целых пять десятых "_s},
        {u"2.5"_s, u"две целых пять десятых "_s},
        {u"21.5"_s, u"двадцать одна целая пять десятых "_s},
        {u".5"_s, u"пять десятых "_s},
        {u"5."_s, u"пять "_s},
        // A numerator ending in 1 or 2 is feminine, one ending in 1 takes the
        // singular denominator.
        {u"0.1"_s, u"ноль целых одна десятая "_s},
        {u"0,21"_s, u"ноль целых двадцать одна сотая "_s},
        {u"0.2"_s, u"ноль целых две десятых "_s},
        {u"0.22"_s, u"ноль целых двадцать две сотых "_s},
        {u"0.11"_s, u"ноль целых одиннадцать сотых "_s},
        {u"0.12"_s, u"ноль целых двенадцать сотых "_s},
        {u"0.001"_s, u"ноль целых одна тысячная "_s},
        {u"0.1001"_s, u"ноль целых одна тысяча одна десятитысячная "_s},
        {u"0.000000005"_s, u"ноль целых пять миллиардных "_s},
        {u"0.000000001"_s, u"ноль целых одна миллиардная "_s},
        {u"0.0"_s, u"ноль целых ноль десятых "_s},
        {u"0."_s + QString(34, u'0') + u"7"_s, u"ноль целых семь стодециллионных "_s},
        {u"0."_s + QString(34, u'0') + u"1"_s, u"ноль целых одна стодециллионная "_s},
        // More places than any denominator names: the token stays as typed
        // rather than be read as another number.
        {u"0."_s + QString(35, u'0') + u"7"_s, u"0."_s + QString(35, u'0') + u"7"_s},
        {u"0."_s + QString(38, u'0') + u"7"_s, u"0."_s + QString(38, u'0') + u"7"_s},
        {u"1."_s + QString(35, u'0') + u"1"_s, u"1."_s + QString(35, u'0') + u"1"_s},
        // A leading minus is read; other non-digits are silent.
        {u"-5"_s, u"минус пять "_s},
        {u"-0,5"_s, u"минус ноль целых пять десятых "_s},
        {u"слово"_s, u""_s},
        {u"-"_s, u""_s},
        {u""_s, u""_s},
    };
    // read is called on one const object, so every case runs against the same reader.
    const NumberWords numberWords;
    // Streaming the token into the failure message shows which of the many cases broke.
    for (const auto &c : cases) EXPECT_EQ(numberWords.read(c.token), c.words) << c.token.toStdString();
}

// Forty characters in the integer or fractional part is past the largest scale, so the token comes
// back verbatim. Thirty-nine digits is the longest integer still read: thirteen triads, up to
// ундециллион.
TEST(NumberWords, KeepsTokensWithPartsOfFortyCharacters) {
    const NumberWords numberWords;
    const QString forty(40, u'7');
    const QString thirtyNine(39, u'9');
    EXPECT_EQ(numberWords.read(forty), forty);
    EXPECT_EQ(numberWords.read(u"1."_s + forty), u"1."_s + forty);
    EXPECT_EQ(numberWords.read(u"-"_s + forty), u"-"_s + forty);
    // Only the start and end are checked because the full reading of thirty-nine nines is long;
    // they confirm the top two scales and the last two triads.
    const QString words = numberWords.read(thirtyNine);
    EXPECT_TRUE(words.startsWith(u"девятьсот девяносто девять ундециллионов девятьсот девяносто девять дециллионов "_s))
        << words.toStdString();
    EXPECT_TRUE(words.endsWith(u"девятьсот девяносто девять тысяч девятьсот девяносто девять "_s));
    EXPECT_TRUE(numberWords.read(QString(39, u'1')).startsWith(u"сто одиннадцать ундециллионов сто одиннадцать дециллионов "_s));
}

// Index 0 is the rightmost three digits. For 12345, triad 1 is the leftover 12, and triad 2 lies
// past the start, so it is empty.
TEST(NumberWords, CutsTriadsFromTheRight) {
    EXPECT_EQ(NumberWords::digitTriad(u"12345"_s, 0), u"345"_s);
    EXPECT_EQ(NumberWords::digitTriad(u"12345"_s, 1), u"12"_s);
    EXPECT_EQ(NumberWords::digitTriad(u"12345"_s, 2), u""_s);
    EXPECT_EQ(NumberWords::digitTriad(u"7"_s, 0), u"7"_s);
    EXPECT_EQ(NumberWords::digitTriad(u""_s, 0), u""_s);
    EXPECT_EQ(NumberWords::digitTriad(u"1234567"_s, 2), u"1"_s);
}

// The bool argument appends the целых that comes before a fraction and makes one and two feminine,
// so 341 reads as триста сорок одна целая. The optional third argument lets an all-zero triad
// vanish, which leaves only целых when the fraction flag is set.
TEST(NumberWords, ConvertsEachKindOfTriad) {
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"0"_s, false), u"ноль "_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"0"_s, true), u"ноль целых "_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"000"_s, false, true), u""_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"000"_s, true, true), u"целых "_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"10"_s, true), u"десять целых "_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"001"_s, false), u"один "_s);
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"341"_s, true), u"триста сорок одна целая "_s);
    // A triad holding a non-digit yields nothing.
    EXPECT_EQ(NumberWords::unitsTriadInWords(u"x"_s, false), u""_s);

    // Thousands use feminine one and two, and the last digits choose тысячи or тысяч: 2 and 54
    // take тысячи, while 5 and 100 take тысяч. Leading zeros are ignored and 000 is silent.
    EXPECT_EQ(NumberWords::thousandsInWords(u"000"_s), u""_s);
    EXPECT_EQ(NumberWords::thousandsInWords(u"100"_s), u"сто тысяч "_s);
    EXPECT_EQ(NumberWords::thousandsInWords(u"012"_s), u"двенадцать тысяч "_s);
    EXPECT_EQ(NumberWords::thousandsInWords(u"2"_s), u"две тысячи "_s);
    EXPECT_EQ(NumberWords::thousandsInWords(u"54"_s), u"пятьдесят четыре тысячи "_s);
    EXPECT_EQ(NumberWords::thousandsInWords(u"5"_s), u"пять тысяч "_s);

    // Larger scales take the base word and add а or ов by the same count rule, so 3 gives
    // миллиарда and 12 or 25 give the ов form.
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"000"_s, u"миллион"_s), u""_s);
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"1"_s, u"миллион"_s), u"один миллион "_s);
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"3"_s, u"миллиард"_s), u"три миллиарда "_s);
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"100"_s, u"миллион"_s), u"сто миллионов "_s);
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"12"_s, u"миллион"_s), u"двенадцать миллионов "_s);
    EXPECT_EQ(NumberWords::scaleTriadInWords(u"25"_s, u"триллион"_s), u"двадцать пять триллионов "_s);
}

}  // namespace
