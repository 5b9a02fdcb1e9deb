/*
 * Splits text into words and syllables and carries a word's case shape. splitToWords cuts text
 * into words and the separators around them. splitToSyllables runs the vowel-distance splitter on
 * each word, and joinSyllables hyphenates the pieces back together. casePattern turns a word's
 * case shape into a code, and withCasePattern imposes that code on another word; the letter tests
 * cover basic Latin and Russian Cyrillic only.
 */
#include "speech_stylizer/engine/text_split.h"

#include "common/strings.h"
#include "platform/text_case.h"

#include <vector>

namespace tovarle {
namespace {

bool isUpperLetter(char16_t c) {
    // А to Я is one contiguous Unicode range that leaves out Ё, hence its own test.
    return (c >= u'A' && c <= u'Z') || (c >= u'А' && c <= u'Я') || c == u'Ё';
}

bool isLowerLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'а' && c <= u'я') || c == u'ё';
}

bool isVowel(QChar c) {
    static constexpr char16_t kVowels[] = u"аяоёеэуюиыАЯОЁЕЭУЮИЫ";
    for (char16_t v : kVowels)
        if (v != 0 && v == c.unicode()) return true;
    return false;
}

bool isSign(QChar c) {
    const char16_t u = c.unicode();
    return u == u'ь' || u == u'Ь' || u == u'ъ' || u == u'Ъ';
}

// The syllables of one word (no delimiters inside), appended to out.
void splitWord(const QString &word, QStringList &out) {
    std::vector<qsizetype> vowels;  // 1-based positions, rising
    for (qsizetype i = 0; i < word.size(); ++i)
        if (isVowel(word[i])) vowels.push_back(i + 1);
    // Fewer than two vowels means one syllable: "кот" or "в" comes back whole.
    if (vowels.size() < 2) {
        out.append(word);
        return;
    }
    // 1-based character access; positions past the word are no signs.
    auto signAt = [&word](qsizetype pos) { return pos >= 1 && pos <= word.size() && isSign(word[pos - 1]); };
    qsizetype start = 1;
    for (size_t i = 0; i + 1 < vowels.size(); ++i) {
        const qsizetype d = vowels[i];
        const qsizetype gap = vowels[i + 1] - d;
        qsizetype end;
        // gap - 1 characters lie between two vowels, and end is the 1-based last position of the
        // current syllable. With none or one between, the break follows the vowel: "молоко" gives
        // "мо". With two, one goes left unless the second is a sign: "кошка" gives "кош", "семья"
        // gives "семь".
        switch (gap) {
        case 1:
        case 2:
            end = d;
            break;
        case 3:
            end = signAt(d + 2) ? d + 2 : d + 1;
            break;
        case 4:
            end = signAt(d + 3) ? d + 3 : d + 2;
            break;
        case 5:
            end = signAt(d + 4) ? d + 4 : signAt(d + 3) ? d + 3 : d + 2;
            break;
        case 6:
            end = signAt(d + 5) ? d + 5 : signAt(d + 4) ? d + 4 : d + 3;
            break;
        default:
            end = d + 3;
            break;
        }
        out.append(word.mid(start - 1, end - start + 1));
        start = end + 1;
    }
    out.append(word.mid(start - 1));
}

}  // namespace

int casePattern(const QString &word) {
    if (word.isEmpty()) return kEmptyWord;
    const char16_t first = word[0].unicode();
    int code;
    if (isUpperLetter(first))
        code = kUpperCase;
    else if (isLowerLetter(first))
        code = kLowerCase;
    else
        return kNoLetterFirst;
    for (qsizetype i = 1; i < word.size(); ++i) {
        const char16_t c = word[i].unicode();
        // Only the first letter and the first letter of the other case matter: "мОСКВА" gives
        // kLowerThenUpper, "ЁлКА" gives kCapitalised; non-letters are ignored.
        if (isUpperLetter(c) && code == kLowerCase) code = kLowerThenUpper;
        if (isLowerLetter(c) && code == kUpperCase) code = kCapitalised;
    }
    return code;
}

QString withCasePattern(const QString &word, int code) {
    if (word.isEmpty()) return word;
    const QStringView first = QStringView(word).left(1);
    const QStringView rest = QStringView(word).mid(1);
    QString head = first.toString();
    // kLowerThenUpper lowers only the first character and leaves the rest as given, and kEmptyWord
    // and kNoLetterFirst change nothing; with kCapitalised from "Окно", "акно" becomes "Акно".
    if (code == kLowerCase || code == kLowerThenUpper) head = platform::lower(first);
    if (code == kUpperCase || code == kCapitalised) head = platform::upper(first);
    QString tail = rest.toString();
    if (code == kLowerCase || code == kCapitalised) tail = platform::lower(rest);
    if (code == kUpperCase) tail = platform::upper(rest);
    return head + tail;
}

bool isDelimiter(const QString &s) { return common::isDelimiter(s); }

bool isDelimiter(QChar c) { return common::isDelimiter(c); }

bool isNumberDelimiter(QChar c) { return c != u',' && c != u'.' && common::isDelimiter(c); }

bool isNumberDelimiter(const QString &s) {
    if (s.isEmpty() || s[0] == u',' || s[0] == u'.') return false;
    return common::isDelimiter(s);
}

int splitToWords(const QString &text, QStringList &words, QStringList &separators, int mode) {
    words.clear();
    separators.clear();
    const bool forNumbers = mode == 1;
    QString word;
    QString separator;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (forNumbers ? isNumberDelimiter(c) : isDelimiter(c)) {
            if (!word.isEmpty()) {
                words.append(word);
                word.clear();
            }
            separator += c;
        } else {
            // A text that starts with a word gets an empty leading separator, so separators[i]
            // always precedes words[i] and n words come with n + 1 separators: " a b" gives " ", "
            // ", "".
            if (i == 0) separators.append(QString());
            word += c;
            if (!separator.isEmpty()) {
                separators.append(separator);
                separator.clear();
            }
        }
    }
    if (!word.isEmpty()) words.append(word);
    separators.append(separator);
    return int(words.size());
}

int splitToSyllables(const QString &text, QStringList &syllables) {
    syllables.clear();
    // The appended blank ends the last word so the loop flushes it like the others; all words'
    // syllables go into one list and the delimiters between them are lost.
    const QString padded = text + u' ';
    QString word;
    for (QChar c : padded) {
        if (!isDelimiter(c)) {
            word += c;
        } else if (!word.isEmpty()) {
            splitWord(word, syllables);
            word.clear();
        }
    }
    return int(syllables.size());
}

QString joinSyllables(const QStringList &syllables, qsizetype from) {
    QString out;
    for (qsizetype i = from; i < syllables.size(); ++i) {
        const QString &piece = syllables[i];
        // No hyphen is added next to one already there, so "кто-" followed by "нибудь" stays
        // "кто-нибудь"; pieces before from are skipped.
        if (i > from && !out.endsWith(u'-') && !piece.startsWith(u'-')) out += u'-';
        out += piece;
    }
    return out;
}

}  // namespace tovarle
