#pragma once
// A small word-form dictionary for the fragment, found-forms and composer
// tests: written as words.zip (Windows-1251 "words.txt") into a folder the
// test owns, then loaded.
#include "common/word_forms.h"
#include "platform/cp1251.h"
#include "tests/support/zip_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace passage_fixture {

inline const char *const kDictionary =
    "кот кота коту котом коте коты котов \r\n"
    "пёс пса псу псом псе псы псов \r\n"
    "кто кого кому кем ком \r\n"
    "рыжий рыжая рыжее рыжие рыжего \r\n"
    "бежать бегу бежит бегут бежал \r\n"
    "и \r\n"
    "а \r\n";

inline void writeWordsZip(const QString &path, const char *dictionary = kDictionary) {
    test_support::writeZip(path, "words.txt", platform::toCp1251(QString::fromUtf8(dictionary)));
}

// Writes words.zip into folder and loads it into forms.
inline void loadDictionary(common::WordForms &forms, const QString &folder) {
    const QString path = QDir(folder).filePath(QStringLiteral("words.zip"));
    writeWordsZip(path);
    forms.init(path);
    ASSERT_TRUE(forms.read());
}

}  // namespace passage_fixture
