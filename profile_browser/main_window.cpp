/*
 * Builds the single window and fills its section tabs and subsection list from the HeadingStore
 * member. The constructor lays out every widget first, then opens Structure.db in CurPath. When it
 * opens, the placeholder tabs are replaced by one tab per section. Only after that is the tab
 * bar's change signal connected to TabControl1Change(), which reads the current tab's subsections
 * into ListBox1.
 */
#include "profile_browser/main_window.h"

#include "platform/ui/captions.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/message_boxes.h"

namespace {

// Wraps content in a titled group box. The box's layout makes the content its child, so the caller
// keeps only the box.
QGroupBox *groupWith(const QString &title, QWidget *content) {
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(content);
    return box;
}

}  // namespace

namespace {

// Shown both when the database cannot be opened and when a read times out.
const QString kConnectionFailed = QStringLiteral("Ошибка подключения к базе данных SQLite");

}  // namespace

TForm1::TForm1(const QString &curPath, QWidget *parent) : QMainWindow(parent), CurPath(curPath) {
    buildLayout();
    if (!store_.open(profile_browser::HeadingStore::databasePath(CurPath))) {
        platform::showMessage(kConnectionFailed);
    } else {
        loadSections();
    }
    // Connected after the first load, so tab changes made while building and loading do not call
    // the slot. loadSections() calls it once itself.
    connect(TabControl1, &QTabBar::currentChanged, this, &TForm1::TabControl1Change);
}

void TForm1::loadSections() {
    profile_browser::HeadingRows sections;
    {
        // QTabBar reports every removal and addition as a change of tab; the
        // list is loaded once, below.
        const QSignalBlocker quiet(TabControl1);
        while (TabControl1->count() > 0) TabControl1->removeTab(0);
        sections = store_.sections();
        for (const QString &section : sections.values) {
            // The tab shows the name as it is; the query takes it unescaped.
            const int tab = TabControl1->addTab(platform::dataCaption(section));
            TabControl1->setTabData(tab, section);
        }
        // With no sections the bar stays empty and currentIndex() is -1, so the listing below only
        // clears the list.
        if (TabControl1->count() > 0) TabControl1->setCurrentIndex(0);
    }
    // A break keeps the tabs read so far but lists no subsections, so the list stays empty until
    // the user changes tab.
    if (sections.outcome == profile_browser::ReadOutcome::BrokeOff) {
        platform::showMessage(QStringLiteral("Облом!"));
        return;
    }
    // A database that does not answer in time is as good as not connected.
    if (sections.outcome == profile_browser::ReadOutcome::TimedOut) {
        platform::showMessage(kConnectionFailed);
        return;
    }
    // Every other outcome, OverLimit and Unreadable included, goes on to the listing.
    TabControl1Change();
}

void TForm1::TabControl1Change() {
    ListBox1->clear();
    const int current = TabControl1->currentIndex();
    if (current < 0) return;
    const QVariant section = TabControl1->tabData(current);
    const profile_browser::HeadingRows rows =
        store_.subsections(section.isValid() ? section.toString() : TabControl1->tabText(current));
    // Rows are added before the outcome is looked at, so a broken-off or timed-out read still
    // shows what it got.
    ListBox1->addItems(rows.values);
    if (rows.outcome == profile_browser::ReadOutcome::BrokeOff)
        platform::showMessage(QStringLiteral("Облом!"), this);
    else if (rows.outcome == profile_browser::ReadOutcome::TimedOut)
        platform::showMessage(kConnectionFailed, this);
}

void TForm1::buildLayout() {
    setWindowTitle(QStringLiteral("Wyndlass"));
    menuBar()->addMenu(QStringLiteral("Файл"));
    menuBar()->addMenu(QStringLiteral("Помощь"));
    statusBar()->setSizeGripEnabled(true);

    // The persons' grid: cells of 150 x 180.
    StringGrid1 = new QTableWidget(1, 8);
    StringGrid1->horizontalHeader()->setVisible(false);
    StringGrid1->verticalHeader()->setVisible(false);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(150);
    StringGrid1->verticalHeader()->setDefaultSectionSize(180);
    GroupBox1 = groupWith(QStringLiteral("Список персон"), StringGrid1);

    // The summary page: its view never loads a page, so a plain panel stands in.
    auto *summary = new QFrame;
    summary->setFrameShape(QFrame::StyledPanel);
    summary->setAutoFillBackground(true);
    summary->setBackgroundRole(QPalette::Base);
    WebBrowser1 = summary;

    // The page of single points: section tabs over list, description, media.
    TabControl1 = new QTabBar;
    // Tabs keep their natural width. When sections outnumber the room, scroll buttons appear
    // instead of squeezed tabs.
    TabControl1->setExpanding(false);
    TabControl1->setUsesScrollButtons(true);
    for (const char *design : {"Документы", "Тело", "Имущество", "Знания", "Дух"})
        TabControl1->addTab(QString::fromUtf8(design));

    ListBox1 = new QListWidget;
    auto *parameters = groupWith(QStringLiteral("Параметры"), ListBox1);

    Memo1 = new QPlainTextEdit;
    auto *description = groupWith(QStringLiteral("Описание"), Memo1);

    Image1 = new QLabel;
    Image1->setAlignment(Qt::AlignCenter);
    // An explicit minimum replaces the label's content-based minimum size hint, so the splitter
    // can shrink this pane below whatever the label shows.
    Image1->setMinimumSize(1, 1);
    PageControl2 = new QTabWidget;
    PageControl2->setTabPosition(QTabWidget::South);
    PageControl2->addTab(Image1, QStringLiteral("Изображение"));
    PageControl2->addTab(new QWidget, QStringLiteral("Видео"));
    PageControl2->addTab(new QWidget, QStringLiteral("Звук"));

    auto *details = new QSplitter(Qt::Horizontal);
    details->addWidget(parameters);
    details->addWidget(description);
    details->addWidget(PageControl2);
    details->setStretchFactor(0, 0);
    // Only the description pane takes extra width when the window grows. 258, 330 and 339 are the
    // starting widths.
    details->setStretchFactor(1, 1);
    details->setStretchFactor(2, 0);
    details->setSizes({258, 330, 339});

    auto *points = new QWidget;
    auto *pointsLayout = new QVBoxLayout(points);
    pointsLayout->setContentsMargins(4, 4, 4, 4);
    pointsLayout->setSpacing(0);
    pointsLayout->addWidget(TabControl1);
    pointsLayout->addWidget(details, 1);

    PageControl1 = new QTabWidget;
    PageControl1->setTabPosition(QTabWidget::West);
    PageControl1->addTab(summary, QStringLiteral("Итоговая характеристика"));
    PageControl1->addTab(points, QStringLiteral("Отдельные моменты"));
    PageControl1->setCurrentWidget(points);

    auto *main = new QSplitter(Qt::Vertical);
    main->addWidget(GroupBox1);
    main->addWidget(PageControl1);
    main->setStretchFactor(1, 1);
    // Neither the persons' box nor the pages can be dragged shut, and the lower part takes any
    // extra height.
    main->setChildrenCollapsible(false);
    main->setSizes({209, 429});
    setCentralWidget(main);

    // 638 is 209 + 429, the splitter's starting heights, and the menu bar's height is added on
    // top.
    resize(964, 638 + menuBar()->sizeHint().height());
}
