/*
 * Spells numeric tokens as Russian words, each word followed by a space. read strips an optional
 * leading minus and splits the rest at the first point or, failing that, the first comma.
 * convertPart reads each part in triads of three digits counted from the right: scale triads from
 * the top down, then thousands, then units. The units triad picks its ending by UnitsForm, and a
 * decimal part adds a denominator word chosen by its number of places.
 */
#include "speech_stylizer/engine/number_words.h"

#include <QStringList>

#include <iterator>

namespace tovarle {
namespace {

// How the units triad reads its last digit.
enum class UnitsForm {
    Masculine,  // a whole number: "один ", "два "
    Whole,      // the whole part before a fraction: "одна целая ", "две целых "
    Feminine,   // the numerator of a fraction: "одна ", "две "
};

// Indexed by digit value; the empty entries let a zero digit add nothing, and a tens digit of 1 is
// left to kTeens.
constexpr const char16_t *kHundreds[] = {u"",         u"сто ",      u"двести ",   u"триста ",
                                         u"четыреста ", u"пятьсот ",  u"шестьсот ", u"семьсот ",
                                         u"восемьсот ", u"девятьсот "};
constexpr const char16_t *kTens[] = {u"",          u"",           u"двадцать ",   u"тридцать ",  u"сорок ",
                                     u"пятьдесят ", u"шестьдесят ", u"семьдесят ", u"восемьдесят ", u"девяносто "};
// Indexed by the last digit of a number from 10 to 19.
constexpr const char16_t *kTeens[] = {u"десять ",       u"одиннадцать ", u"двенадцать ",   u"тринадцать ",
                                      u"четырнадцать ", u"пятнадцать ",  u"шестнадцать ",  u"семнадцать ",
                                      u"восемнадцать ", u"девятнадцать "};
constexpr const char16_t *kUnits[] = {u"ноль ", u"один ", u"два ",   u"три ",    u"четыре ",
                                      u"пять ", u"шесть ", u"семь ", u"восемь ", u"девять "};
// Index 0 is the plural used when the thousands triad ends in 0 after hundreds or tens, as in
// "двести тысяч ".
constexpr const char16_t *kThousands[] = {u"тысяч ",        u"одна тысяча ",  u"две тысячи ", u"три тысячи ",
                                          u"четыре тысячи ", u"пять тысяч ",  u"шесть тысяч ", u"семь тысяч ",
                                          u"восемь тысяч ",  u"девять тысяч "};
// Scale words of triads 2 to 12.
constexpr const char16_t *kScales[] = {u"миллион",     u"миллиард",   u"триллион",  u"квадриллион",
                                       u"квинтиллион", u"секстиллион", u"септиллион", u"октиллион",
                                       u"нониллион",   u"дециллион",  u"ундециллион"};
// Denominators by the number of decimal places, 1 to 35.
constexpr const char16_t *kDenominators[] = {
    u"десятых ",          u"сотых ",               u"тысячных ",           u"десятитысячных ",
    u"стотысячных ",      u"миллионных ",          u"десятимиллионных ",   u"стомиллионных ",
    u"миллиардных ",      u"десятимиллиардных ",   u"стомиллиардных ",     u"триллионных ",
    u"десятитриллионных ", u"стотриллионных ",     u"квадриллионных ",     u"десятиквадриллионных ",
    u"стоквадриллионных ", u"квинтиллионных ",     u"десятиквинтиллионных ", u"стоквинтиллионных ",
    u"секстиллионных ",   u"десятисекстиллионных ", u"стосекстиллионных ", u"септиллионных ",
    u"десятисептиллионных ", u"стосептиллионных ", u"октиллионных ",       u"десятиоктиллионных ",
    u"стооктиллионных ",  u"нониллионных ",        u"десятинониллионных ", u"стонониллионных ",
    u"дециллионных ",     u"десятидециллионных ",  u"стодециллионных "};

// An integer part of 40 characters or more stays as typed; 39 digits fill 13 triads, the top one
// taking the last scale word.
constexpr qsizetype kTooLong = 40;
// The longest decimal part with a denominator word; a longer one could be
// read only as a different number, so such a token stays as typed.
constexpr qsizetype kMostPlaces = qsizetype(std::size(kDenominators));

QString word(const char16_t *text) { return QString::fromUtf16(text); }

// The digit value of c, or -1 for any other character.
int digitAt(const QString &s, qsizetype i) {
    const char16_t c = s[i].unicode();
    return c >= u'0' && c <= u'9' ? c - u'0' : -1;
}

// The teen of the last two characters ("10" to "19"), or -1.
int teenOf(const QString &triad) {
    // "215" gives 5 and "25" gives -1; a one-character triad is never a teen.
    const qsizetype n = triad.size();
    if (n < 2 || triad[n - 2] != u'1') return -1;
    return digitAt(triad, n - 1);
}

// Hundreds and tens of a triad, which every kind of triad reads alike.
QString hundredsAndTens(const QString &triad) {
    QString out;
    const qsizetype n = triad.size();
    // Only a full triad has a hundreds digit; a shorter leftmost triad starts at its tens or
    // units.
    if (n == 3) {
        const int h = digitAt(triad, 0);
        if (h > 0) out += word(kHundreds[h]);
    }
    if (n >= 2 && teenOf(triad) < 0) {
        const int t = digitAt(triad, n - 2);
        if (t > 1) out += word(kTens[t]);
    }
    return out;
}

QString convertUnitsTriad(const QString &triad, UnitsForm form, bool partHasWords) {
    QString out = hundredsAndTens(triad);
    const bool whole = form == UnitsForm::Whole;
    const int teen = teenOf(triad);
    // A teen ends the triad: "12.5" starts "двенадцать целых ".
    if (teen >= 0) {
        out += word(kTeens[teen]);
        if (whole) out += QStringLiteral(u"целых ");
        return out;
    }
    if (triad.isEmpty()) return out;
    const int u = digitAt(triad, triad.size() - 1);
    if (u < 0) return out;
    if (u == 0) {
        // Zero is spoken only when the part is otherwise silent: "0" gives "ноль ", but "1000"
        // gives "одна тысяча " with no zero word.
        const bool silent = partHasWords || !out.isEmpty();
        if (whole) out += silent ? QStringLiteral(u"целых ") : QStringLiteral(u"ноль целых ");
        else if (!silent) out += word(kUnits[0]);
        return out;
    }
    // "1.5" starts "одна целая " and "2.5" starts "две целых ", while a fraction's numerator takes
    // the feminine "одна" and "две".
    if (whole) {
        if (u == 1) out += QStringLiteral(u"одна целая ");
        else if (u == 2) out += QStringLiteral(u"две целых ");
        else out += word(kUnits[u]) + QStringLiteral(u"целых ");
    } else if (form == UnitsForm::Feminine && u == 1) {
        out += QStringLiteral(u"одна ");
    } else if (form == UnitsForm::Feminine && u == 2) {
        out += QStringLiteral(u"две ");
    } else {
        out += word(kUnits[u]);
    }
    return out;
}

// An integer part or a decimal part, read triad by triad.
QString convertPart(const QString &digits, UnitsForm form) {
    QString out;
    // Triad k exists only with more than 3k digits; 7 digits reach k = 2, and kScales[k - 2] maps
    // k from 2 to 12 onto its 11 words.
    for (int k = 12; k >= 2; --k)
        if (digits.size() >= 3 * k + 1)
            out += NumberWords::scaleTriadInWords(NumberWords::digitTriad(digits, k), word(kScales[k - 2]));
    if (digits.size() >= 4) out += NumberWords::thousandsInWords(NumberWords::digitTriad(digits, 1));
    // partHasWords tells the units triad that higher triads were spoken, so a trailing zero stays
    // silent.
    out += convertUnitsTriad(NumberWords::digitTriad(digits, 0), form, !out.isEmpty());
    return out;
}

// A numerator ending in 1 (not 11) takes the singular: "одна десятая".
QString denominator(const QString &decimals) {
    const qsizetype places = decimals.size();
    if (places < 1 || places > qsizetype(std::size(kDenominators))) return QString();
    QString out = word(kDenominators[places - 1]);
    // Decimals "21" give "сотая ", since 21 is no teen, while "11" keeps "сотых "; the final "ых "
    // becomes "ая ".
    const bool singular = decimals.endsWith(u'1') && teenOf(decimals.right(2)) < 0;
    if (singular) out.replace(out.size() - 3, 3, QStringLiteral(u"ая "));
    return out;
}

}  // namespace

QString NumberWords::digitTriad(const QString &digits, int k) {
    // Triad k holds the three digits that end 3k places from the right and is shorter at the left
    // end: for "12345", triad 0 is "345", triad 1 is "12" and triad 2 is empty.
    const qsizetype n = digits.size() - 3 * qsizetype(k);
    QString out;
    for (qsizetype pos = n - 2; pos <= n; ++pos)
        if (pos >= 1) out += digits[pos - 1];
    return out;
}

QString NumberWords::unitsTriadInWords(const QString &triad, bool withWhole, bool partHasWords) {
    return convertUnitsTriad(triad, withWhole ? UnitsForm::Whole : UnitsForm::Masculine, partHasWords);
}

QString NumberWords::thousandsInWords(const QString &triad) {
    QString out = hundredsAndTens(triad);
    const int teen = teenOf(triad);
    if (teen >= 0) return out + word(kTeens[teen]) + QStringLiteral(u"тысяч ");
    if (triad.isEmpty()) return out;
    const int u = digitAt(triad, triad.size() - 1);
    // A zero units digit adds "тысяч " only after hundreds or tens, so the all-zero thousands
    // triad of "1000000" says nothing.
    if (u > 0 || (u == 0 && !out.isEmpty())) out += word(kThousands[u]);
    return out;
}

QString NumberWords::scaleTriadInWords(const QString &triad, const QString &scaleWord) {
    QString out = hundredsAndTens(triad);
    const int teen = teenOf(triad);
    if (teen >= 0) return out + word(kTeens[teen]) + scaleWord + QStringLiteral(u"ов ");
    if (triad.isEmpty()) return out;
    const int u = digitAt(triad, triad.size() - 1);
    // The ending follows the last digit: 1 takes none, 2 to 4 take "а", 5 to 9 and teens take
    // "ов"; an all-zero triad adds nothing.
    if (u == 1) out += word(kUnits[1]) + scaleWord + u' ';
    else if (u >= 2 && u <= 4) out += word(kUnits[u]) + scaleWord + QStringLiteral(u"а ");
    else if (u >= 5) out += word(kUnits[u]) + scaleWord + QStringLiteral(u"ов ");
    else if (u == 0 && !out.isEmpty()) out += scaleWord + QStringLiteral(u"ов ");
    return out;
}

QString NumberWords::read(const QString &token) const {
    QString body = token;
    const bool negative = body.startsWith(u'-');
    if (negative) body.remove(0, 1);
    // A point wins over a comma; with neither, the whole body is the integer part.
    qsizetype point = body.indexOf(u'.');
    if (point < 0) point = body.indexOf(u',');
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimals = point < 0 ? QString() : body.mid(point + 1);
    // On either limit the original token comes back, minus sign included, before any words are
    // made.
    if (integerPart.size() >= kTooLong || decimals.size() > kMostPlaces) return token;

    // A decimal part switches the integer part to the Whole form; "1." has an empty decimal part
    // and reads as "один ".
    QString out = convertPart(integerPart, decimals.isEmpty() ? UnitsForm::Masculine : UnitsForm::Whole);
    if (!decimals.isEmpty()) {
        const QString numerator = convertPart(decimals, UnitsForm::Feminine);
        out += numerator;
        // A denominator follows only a numerator that has words: "1.0" gives "одна целая ноль
        // десятых ".
        if (!numerator.isEmpty()) out += denominator(decimals);
    }
    // A minus is spoken only in front of words, so "-" alone gives an empty string.
    if (negative && !out.isEmpty()) out.prepend(QStringLiteral(u"минус "));
    return out;
}

}  // namespace tovarle
