#pragma once
#include <QList>
#include <QMainWindow>
#include <QString>

class QAction;
class QDialog;
class QPushButton;
class QToolButton;

namespace hethercombe {

// Hethercombe's window: nine tiles, three by three, each starting one program
// of the suite (its start button) or opening that program's help file (its
// help button), with the same starts in the menu "Запуск" on F2 to F10.
//
// Programs are started by the absolute path of the file beside the launcher,
// without a shell and without arguments; every press starts another instance,
// and a missing file starts nothing, silently. Help files and the online help
// page go to the desktop's handler; a failure there is not reported either.
class LauncherWindow : public QMainWindow {
    Q_OBJECT
public:
    // curPath: the folder that holds the programs and their help files, the
    // launcher's own folder unless a test passes another.
    explicit LauncherWindow(const QString &curPath, QWidget *parent = nullptr);

    // The program's About box, shown modally by "О программе"; while none is
    // set nothing is shown.
    void setAboutBox(QDialog *box) { aboutBox_ = box; }

    // Start and help buttons, in the order of the tiles (row by row).
    QList<QToolButton *> startButtons;
    QList<QPushButton *> helpButtons;
    // The items of "Запуск", F2 to F10.
    QList<QAction *> launchActions;
    QAction *checkUpdatesAction = nullptr;  // "Проверка обновлений"
    QAction *exitAction = nullptr;          // "Выход"
    QAction *suiteHelpAction = nullptr;     // "Справка"
    QAction *onlineHelpAction = nullptr;    // "Сетевая справка (обновляется)"
    QAction *aboutAction = nullptr;         // "О программе"

public slots:
    // Start buttons (and the items of "Запуск") and help buttons, tile by tile.
    void startTrevallon();
    void openTrevallonHelp();
    void startBrindleton();
    void openBrindletonHelp();
    void startOrbelline();
    void openOrbellineHelp();
    void startDalvenne();
    void openDalvenneHelp();
    void startMarlowick();
    void openMarlowickHelp();
    void startQuenmoor();
    void openQuenmoorHelp();
    void startTovarle();
    void openTovarleHelp();
    void startLumbreck();
    void openLumbreckHelp();
    void startWyndlass();
    void openWyndlassHelp();

    // "Проверка обновлений": answers after a second without freezing the
    // window; nothing is requested from anywhere.
    void checkForUpdates();
    void exitLauncher();    // "Выход"
    void openSuiteHelp();   // "Справка": the launcher's own help file
    void openOnlineHelp();  // "Сетевая справка (обновляется)"
    void showAbout();       // "О программе"

private:
    void startTile(int index);
    void openTileHelp(int index);
    void buildMenus();
    void buildTiles(QWidget *area);

    QString curPath_;
    QDialog *aboutBox_ = nullptr;
};

}  // namespace hethercombe
