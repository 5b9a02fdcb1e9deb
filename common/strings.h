#pragma once
#include <QString>
#include <QStringList>

// String and list functions shared by every program: splitting and joining,
// fields, replacement, padding, sorting and run counting, and the two tests
// that decide what a word is. All comparisons are ordinal by UTF-16 unit.
namespace common {

// Word delimiters: TAB LF CR blank ! " ' ( ) + , . / : ; < = > ? [ \ ] { | } « »
// and the no-break spaces U+00A0 and U+202F. isDelimiter also takes exactly
// one of “ ” … — ; the hyphen-minus and the digits belong to words.
bool isDelimiter(const QString &s);
bool isDelimiter(QChar c);
bool isWordCountDelimiter(QChar c);

void sortOrdinal(QStringList &list);
void sortOrdinal(QString *items, qint64 n);
void removeAdjacentDuplicates(QStringList &list);
bool countRuns(QStringList &list);
bool countRunsByCount(QStringList &list);

QString padLeft(const QString &text, const QString &pad, int width);
// Field n (0-based) of text split at delim; "" when there is no such field.
QString fieldAt(int n, const QString &text, const QString &delim);
int splitAtAnyOf(const QString &text, const QStringList &delims, QStringList &fields);
QString replaceAll(const QString &search, const QString &repl, const QString &subject);
// Fields of text split at every delim, empty fields kept; "" gives [""].
int splitKeepingEmpty(const QString &delim, const QString &text, QStringList &list);
QString joinWith(const QString &glue, const QStringList &list);

QString capitalizeFirst(const QString &text);
// 1200005 -> "1 200 005"; the sign groups like a digit: -123 -> "- 123".
QString groupDigits(qint64 n);
QString formatDuration(int secs);
// The lines of text not equal to any line of words, each followed by CR LF.
QString removeListedLines(const QString &text, const QString &words);
int countWordsInText(const QString &text);
void removeEmptyLines(QStringList &list);
void debugLog(const QString &text);

// Removes characters up to code 32 at both ends / the left end.
QString trimControls(const QString &text);
QString trimLeftControls(const QString &text);

}  // namespace common
