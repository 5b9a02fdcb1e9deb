#pragma once
// Helpers for the tests of the word-form dictionary: a words.zip written in a
// test's own folder, and a word-by-word transcription of the index and the
// lookup as first designed (a list of "form TAB line" texts, sorted, split
// again, searched by halving), against which the real class is compared.

#include "common/strings.h"
#include "platform/cp1251.h"
#include "platform/text_case.h"
#include "platform/text_lines.h"
#include "tests/support/zip_fixture.h"

#include <gtest/gtest.h>

#include <QFile>

#include <zip.h>

namespace dictionary_fixture {

using test_support::writeZip;

// words.zip holding words.txt = the Windows-1251 bytes of text.
inline void writeWordsZip(const QString &path, const QString &text) {
    writeZip(path, "words.txt", platform::toCp1251(text));
}

struct LiteralWordForms {
    QStringList lines;
    QStringList forms;
    QList<qint32> lineOf;

    void load(const QString &text) {
        lines = platform::splitLines(text);
        QStringList work;
        QStringList fields;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines[i];
            line.chop(1);
            common::splitKeepingEmpty(QStringLiteral(" "), line, fields);
            for (const QString &f : fields)
                if (!f.isEmpty()) work.append(f + u'\t' + QString::number(i));
        }
        common::sortOrdinal(work);
        for (const QString &entry : work) {
            forms.append(common::fieldAt(0, entry, QStringLiteral("\t")));
            lineOf.append(common::fieldAt(1, entry, QStringLiteral("\t")).toInt());
        }
    }

    qint32 getId(const QString &word) const {
        const QString w = platform::lower(word);
        const qint32 count = static_cast<qint32>(forms.size());
        if (count == 0) return -4;
        if (w < forms[0]) return -2;
        if (w > forms[count - 1]) return -3;
        if (w == forms[0]) return lineOf[0];
        if (w == forms[count - 1]) return lineOf[count - 1];
        qint32 lo = 0, hi = count - 1;
        while (hi - lo >= 2) {
            const qint32 mid = (lo + hi) / 2;
            if (w == forms[mid]) return lineOf[mid];
            if (w < forms[mid]) hi = mid;
            else lo = mid;
        }
        return -4;
    }

    QString getInitForm(const QString &word) const {
        const qint32 id = getId(word);
        if (id < 0 || id >= lines.size()) return word;
        QStringList fields;
        common::splitKeepingEmpty(QStringLiteral(" "), lines[id], fields);
        return fields[0];
    }
};

}  // namespace dictionary_fixture
