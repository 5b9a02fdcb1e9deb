#pragma once
#include <QIcon>
#include <QString>

class QPushButton;
class QWidget;

// The main window's button pictures, by the index the buttons were given
// (0 "Поиск", 3 clear a list, 6 clear a query list, 11 open, 12 save,
// 14 add, 15 remove, 17 add a folder, 18 next, 19 previous; 0..22 in all).
// The progress dialog and the word-list windows take theirs from here too.
namespace common {

QIcon mainImage(int index);

// A push button with caption and picture mainImage(image), its object name set.
QPushButton *imageButton(const QString &name, const QString &caption, int image, QWidget *parent);

}  // namespace common
