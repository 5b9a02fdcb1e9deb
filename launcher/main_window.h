#pragma once
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QDialog;
class QPushButton;
class QToolButton;

// Hethercombe's window: nine tiles, three by three, each starting one program
// of the suite (its start button) or opening that program's help file (its
// help button), with the same starts in the menu "Запуск" on F2 to F10.
//
// Programs are started by the absolute path of the file beside the launcher,
// without a shell and without arguments; every press starts another instance,
// and a missing file starts nothing, silently. Help files and the online help
// page go to the desktop's handler; a failure there is not reported either.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // curPath: the folder that holds the programs and their help files, the
    // launcher's own folder unless a test passes another.
    explicit TForm1(const QString &curPath, QWidget *parent = nullptr);

    QString CurPath;
    // The program's About box, shown modally by "О программе"; while it is
    // nullptr nothing is shown.
    QDialog *AboutBox = nullptr;

    // Start and help buttons, in the order of the tiles (row by row).
    QList<QToolButton *> startButtons;
    QList<QPushButton *> helpButtons;
    // The items of "Запуск", F2 to F10.
    QList<QAction *> launchActions;
    QAction *N4 = nullptr;   // "Проверка обновлений"
    QAction *N6 = nullptr;   // "Выход"
    QAction *N8 = nullptr;   // "Справка"
    QAction *N10 = nullptr;  // "Сетевая справка (обновляется)"
    QAction *N7 = nullptr;   // "О программе"

public slots:
    // Start buttons (and the items of "Запуск") and help buttons, tile by tile.
    void BitBtn5Click();   // Trevallon
    void BitBtn6Click();
    void BitBtn3Click();   // Brindleton
    void BitBtn4Click();
    void BitBtn1Click();   // Orbelline
    void BitBtn2Click();
    void BitBtn11Click();  // Dalvenne
    void BitBtn12Click();
    void BitBtn9Click();   // Marlowick
    void BitBtn10Click();
    void BitBtn7Click();   // Quenmoor
    void BitBtn8Click();
    void BitBtn17Click();  // Tovarle
    void BitBtn18Click();
    void BitBtn15Click();  // Lumbreck
    void BitBtn16Click();
    void BitBtn13Click();  // Wyndlass
    void BitBtn14Click();

    // "Проверка обновлений": answers after a second without freezing the
    // window; nothing is requested from anywhere.
    void N4Click();
    void N6Click();
    void N8Click();
    void N10Click();
    void N7Click();

private:
    void startTile(int index);
    void openTileHelp(int index);
    void buildMenus();
    void buildTiles(QWidget *area);
};
