/*
 * Builds the fixed-size launcher window. Menus come first, then a Backdrop client area holding
 * nine tile frames placed from tiles(), each frame with a start button and a help button. Menu
 * items, buttons and the named per-tile slots all reach startTile() or openTileHelp() with a tile
 * index. Those two turn the index into a path under curPath_ through the launch_table functions
 * and hand it to the platform functions. The remaining slots cover the delayed update answer,
 * closing, the two help targets and the About box.
 */
#include "launcher/launcher_window.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>

#include "common/site_host.h"
#include "launcher/launch_table.h"
#include "launcher/tile_pictures.h"
#include "platform/program_starter.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/shell.h"

namespace hethercombe {
namespace {

// The client height includes the status bar. Tiles 150 wide start every 210 pixels across, and
// tiles 200 high start every 220 pixels down, so the third row ends at 670.
constexpr int kClientWidth = 919;
constexpr int kClientHeight = 723;
constexpr int kRowTops[] = {30, 250, 470};
constexpr int kTileLefts[] = {30, 240, 450};
constexpr int kTileWidth = 150;
constexpr int kTileHeight = 200;
constexpr int kInset = 10;  // buttons are 130 wide, centred in the tile
// Within a 200-pixel tile, the start button covers y 10 to 137 and the help button y 145 to 189,
// since 200 - 10 - 45 = 145.
constexpr int kStartHeight = 128;
constexpr int kHelpHeight = 45;

// The selectors match the object names tile, start and help set in buildTiles(); renaming either
// side drops that styling.
const char *const kTileStyle = R"(
QFrame#tile {
    background: rgba(255, 255, 255, 150);
    border: 1px solid rgba(123, 69, 170, 90);
    border-radius: 14px;
}
QToolButton, QPushButton {
    background: transparent;
    border: 1px solid transparent;
    border-radius: 10px;
    color: #3b2452;
}
QToolButton#start { font-weight: bold; padding-top: 6px; }
QPushButton#help { background: rgba(255, 255, 255, 170); border-color: rgba(123, 69, 170, 60); }
QToolButton:hover, QPushButton:hover { background: rgba(255, 255, 255, 235); border-color: #9a63c8; }
QToolButton:pressed, QPushButton:pressed { background: #e4d6f1; border-color: #7b45aa; }
QToolButton:focus, QPushButton:focus { border-color: #8d55bd; }
)";

// The client area's background picture, stretched over the whole area.
class Backdrop : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The pixmap is rebuilt only when it is missing or its logical size or pixel ratio no longer
    // matches the widget. Moving to a screen with another scale therefore redraws it sharply,
    // while every other repaint reuses it.
    void paintEvent(QPaintEvent *) override {
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.deviceIndependentSize() != QSizeF(size()) ||
            picture_.devicePixelRatio() != ratio)
            picture_ = backgroundPicture(size(), ratio);
        QPainter(this).drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

}  // namespace

LauncherWindow::LauncherWindow(const QString &curPath, QWidget *parent) : QMainWindow(parent), curPath_(curPath) {
    setWindowTitle(QStringLiteral("Hethercombe"));
    // The flags omit the maximize button, which fits the fixed size set below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Menus must exist before the size is fixed, because the window height adds the menu bar's
    // size hint.
    buildMenus();

    statusBar()->setSizeGripEnabled(false);
    const int statusHeight = statusBar()->sizeHint().height();

    auto *area = new Backdrop;
    // The area is shortened by the status bar's height, so the area and the status bar together
    // are exactly kClientHeight.
    area->setFixedSize(kClientWidth, kClientHeight - statusHeight);
    area->setStyleSheet(QString::fromUtf8(kTileStyle));
    buildTiles(area);
    setCentralWidget(area);

    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    // The window is centred on its screen's available area; when no screen is known it stays where
    // it is.
    if (const QScreen *screen = this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void LauncherWindow::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    checkUpdatesAction =
        file->addAction(QStringLiteral("Проверка обновлений"), this, &LauncherWindow::checkForUpdates);
    checkUpdatesAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    file->addSeparator();
    exitAction = file->addAction(QStringLiteral("Выход"), this, &LauncherWindow::exitLauncher);

    QMenu *launch = menuBar()->addMenu(QStringLiteral("Запуск"));
    const auto &table = tiles();
    for (int i = 0; i < int(table.size()); ++i) {
        QAction *action = launch->addAction(QString::fromUtf16(table[i].menuCaption));
        // Qt's function key codes are consecutive, so functionKey 2 gives Key_F2 and 10 gives
        // Key_F10, leaving F1 to the help menu.
        action->setShortcut(QKeySequence(Qt::Key_F1 + (table[i].functionKey - 1)));
        // i is captured by value, so each item starts its own tile.
        connect(action, &QAction::triggered, this, [this, i] { startTile(i); });
        launchActions.append(action);
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    suiteHelpAction = help->addAction(QStringLiteral("Справка"), this, &LauncherWindow::openSuiteHelp);
    // F1, Shift+F1 and Ctrl+F1 are distinct shortcuts, so the three help items share the key
    // without clashing.
    suiteHelpAction->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    onlineHelpAction = help->addAction(QStringLiteral("Сетевая справка (обновляется)"), this,
                                       &LauncherWindow::openOnlineHelp);
    onlineHelpAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    help->addSeparator();
    aboutAction = help->addAction(QStringLiteral("О программе"), this, &LauncherWindow::showAbout);
    aboutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
}

void LauncherWindow::buildTiles(QWidget *area) {
    // One help icon serves every help button. Pictures are made at the window's pixel ratio so
    // they stay sharp on scaled screens.
    const QIcon helpIcon(helpPicture(24, devicePixelRatioF()));
    const auto &table = tiles();
    for (int i = 0; i < int(table.size()); ++i) {
        const Tile &tile = table[i];
        const QString caption = QString::fromUtf16(tile.caption);

        auto *card = new QFrame(area);
        card->setObjectName(QStringLiteral("tile"));
        // tile.row and tile.column must be 1 to 3, since they index the three-entry position
        // arrays after subtracting 1.
        card->setGeometry(kTileLefts[tile.column - 1], kRowTops[tile.row - 1], kTileWidth,
                          kTileHeight);

        auto *start = new QToolButton(card);
        start->setObjectName(QStringLiteral("start"));
        start->setText(caption);
        start->setIcon(QIcon(tilePicture(caption, 72, devicePixelRatioF())));
        start->setIconSize(QSize(72, 72));
        start->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        start->setGeometry(kInset, kInset, kTileWidth - 2 * kInset, kStartHeight);
        start->setCursor(Qt::PointingHandCursor);
        connect(start, &QToolButton::clicked, this, [this, i] { startTile(i); });

        auto *help = new QPushButton(helpIcon, QStringLiteral("Справка"), card);
        help->setObjectName(QStringLiteral("help"));
        help->setIconSize(QSize(24, 24));
        help->setGeometry(kInset, kTileHeight - kInset - kHelpHeight, kTileWidth - 2 * kInset,
                          kHelpHeight);
        help->setCursor(Qt::PointingHandCursor);
        connect(help, &QPushButton::clicked, this, [this, i] { openTileHelp(i); });

        // Buttons are appended in table order, so startButtons[i] and helpButtons[i] belong to
        // tiles()[i].
        startButtons.append(start);
        helpButtons.append(help);
    }
}

// index must be 0 to 8, because tiles()[index] is not range-checked.
void LauncherWindow::startTile(int index) {
    // The result is not looked at: a missing program starts nothing, silently.
    platform::startProgram(programPath(curPath_, tiles()[index]));
}

void LauncherWindow::openTileHelp(int index) {
    platform::openLocalPath(helpPath(curPath_, tiles()[index]));
}

// Each slot forwards a fixed index equal to its tile's position in tiles(): 0 is row 1, column 1,
// and 8 is row 3, column 3.
void LauncherWindow::startTrevallon() { startTile(0); }
void LauncherWindow::openTrevallonHelp() { openTileHelp(0); }
void LauncherWindow::startBrindleton() { startTile(1); }
void LauncherWindow::openBrindletonHelp() { openTileHelp(1); }
void LauncherWindow::startOrbelline() { startTile(2); }
void LauncherWindow::openOrbellineHelp() { openTileHelp(2); }
void LauncherWindow::startDalvenne() { startTile(3); }
void LauncherWindow::openDalvenneHelp() { openTileHelp(3); }
void LauncherWindow::startMarlowick() { startTile(4); }
void LauncherWindow::openMarlowickHelp() { openTileHelp(4); }
void LauncherWindow::startQuenmoor() { startTile(5); }
void LauncherWindow::openQuenmoorHelp() { openTileHelp(5); }
void LauncherWindow::startTovarle() { startTile(6); }
void LauncherWindow::openTovarleHelp() { openTileHelp(6); }
void LauncherWindow::startLumbreck() { startTile(7); }
void LauncherWindow::openLumbreckHelp() { openTileHelp(7); }
void LauncherWindow::startWyndlass() { startTile(8); }
void LauncherWindow::openWyndlassHelp() { openTileHelp(8); }

void LauncherWindow::checkForUpdates() {
    // The timer uses this window as its context, so the answer is dropped if the window is
    // destroyed before the delay ends. The event loop keeps running during the wait.
    QTimer::singleShot(updateCheckDelayMs, this,
                       [this] { platform::showMessage(updateCheckAnswer(), this); });
}

void LauncherWindow::exitLauncher() {
    close();
}

void LauncherWindow::openSuiteHelp() {
    platform::openLocalPath(suiteHelpPath(curPath_));
}

void LauncherWindow::openOnlineHelp() {
    // An empty site host gives an empty address from onlineHelpAddress().
    platform::openWebAddress(onlineHelpAddress(common::siteHost()));
}

void LauncherWindow::showAbout() {
    // exec() blocks until the box closes; with no box set, the item does nothing.
    if (aboutBox_) aboutBox_->exec();
}

}  // namespace hethercombe
