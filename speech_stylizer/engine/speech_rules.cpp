/*
 * Rewrites text by the speech rules. The fixed rules run applyChain, whose search-and-replace
 * steps each cover the whole text in list order, so a later step sees what earlier ones produced.
 * The Russian and Ukrainian accents go through rewriteWords. The stutterer and drunk rule rebuild
 * the text from splitToWords output, putting separators[i] before words[i] and separators[n] last.
 * They draw from the random source only for words or characters that can change.
 */
#include "speech_stylizer/engine/speech_rules.h"

#include "common/strings.h"
#include "platform/text_case.h"
#include "speech_stylizer/engine/text_split.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace tovarle {
namespace {

using Step = std::pair<const char16_t *, const char16_t *>;

QString applyChain(QString text, std::initializer_list<Step> steps) {
    for (const auto &[search, replacement] : steps)
        text = common::replaceAll(QString::fromUtf16(search), QString::fromUtf16(replacement), text);
    return text;
}

// Rewrites every word of text through rewrite, which sees the word in lower
// case. A rewritten word gets its original case pattern back; a word that
// rewrite leaves as it was is kept exactly as typed.
QString rewriteWords(const QString &text, const std::function<QString(const QString &)> &rewrite) {
    QStringList words, separators;
    // Mode 0 splits on every delimiter; n words always come with n + 1 separators, separators[0]
    // being the possibly empty text before the first word.
    const int n = splitToWords(text, words, separators, 0);
    QString out;
    for (int i = 0; i < n; ++i) {
        out += separators[i];
        const QString &word = words[i];
        const QString lowered = platform::lower(word);
        const QString rewritten = rewrite(lowered);
        // Comparing with the lowered form keeps an untouched word such as "мОСКВА" exactly as
        // typed, while a changed word takes the typed word's case pattern.
        out += rewritten == lowered ? word : withCasePattern(rewritten, casePattern(word));
    }
    out += separators[n];
    return out;
}

// The group bound of the drunk rule for one lower-case character: it
// survives when a draw out of 100 is at most this; -1 means no draw.
int survivalBound(QChar lowered) {
    static const QString signs = QStringLiteral(u"ьъ");
    static const QString weak = QStringLiteral(u"рцчщжхй");
    static const QString voiced = QStringLiteral(u"бвгдзмн");
    static const QString voiceless = QStringLiteral(u"клпстфш");
    // A draw of 0 to 99 at most 9 keeps ь or ъ, 10 draws of 100; bound 49 keeps 50 of 100, 79
    // keeps 80, 94 keeps 95.
    if (signs.contains(lowered)) return 9;
    if (weak.contains(lowered)) return 49;
    if (voiced.contains(lowered)) return 79;
    if (voiceless.contains(lowered)) return 94;
    // Vowels, ё, Latin letters, digits and every other unlisted character take no draw, so they
    // never consume values from the random source.
    return -1;
}

}  // namespace

QString burrSpeech(const QString &text) { return applyChain(text, {{u"р", u""}, {u"Р", u""}}); }

QString lispSpeech(const QString &text) {
    return applyChain(text, {{u"с", u"ш"}, {u"С", u"Ш"}, {u"з", u"ж"}, {u"З", u"Ж"}, {u"ц", u"ч"}, {u"Ц", u"Ч"}});
}

QString childSpeech(const QString &text) {
    return applyChain(text, {{u"р", u"л"},
                             {u"Р", u"Л"},
                             {u"ш", u"с"},
                             {u"Ш", u"С"},
                             {u"Щ", u"С"},
                             {u"щ", u"с"},
                             {u"Ж", u"З"},
                             {u"ж", u"з"},
                             {u"ча", u"ся"},
                             {u"Ча", u"Ся"},
                             {u"ЧА", u"СЯ"}});
}

QString asianAccent(const QString &text) {
    return applyChain(text, {{u"е", u"э"}, {u"Е", u"Э"}, {u"ь", u""}, {u"Ь", u""}, {u"ъ", u""}, {u"Ъ", u""}});
}

QString africanAccent(const QString &text) { return asianAccent(text); }

QString caucasianAccent(const QString &text) { return asianAccent(text); }

QString americanAccent(const QString &text) {
    return applyChain(text,
                      {{u"е", u"э"}, {u"Е", u"Э"}, {u"ь", u""}, {u"Ь", u""}, {u"ъ", u""}, {u"Ы", u"И"}, {u"ы", u"и"}});
}

QString europeanAccent(const QString &text) {
    return applyChain(text, {{u"е", u"э"},
                             {u"Е", u"Э"},
                             {u"ь", u""},
                             {u"Ь", u""},
                             {u"ъ", u""},
                             {u"Ъ", u""},
                             {u"ш", u"с"},
                             {u"Ш", u"С"},
                             {u"щ", u"ф"},
                             {u"Щ", u"Ф"}});
}

QString russianAccent(const QString &text) {
    return rewriteWords(text, [](const QString &word) {
        QString w = word;
        // The word arrives in lower case, so only a leading о is tested: "открыть" becomes
        // "аткрыть", while an о inside the word stays.
        if (w.startsWith(u'о')) w[0] = u'а';
        return applyChain(w, {{u"ться", u"тьса"}, {u"тся", u"тса"}});
    });
}

QString ukrainianAccent(const QString &text) {
    return rewriteWords(text, [](const QString &word) { return applyChain(word, {{u"ться", u"ца"}, {u"тся", u"ца"}}); });
}

QString stutteredSpeech(const QString &text, common::RandomSource &random) {
    QStringList words, separators;
    const int n = splitToWords(text, words, separators, 0);
    QString out;
    for (int i = 0; i < n; ++i) {
        out += separators[i];
        QStringList syllables;
        // The syllable count is checked first, so a word of one or two syllables is copied without
        // a draw; otherwise a draw above 79, 20 of 100, keeps it.
        if (splitToSyllables(words[i], syllables) < 3 || random.below(100) > 79) {
            out += words[i];
            continue;
        }
        // Two or three copies of the first syllable; this draw follows the first one, which fixes
        // the order of values a scripted source must supply.
        const int repeats = random.below(2) + 2;
        QStringList pieces;
        for (int k = 0; k < repeats; ++k) pieces.append(syllables[0]);
        // The other syllables are glued back without hyphens: "молоко" with two repeats gives the
        // pieces "мо", "мо", "локо", joined as "мо-мо-локо".
        pieces.append(syllables.mid(1).join(QString()));
        out += joinSyllables(pieces);
    }
    out += separators[n];
    return out;
}

QString drunkSpeech(const QString &text, common::RandomSource &random) {
    QStringList words, separators;
    const int n = splitToWords(text, words, separators, 0);
    QString out;
    for (int i = 0; i < n; ++i) {
        out += separators[i];
        for (QChar c : std::as_const(words[i])) {
            // The lower-case form picks the bound, so capital consonants drop at the same rates; a
            // character stays when it has no bound or its draw is at most the bound.
            const int bound = survivalBound(c.toLower());
            if (bound < 0 || random.below(100) <= bound) out += c;
        }
    }
    out += separators[n];
    return out;
}

}  // namespace tovarle
