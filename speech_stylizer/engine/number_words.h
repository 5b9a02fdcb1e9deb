#pragma once
#include <QString>

namespace tovarle {

// Reads one number token aloud in Russian words, each word followed by one
// blank: "21000" gives "двадцать одна тысяча ", "3,14" gives "три целых
// четырнадцать сотых ", "0.1" gives "ноль целых одна десятая ", "-5" gives
// "минус пять ". The integer part is read by triads with their scale words
// (тысяча, миллион ... дециллион); the decimal part after the first full stop
// (or, without one, the first comma) is read as a feminine numerator with the
// denominator of its length, its leading zeros counting as places ("05" is
// "пять сотых "). Non-digits are silent, so a token without digits gives "".
// A token whose integer part has 40 or more characters, or whose decimal part
// has more than 35 places (the longest with a denominator word), comes back
// unchanged.
class NumberWords {
public:
    QString read(const QString &token) const;

    // Triad k of digits counted from the right: "12345" has triad 0 "345" and
    // triad 1 "12"; "" once the string has no characters there.
    static QString digitTriad(const QString &digits, int k);

    // The units triad in masculine words, or with withWhole as the whole part
    // before a fraction ("одна целая ", "пять целых "). A 0 in the last place
    // is read ("ноль ", "ноль целых ") only when partHasWords is false and the
    // triad itself has no other words.
    static QString unitsTriadInWords(const QString &triad, bool withWhole, bool partHasWords = false);

    // The thousands triad with the feminine forms: "одна тысяча ", "две тысячи
    // ", "пять тысяч ", "двенадцать тысяч ".
    static QString thousandsInWords(const QString &triad);

    // A triad of millions or higher with its scale word: "один миллион ",
    // "два миллиона ", "двенадцать миллионов ", "" for "000".
    static QString scaleTriadInWords(const QString &triad, const QString &scaleWord);
};

}  // namespace tovarle
