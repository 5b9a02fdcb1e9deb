// The collection and the lists the build puts beside the programs.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "passage_collection/engine/classification_lists.h"
#include "passage_collection/engine/collection_store.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using namespace dalvenne;

namespace {

// Paths point into the folder named by SUITE_OUTPUT_DIR, where the build puts the shipped
// collection and the list files.
QString outputFile(const char *name) {
    return platform::joinPath(qEnvironmentVariable("SUITE_OUTPUT_DIR"), QLatin1String(name));
}

}  // namespace

TEST(ShippedData, EmptyCollectionWithTheSchema) {
    const QString shipped = outputFile("Dalvenne.db");
    // The test is skipped rather than failed when the build has not produced the database.
    if (!QFileInfo::exists(shipped)) GTEST_SKIP() << "the data are not built";
    // A copy, so the test never touches what the user may have filled.
    QTemporaryDir dir;
    const QString copy = dir.filePath("Dalvenne.db");
    ASSERT_TRUE(QFile::copy(shipped, copy));
    EXPECT_EQ(queryColumn(copy, "select name from pragma_table_info('scenes') order by cid"),
              (QStringList{"id", "dt", "team", "section", "subsection", "text_type", "quality", "authors", "bookname",
                           "data", "symbols", "words", "lines"}));
    // AUTOINCREMENT in the stored create statement means SQLite does not reuse the ids of deleted
    // rows.
    EXPECT_TRUE(queryColumn(copy, "select sql from sqlite_master where name='scenes'").value(0).contains("AUTOINCREMENT"));
    CollectionStore store;
    ASSERT_TRUE(store.open(copy));
    // One passage stored through CollectionStore must come back from an unfiltered search. This
    // shows that the shipped schema works with the store.
    EXPECT_TRUE(store.addPassage({"Бой", "", "", "Описание", "5 - образцовый", "Пушкин А. С.", "Выстрел"}, "текст",
                                 "2024-01-01 00:00:00"));
    EXPECT_EQ(store.search({})->size(), 1);
}

TEST(ShippedData, FourListsWithQualitiesInTextOrder) {
    const QString quality = outputFile(kQualityFile);
    if (!QFileInfo::exists(quality)) GTEST_SKIP() << "the data are not built";
    for (const char *name : {kThemesFile, kTypesFile, kQualityFile, kAuthorsFile}) {
        const QStringList entries = loadListFile(outputFile(name));
        // Each of the four lists needs at least five entries and no empty line.
        EXPECT_GE(entries.size(), 5) << name;
        EXPECT_FALSE(entries.contains(QString())) << name;
    }
    // Results come best first by the text of the quality: the labels must
    // sort that way.
    QStringList qualities = loadListFile(quality);
    QStringList descending = qualities;
    // Sorting a copy with std::greater gives the descending text order. For example, "5 - ..."
    // comes before "1 - ..." because '5' is greater than '1'.
    std::sort(descending.begin(), descending.end(), std::greater<QString>());
    EXPECT_EQ(qualities, descending);
    EXPECT_TRUE(loadListFile(outputFile(kThemesFile)).contains("Бой"));
}
