/*
 * Tests sortedForList ordering and fillSortedComboBox, which refills a combo box in that order and
 * leaves no item chosen and no edit text.
 */
#include "platform/ui/sorted_list.h"

#include "tests/support/qt_app.h"

#include <QComboBox>

#include <gtest/gtest.h>

// Case is ignored for order, but when two words differ only in case the capitalised one comes
// first, whatever the input order. The empty string sorts first. "Ёлка" follows "бой" even though
// Ё (U+0401) precedes А (U+0410) in code order. Cyrillic sorts before Latin.
TEST(SortedList, RussianAlphabeticalOrderIgnoringCase) {
    struct Case { QStringList in; QStringList out; };
    const Case cases[] = {
        {{"Ёлка", "Авария", "бой"}, {"Авария", "бой", "Ёлка"}},
        {{"Яма", "", "ель", "Ель"}, {"", "Ель", "ель", "Яма"}},
        {{"Бой", "бой"}, {"Бой", "бой"}},
        {{"бой", "Бой"}, {"Бой", "бой"}},
        {{"Zebra", "арка", "apple"}, {"арка", "apple", "Zebra"}},   // Cyrillic first
        {{}, {}},
    };
    for (const Case &c : cases) EXPECT_EQ(platform::sortedForList(c.in), c.out) << c.in.join(",").toStdString();
}

// The editable box loses its typed "старое" and gets two sorted items. The plain box loses its old
// "x" and gets "а", then "б". Neither box has a current item afterwards.
TEST(SortedList, FillingAComboDropsTheChoice) {
    test_support::testApp();
    QComboBox editable;
    editable.setEditable(true);
    editable.setEditText("старое");
    platform::fillSortedComboBox(&editable, {"Сон", "Бой"});
    EXPECT_EQ(editable.count(), 2);
    EXPECT_EQ(editable.itemText(0), "Бой");
    EXPECT_EQ(editable.currentIndex(), -1);
    EXPECT_EQ(editable.currentText(), "");

    QComboBox list;
    list.addItem("x");
    list.setCurrentIndex(0);
    platform::fillSortedComboBox(&list, {"б", "а"});
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_EQ(list.itemText(1), "б");
}
