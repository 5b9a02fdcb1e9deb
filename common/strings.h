#pragma once
#include <QString>
#include <QStringList>

// String and list functions shared by every program: splitting and joining,
// fields, replacement, padding, sorting and run counting, and the two tests
// that decide what a word is. All comparisons are ordinal by UTF-16 unit.
namespace common {

// Word delimiters: TAB LF CR blank ! " ' ( ) + , . / : ; < = > ? [ \ ] { | } « »
// and the no-break spaces U+00A0 and U+202F. isDelimeter also takes exactly
// one of “ ” … — ; the hyphen-minus and the digits belong to words.
bool isDelimeter(const QString &s);
bool isDelimeter(QChar c);
bool isDelimeter2(QChar c);

void qSortI(QStringList &list);
void qSortI(QString *items, qint64 n);
void Uniq(QStringList &list);
bool Stat(QStringList &list);
bool StatByNum(QStringList &list);

QString lPad(const QString &text, const QString &pad, int width);
// Field n (0-based) of text split at delim; "" when there is no such field.
QString getFieldFromString(int n, const QString &text, const QString &delim);
int getFieldsFromString(const QString &text, const QStringList &delims, QStringList &fields);
QString str_replace(const QString &search, const QString &repl, const QString &subject);
// Fields of text split at every delim, empty fields kept; "" gives [""].
int explode(const QString &delim, const QString &text, QStringList &list);
QString implode(const QString &glue, const QStringList &list);

QString FirstUpperCase(const QString &text);
// 1200005 -> "1 200 005"; the sign groups like a digit: -123 -> "- 123".
QString NiceNumberView(qint64 n);
QString GetTimeForMovie(int secs);
// The lines of text not equal to any line of words, each followed by CR LF.
QString RemoveSubWords(const QString &text, const QString &words);
int CountWordsInText(const QString &text);
void DeleteEmptyLines(QStringList &list);
void mylog(const QString &text);

// Removes characters up to code 32 at both ends / the left end.
QString trimControls(const QString &text);
QString trimLeftControls(const QString &text);

}  // namespace common
