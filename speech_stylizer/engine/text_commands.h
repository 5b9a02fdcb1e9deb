#pragma once
#include "common/random_source.h"

#include <QString>
#include <QStringList>

// The reading commands of Tovarle (spell letters, say digits, hyphenate,
// numbers in words) and the exclamation lists.
namespace tovarle {

// The name of a Cyrillic or Latin letter ("б" → "бэ", "Ъ" → "Твёрдый знак",
// "w" → "дабльви"), or "" for any other character.
QString letterName(QChar letter);

// Spells every named letter, hyphens between the names of one run of
// letters; other characters stay and start a new run: "Да, нет!" gives
// "Дэ-а, нэ-е-тэ!".
QString spellLetters(const QString &text);

// Every digit becomes its word and a blank: "в 5 часов" gives
// "в пять  часов", "A4" gives "Aчетыре ".
QString sayDigits(const QString &text);

// Every word hyphenated by syllables: "Молоко и сметана" gives
// "Мо-ло-ко и сме-та-на"; a hyphen the word already has is not doubled.
QString hyphenateSyllables(const QString &text);

// Every number token (an optional minus, digits, and an optional "." or ","
// with digits) in words, a trailing run of "." and "," kept right after the
// last word: "У меня 5 яблок" gives "У меня пять  яблок", "3,5 кг" "три
// целых пять десятых  кг", "Мне 25." "Мне двадцать пять.". Other words, also
// those with digits ("5-й", "1990-х", "12.05.2020"), stay as they are.
// Digits grouped by threes are one number: "1 000 000" (with a blank, a
// no-break, narrow no-break or thin space) gives "один миллион ", while
// "1 2 3" and "10 0000" stay separate numbers.
QString numbersToWords(const QString &text);

// The moods of the exclamation commands.
enum class Mood { Compliment, Gratitude, Hope, Surprise, Annoyance, Fear, Discontent, Curse };

// The eleven phrases of a mood, numbered 0 to 10.
const QStringList &exclamations(Mood mood);

// One phrase of the mood, drawn uniformly.
QString randomExclamation(Mood mood, common::RandomSource &random);

}  // namespace tovarle
