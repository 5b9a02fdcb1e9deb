// Captions that must be readable at their widths: grid headers and message
// box titles.
#include "platform/ui/grid_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/wrapping_header.h"

#include "tests/support/qt_app.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QTableWidget>

#include <gtest/gtest.h>

using test_support::testApp;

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

TEST(ReadableLabels, NarrowColumnsWidenToTheirLongestWordAndWrap) {
    testApp();
    QTableWidget table;
    platform::GridAdapter grid(&table);
    grid.setHeaders({"№", "Обязательные словоформы", "Обязательные слова", "Нежелательные словоформы"});
    grid.setColumnWidths({50, 40, 300, 40});
    grid.widenToHeaderWords({1, 2, 3});
    const QFontMetrics metrics(table.horizontalHeader()->font());
    for (int c : {1, 3})
        for (const QString &word : grid.cell(c, 0).split(' '))
            EXPECT_GT(grid.columnWidth(c), metrics.horizontalAdvance(word)) << word.toStdString();
    EXPECT_EQ(grid.columnWidth(2), 300);  // never narrowed

    // Wrapped at the blank, the header is two lines tall.
    auto *header = dynamic_cast<platform::WrappingHeaderView *>(table.horizontalHeader());
    ASSERT_NE(header, nullptr);
    table.show();
    EXPECT_GE(header->sizeHint().height(), 2 * metrics.height());
}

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
