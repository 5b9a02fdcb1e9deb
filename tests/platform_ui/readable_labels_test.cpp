// Captions that must be readable at their widths: grid headers and message
// box titles.
#include "platform/ui/app_setup.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/wrapping_header.h"

#include "tests/support/qt_app.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QListView>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

using test_support::testApp;

// For each of the three header items the tooltip must equal the caption, so a caption cut short by
// a narrow column can still be read whole on hover. cell(column, row) with row 0 reads the header
// row, and that text must stay exactly as set.
TEST(ReadableLabels, HeadersCarryTheirFullTextAsTooltip) {
    testApp();
    QTableWidget table;
    platform::GridAdapter grid(&table);
    grid.setHeaders({"№", "Обязательные словоформы", "Обязательные слова"});
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(table.horizontalHeaderItem(c)->toolTip(), table.horizontalHeaderItem(c)->text());
    // The cell text itself is unchanged: files and commands read it.
    EXPECT_EQ(grid.cell(1, 0), "Обязательные словоформы");
}

// Starting from widths {50, 40, 300, 40}, widenToHeaderWords({1, 2, 3}) must grow columns 1 and 3
// past the width of every blank-separated word in their captions. Column 2 already fits its words
// and must keep 300. Column 0 is not listed.
TEST(ReadableLabels, NarrowColumnsWidenToTheirLongestWordAndWrap) {
    testApp();
    QTableWidget table;
    platform::GridAdapter grid(&table);
    grid.setHeaders({"№", "Обязательные словоформы", "Обязательные слова", "Нежелательные словоформы"});
    grid.setColumnWidths({50, 40, 300, 40});
    grid.widenToHeaderWords({1, 2, 3});
    // Word widths are measured in the header's own font, because that is the font the captions are
    // drawn in.
    const QFontMetrics metrics(table.horizontalHeader()->font());
    for (int c : {1, 3})
        for (const QString &word : grid.cell(c, 0).split(' '))
            EXPECT_GT(grid.columnWidth(c), metrics.horizontalAdvance(word)) << word.toStdString();
    EXPECT_EQ(grid.columnWidth(2), 300);  // never narrowed

    // Wrapped at the blank, the header is two lines tall.
    auto *header = dynamic_cast<platform::WrappingHeaderView *>(table.horizontalHeader());
    // Stops the test before the header is used when the table's header is not the wrapping view.
    ASSERT_NE(header, nullptr);
    // The table is shown before the size hint is read, so the header is measured as it is
    // displayed.
    table.show();
    EXPECT_GE(header->sizeHint().height(), 2 * metrics.height());
}

// Captions range from one short Latin word to a long Russian phrase. After fitBoxToCaption the
// shown box must be at least captionWidth wide. captionWidth must also exceed the bare text
// advance in the box font, so it allows room beyond the letters themselves.
TEST(ReadableLabels, MessageBoxIsAsWideAsItsCaption) {
    testApp();
    for (const char *caption : {"Marlowick", "Подтверждение", "Удаление персонажа", "Ошибка подключения к базе данных"}) {
        QMessageBox box(QMessageBox::NoIcon, QString::fromUtf8(caption), "Да?", QMessageBox::Ok);
        platform::fitBoxToCaption(box);
        box.show();
        EXPECT_GE(box.width(), platform::captionWidth(box.windowTitle())) << caption;
        EXPECT_GT(platform::captionWidth(box.windowTitle()),
                  QFontMetrics(box.font()).horizontalAdvance(box.windowTitle()));
        box.hide();
    }
}

// No widenToHeaderWords call is made here. With widths {50, 500, 60, 70, 60, 50} and the table
// shown at 1000 pixels, every column is still expected to be at least as wide as its widest
// caption word.
TEST(ReadableLabels, EveryColumnShowsItsWordsWholeAtItsGivenWidth) {
    testApp();
    QTableWidget table;
    platform::GridAdapter grid(&table);
    grid.setHeaders({"№", "Файл", "Тип", "Положение в тексте", "Рейтинг", "Частота"});
    grid.setColumnWidths({50, 500, 60, 70, 60, 50});
    table.resize(1000, 300);
    table.show();
    auto *header = dynamic_cast<platform::WrappingHeaderView *>(table.horizontalHeader());
    ASSERT_NE(header, nullptr);
    for (int c = 0; c < grid.columnCount(); ++c)
        EXPECT_GE(grid.columnWidth(c), header->widestWordWidth(c)) << grid.cell(c, 0).toStdString();
    EXPECT_EQ(grid.columnWidth(1), 500);  // wide enough already: never narrowed
}

// Qt's own file dialog at the size it opens with: its places and its columns
// (name, size, type, date) are shown whole, not "Компью…", "Фа…", "15 дек…".
TEST(ReadableLabels, FileDialogShowsPlacesAndColumnsWhole) {
    // The application is set up as the programs do it, with an empty title and look, before the
    // dialog opens.
    platform::prepareApplication(testApp(), QString(), QString());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("пример.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Resizing gives the file 98202 bytes without writing content, so the size column holds a
    // multi-digit value to fit.
    ASSERT_TRUE(file.resize(98202));
    file.close();

    // runFileDialog below blocks in the dialog's own event loop, so the checks run from this
    // zero-delay timer inside that loop. reject() then ends the loop, which is why the call
    // returns not accepted.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        auto *places = dialog->findChild<QListView *>(QStringLiteral("sidebar"));
        ASSERT_NE(view, nullptr);
        ASSERT_NE(places, nullptr);
        // The listing fills in after the dialog opens. The check waits up to 10 s for the single
        // file to appear, then 200 ms more for the columns to settle.
        QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) == 1; }, 10000);
        QTest::qWait(200);
        ASSERT_TRUE(places->isVisible());
        ASSERT_GT(places->model()->rowCount(), 0);
        for (int row = 0; row < places->model()->rowCount(); ++row) {
            const QModelIndex index = places->model()->index(row, 0);
            // Each place's preferred width must fit the sidebar viewport, so no place name is
            // shortened.
            EXPECT_LE(places->sizeHintForIndex(index).width(), places->viewport()->width())
                << index.data().toString().toStdString();
        }
        // Columns 0 to 3 must each be at least as wide as both their widest cell content and their
        // header caption.
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(view->columnWidth(c), static_cast<QAbstractItemView *>(view)->sizeHintForColumn(c)) << c;
            EXPECT_GE(view->columnWidth(c), view->header()->sectionSizeHint(c)) << c;
        }
        dialog->reject();
    });
    platform::FileDialogRequest request;
    request.directory = dir.path();
    EXPECT_FALSE(platform::runFileDialog(nullptr, request).accepted);
}
