#pragma once
#include "common/random_source.h"

#include <QString>

// The twelve speech rules: each rewrites a text as it would sound from a
// speaker with a speech defect or an accent. The text may hold several lines;
// separators (blanks, punctuation, line breaks) are never changed.
namespace tovarle {

// Fixed chains of replacements over the whole text, each step working on the
// result of the step before: the European rule turns "Шёл щенок весь день"
// into "Сёл фэнок вэс дэн". None of them touches ё or Ё.
QString burrSpeech(const QString &text);       // drops р and Р
QString lispSpeech(const QString &text);       // с з ц become ш ж ч
QString childSpeech(const QString &text);      // р→л, ш щ→с, ж→з, ча→ся
QString asianAccent(const QString &text);      // е→э, drops ь ъ
QString africanAccent(const QString &text);    // the same as asianAccent
QString caucasianAccent(const QString &text);  // the same as asianAccent
QString americanAccent(const QString &text);   // е→э, drops ь Ь ъ (not Ъ), ы→и
QString europeanAccent(const QString &text);   // е→э, drops signs, ш→с, щ→ф

// Word by word, keeping each rewritten word's case pattern: "Окно открыть"
// gives "Акно аткрыть", "Он учится" "Ан учитса", "ОНО" "АНО". A word the
// rule does not rewrite comes back exactly as typed ("мОСКВА", "Ёлка").
QString russianAccent(const QString &text);
// "Учиться" gives "Учица".
QString ukrainianAccent(const QString &text);

// Stutterer: a word of three or more syllables repeats its first syllable two
// or three times four times out of five ("молоко" → "мо-мо-локо"); shorter
// words never change. A syllable that already ends with a hyphen gets no
// second one ("кто-нибудь" → "кто-кто-нибудь").
QString stutteredSpeech(const QString &text, common::RandomSource &random);

// Drunk: consonants and signs drop out at random (ь ъ survive 10 %, р ц ч щ
// ж х й 50 %, б в г д з м н 80 %, к л п с т ф ш 95 %); every other character,
// vowels and ё included, always stays.
QString drunkSpeech(const QString &text, common::RandomSource &random);

}  // namespace tovarle
