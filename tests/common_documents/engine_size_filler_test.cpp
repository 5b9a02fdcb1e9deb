#include "common/documents/size_filler.h"

#include "common/documents/document_rows.h"
#include "platform/thread_helpers.h"

#include "tests/support/qt_core_app.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QSemaphore>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace common;

namespace {

using test_support::testCoreApp;

// The document list as a plain table; "generation" changes with every
// command that drops or moves rows, as the window's list does.
struct FakeList : SizeColumn {
    DocumentRows rows;
    quint64 generation = 0;
    int documentCount() const override { return int(rows.size()); }
    QString documentPath(int i) const override { return rows[i].path; }
    QString documentSize(int i) const override { return rows[i].size; }
    void setDocumentSize(int i, const QString &s) override { rows[i].size = s; }
    quint64 listGeneration() const override { return generation; }
};

// Sizes are a fixed function of the path, so a size beside the wrong path
// shows at once.
qint64 sizeOfPath(const QString &path) {
    return 1000 + path.size() * 7 + (path.isEmpty() ? 0 : path.back().unicode());
}

// A size reader that stops inside each read until the test lets it go.
struct Gate {
    QSemaphore entered;
    QSemaphore proceed;
    QString lastPath;
    SizeFiller::SizeReader reader() {
        return [this](const QString &path) {
            lastPath = path;
            entered.release();
            proceed.acquire();
            return sizeOfPath(path);
        };
    }
    // Serves the filler's calls until it is inside a read.
    bool waitInside() {
        QDeadlineTimer deadline(10000);
        while (!entered.tryAcquire()) {
            if (deadline.hasExpired()) return false;
            testCoreApp().processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
};

DocumentRows rowsOf(int n) {
    QStringList paths;
    for (int i = 1; i <= n; ++i) paths.append(QStringLiteral("/docs/file%1.txt").arg(i));
    return rowsForPaths(paths);
}

void expectEverySizeMatchesItsPath(const FakeList &list) {
    for (const DocumentRow &row : list.rows)
        EXPECT_EQ(row.size, QString::number(sizeOfPath(row.path))) << row.path.toStdString();
}

}  // namespace

TEST(SizeFiller, FillsEveryEmptySizeAndKeepsFilledOnes) {
    testCoreApp();
    FakeList list;
    list.rows = rowsOf(6);
    list.rows[2].size = QStringLiteral("42");
    QStringList read;
    SizeFiller filler(&list, [&read](const QString &p) { read.append(p); return sizeOfPath(p); });
    filler.start();
    ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
    EXPECT_EQ(list.rows[2].size, QStringLiteral("42"));
    list.rows[2].size = QString::number(sizeOfPath(list.rows[2].path));
    expectEverySizeMatchesItsPath(list);
    EXPECT_EQ(read.size(), 5);
}

TEST(SizeFiller, EmptyListHasNoRowsToMeasure) {
    testCoreApp();
    FakeList list;
    int reads = 0;
    SizeFiller filler(&list, [&reads](const QString &) { ++reads; return qint64(1); });
    filler.start();
    ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
    EXPECT_EQ(reads, 0);
}

TEST(SizeFiller, RealFilesAndUnreadableOnes) {
    testCoreApp();
    QTemporaryDir dir;
    QFile f(dir.filePath("a.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("12345");
    f.close();
    FakeList list;
    list.rows = rowsForPaths({dir.filePath("a.txt"), dir.filePath("missing.txt")});
    SizeFiller filler(&list);
    filler.start();
    ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
    EXPECT_EQ(list.rows[0].size, QStringLiteral("5"));
    EXPECT_EQ(list.rows[1].size, QStringLiteral("0"));
}

// While the filler is reading the size of one row, the list is changed by a
// command; every size must still end up beside its own file.
TEST(SizeFiller, SizesStayWithTheirFilesWhenRowsMoveDuringARead) {
    testCoreApp();
    struct Case {
        const char *name;
        int pauseAtRead;  // change the list during this read (1-based)
        std::function<void(FakeList &)> change;
        int rowsLeft;
    };
    const Case cases[] = {
        {"remove rows above", 3, [](FakeList &l) { removeRows(l.rows, 0, 1); }, 6},
        {"remove the row in work", 2, [](FakeList &l) { removeRows(l.rows, 1, 1); }, 7},
        {"reverse", 4, [](FakeList &l) { reverseRows(l.rows); }, 8},
        {"sort by size", 3, [](FakeList &l) { sortRows(l.rows, DocumentSort::Size); }, 8},
        {"sort by name", 5,
         [](FakeList &l) {
             reverseRows(l.rows);
             sortRows(l.rows, DocumentSort::Name);
         },
         8},
        {"add rows behind", 2,
         [](FakeList &l) { l.rows.append(rowsForPaths({"/docs/late1.txt", "/docs/late2.txt"})); }, 10},
        {"clear", 3, [](FakeList &l) { l.rows.clear(); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeList list;
        list.rows = rowsOf(8);
        Gate gate;
        SizeFiller filler(&list, gate.reader());
        filler.start();
        for (int i = 1; i < c.pauseAtRead; ++i) {
            ASSERT_TRUE(gate.waitInside());
            gate.proceed.release();
        }
        ASSERT_TRUE(gate.waitInside());
        c.change(list);
        if (c.name != std::string("add rows behind")) ++list.generation;
        gate.proceed.release(1000);
        ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
        EXPECT_EQ(list.rows.size(), c.rowsLeft);
        expectEverySizeMatchesItsPath(list);
    }
}

// Even a change that the list did not announce (no new generation) cannot put
// a size beside another file: the row must still hold the measured path.
TEST(SizeFiller, UnannouncedMoveIsCaughtByThePath) {
    testCoreApp();
    FakeList list;
    list.rows = rowsOf(5);
    Gate gate;
    SizeFiller filler(&list, gate.reader());
    filler.start();
    ASSERT_TRUE(gate.waitInside());
    gate.proceed.release();
    ASSERT_TRUE(gate.waitInside());  // inside the read of row 2
    reverseRows(list.rows);
    gate.proceed.release(1000);
    ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
    expectEverySizeMatchesItsPath(list);
}

TEST(SizeFiller, StopsWhenAsked) {
    testCoreApp();
    FakeList list;
    list.rows = rowsOf(4);
    Gate gate;
    SizeFiller filler(&list, gate.reader());
    filler.start();
    ASSERT_TRUE(gate.waitInside());
    filler.requestInterruption();
    gate.proceed.release(1000);
    ASSERT_TRUE(platform::waitServingCalls(&filler, 10000));
    for (const DocumentRow &row : list.rows) EXPECT_TRUE(row.size.isEmpty());
}
