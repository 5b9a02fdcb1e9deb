#pragma once
#include <QStringView>

// The three numbers stored with every passage of the collection.
namespace dalvenne {

// Length in UTF-16 code units: CR LF counts 2, a character outside the BMP 2.
qint64 countSymbols(QStringView text);

// Words as the suite defines them: maximal runs of characters that are not
// word delimiters (common::isDelimiter). "Он сказал: «Нет»." has 3; the
// hyphen-minus and the digits belong to words, so "кто-то 25" has 2.
qint64 countWords(QStringView text);

// Lines: every CR LF, lone CR and lone LF is one break; the text has the
// breaks plus one lines, except that a break at the very end starts no
// further line, and "" has none. "a" CR LF gives 1, "a" LF LF "b" gives 3,
// "a" LF CR "b" gives 3 (LF CR is two breaks).
qint64 countLines(QStringView text);

}  // namespace dalvenne
