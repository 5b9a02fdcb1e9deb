/*
 * TForm1 builds a fixed-size window with a Backdrop background, nine tiles laid out from
 * launcher::tiles(), and a menu bar with three menus. Every start and help button, each start menu
 * item and each BitBtn...Click slot reaches startTile() or openTileHelp() with a tile index. Those
 * two turn the index into a path under CurPath through the launcher:: helpers and hand it to the
 * platform functions. The remaining Click slots give the delayed update answer, close the window,
 * open the two help targets and show the About box.
 */
#include "launcher/main_window.h"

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

namespace {

// Tile frames sit at x 30, 240 and 450 and at y 30, 250 and 470, each 150 by 200, which leaves
// 60-pixel gaps across and 20-pixel gaps down. The client height 723 includes the status bar.
constexpr int kClientWidth = 919;
constexpr int kClientHeight = 723;
constexpr int kRowTops[] = {30, 250, 470};
constexpr int kTileLefts[] = {30, 240, 450};
constexpr int kTileWidth = 150;
constexpr int kTileHeight = 200;
constexpr int kInset = 10;  // buttons are 130 wide, centred in the tile
constexpr int kStartHeight = 128;
// Inside a tile, the start button covers y 10 to 137 and the help button, placed at 200 - 10 - 45,
// covers y 145 to 189.
constexpr int kHelpHeight = 45;

// The rules select by the object names set in buildTiles(): tile for the frame, start and help for
// the buttons.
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
    // launcher::backgroundPicture() is called only when no pixmap exists or its logical size or
    // device pixel ratio differs from the widget's; every other paint draws the cached pixmap.
    void paintEvent(QPaintEvent *) override {
        const qreal ratio = devicePixelRatioF();
        if (picture_.isNull() || picture_.deviceIndependentSize() != QSizeF(size()) ||
            picture_.devicePixelRatio() != ratio)
            picture_ = launcher::backgroundPicture(size(), ratio);
        QPainter(this).drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

}  // namespace

TForm1::TForm1(const QString &curPath, QWidget *parent) : QMainWindow(parent), CurPath(curPath) {
    setWindowTitle(QStringLiteral("Hethercombe"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Menus are built before the fixed size is computed, because the height adds the menu bar's
    // size hint.
    buildMenus();

    statusBar()->setSizeGripEnabled(false);
    const int statusHeight = statusBar()->sizeHint().height();

    auto *area = new Backdrop;
    // The area's height excludes the status bar, so the two together fill kClientHeight.
    area->setFixedSize(kClientWidth, kClientHeight - statusHeight);
    area->setStyleSheet(QString::fromUtf8(kTileStyle));
    buildTiles(area);
    setCentralWidget(area);

    setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
    // The window is centred on the screen's available area; without a screen it keeps its
    // position.
    if (const QScreen *screen = this->screen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TForm1::buildMenus() {
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    N4 = file->addAction(QStringLiteral("Проверка обновлений"), this, &TForm1::N4Click);
    N4->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    file->addSeparator();
    N6 = file->addAction(QStringLiteral("Выход"), this, &TForm1::N6Click);

    QMenu *launch = menuBar()->addMenu(QStringLiteral("Запуск"));
    const auto &table = launcher::tiles();
    for (int i = 0; i < int(table.size()); ++i) {
        QAction *action = launch->addAction(QString::fromUtf16(table[i].menuCaption));
        // Function key codes run in order, so Key_F1 plus functionKey - 1 gives that key; for
        // example, 5 gives Key_F5.
        action->setShortcut(QKeySequence(Qt::Key_F1 + (table[i].functionKey - 1)));
        connect(action, &QAction::triggered, this, [this, i] { startTile(i); });
        launchActions.append(action);
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    N8 = help->addAction(QStringLiteral("Справка"), this, &TForm1::N8Click);
    // Plain, Shift and Ctrl variants of F1 are separate shortcuts, one per help item.
    N8->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    N10 = help->addAction(QStringLiteral("Сетевая справка (обновляется)"), this, &TForm1::N10Click);
    N10->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    help->addSeparator();
    N7 = help->addAction(QStringLiteral("О программе"), this, &TForm1::N7Click);
    N7->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
}

void TForm1::buildTiles(QWidget *area) {
    // Icons are rendered for the window's device pixel ratio; a single help icon is shared by all
    // help buttons.
    const QIcon helpIcon(launcher::helpPicture(24, devicePixelRatioF()));
    const auto &table = launcher::tiles();
    for (int i = 0; i < int(table.size()); ++i) {
        const launcher::Tile &tile = table[i];
        const QString caption = QString::fromUtf16(tile.caption);

        auto *card = new QFrame(area);
        card->setObjectName(QStringLiteral("tile"));
        // tile.row and tile.column count from 1, hence the - 1 when indexing the position arrays.
        card->setGeometry(kTileLefts[tile.column - 1], kRowTops[tile.row - 1], kTileWidth,
                          kTileHeight);

        auto *start = new QToolButton(card);
        start->setObjectName(QStringLiteral("start"));
        start->setText(caption);
        start->setIcon(QIcon(launcher::tilePicture(caption, 72, devicePixelRatioF())));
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

        // The lists are kept in table order, so entry i of each belongs to tile i.
        startButtons.append(start);
        helpButtons.append(help);
    }
}

// Every caller here passes 0 to 8, either from the nine-step loops or as a fixed slot index;
// tiles()[index] itself is not range-checked.
void TForm1::startTile(int index) {
    // The result is not looked at: a missing program starts nothing, silently.
    platform::startProgram(launcher::programPath(CurPath, launcher::tiles()[index]));
}

void TForm1::openTileHelp(int index) {
    platform::openLocalPath(launcher::helpPath(CurPath, launcher::tiles()[index]));
}

// Each slot passes a fixed index into tiles(). The index decides the tile, not the number in the
// slot's name: BitBtn5Click starts tile 0 and BitBtn1Click starts tile 2.
void TForm1::BitBtn5Click() { startTile(0); }
void TForm1::BitBtn6Click() { openTileHelp(0); }
void TForm1::BitBtn3Click() { startTile(1); }
void TForm1::BitBtn4Click() { openTileHelp(1); }
void TForm1::BitBtn1Click() { startTile(2); }
void TForm1::BitBtn2Click() { openTileHelp(2); }
void TForm1::BitBtn11Click() { startTile(3); }
void TForm1::BitBtn12Click() { openTileHelp(3); }
void TForm1::BitBtn9Click() { startTile(4); }
void TForm1::BitBtn10Click() { openTileHelp(4); }
void TForm1::BitBtn7Click() { startTile(5); }
void TForm1::BitBtn8Click() { openTileHelp(5); }
void TForm1::BitBtn17Click() { startTile(6); }
void TForm1::BitBtn18Click() { openTileHelp(6); }
void TForm1::BitBtn15Click() { startTile(7); }
void TForm1::BitBtn16Click() { openTileHelp(7); }
void TForm1::BitBtn13Click() { startTile(8); }
void TForm1::BitBtn14Click() { openTileHelp(8); }

// The reply arrives through a single-shot timer tied to this window. The event loop keeps running
// during the delay, and the reply is dropped if the window is destroyed first.
void TForm1::N4Click() {
    QTimer::singleShot(launcher::updateCheckDelayMs, this,
                       [this] { platform::showMessage(launcher::updateCheckAnswer(), this); });
}

void TForm1::N6Click() {
    close();
}

void TForm1::N8Click() {
    platform::openLocalPath(launcher::suiteHelpPath(CurPath));
}

// onlineHelpAddress() returns an empty address when common::siteHost() is empty.
void TForm1::N10Click() {
    platform::openWebAddress(launcher::onlineHelpAddress(common::siteHost()));
}

// With a null AboutBox this slot does nothing; otherwise the box runs modally until it is closed.
void TForm1::N7Click() {
    if (AboutBox) AboutBox->exec();
}
