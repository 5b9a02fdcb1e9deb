/*
 * Shows headings read from a database-backed store: section tabs above the chosen section's
 * subsections, beside a description editor and media tabs, all under a persons grid. The
 * constructor builds the widgets, opens the store's database in the given folder and, when that
 * succeeds, loads the sections. The tab bar's change signal is connected only after that first
 * load, and loadSections lists the first section's subsections itself. Each read returns
 * HeadingRows, and its outcome decides which message, if any, is shown.
 */
#include "profile_browser/heading_browser_window.h"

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

namespace wyndlass {

namespace {

// The box gets the layout, and adding the content to it reparents the content into the box.
QGroupBox *groupWith(const QString &title, QWidget *content) {
    auto *box = new QGroupBox(title);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(content);
    return box;
}

// Shown when the database cannot be opened, and also when a read times out or its table cannot be
// read.
const QString kConnectionFailed = QStringLiteral("Ошибка подключения к базе данных SQLite");

}  // namespace

HeadingBrowserWindow::HeadingBrowserWindow(HeadingStore &store, const QString &folder, QWidget *parent)
    : QMainWindow(parent), store_(store), folder_(folder) {
    buildLayout();
    // When opening fails, the five tabs added by buildLayout stay, without tab data.
    if (!store_.open(HeadingStore::databasePath(folder_))) {
        platform::showMessage(kConnectionFailed);
    } else {
        loadSections();
    }
    connect(sectionTabs_, &QTabBar::currentChanged, this, &HeadingBrowserWindow::showSubsections);
}

void HeadingBrowserWindow::loadSections() {
    HeadingRows sections;
    {
        // QTabBar reports every removal and addition as a change of tab; the
        // list is loaded once, below.
        const QSignalBlocker quiet(sectionTabs_);
        while (sectionTabs_->count() > 0) sectionTabs_->removeTab(0);
        // The tabs list whatever values came back, even for a failed read; the message comes after
        // the blocker is gone.
        sections = store_.sections();
        for (const QString &section : sections.values) {
            // The tab shows the name as it is; the query takes it unescaped.
            const int tab = sectionTabs_->addTab(platform::dataCaption(section));
            sectionTabs_->setTabData(tab, section);
        }
        // Selecting while blocked emits nothing, so the subsections are shown explicitly at the
        // end.
        if (sectionTabs_->count() > 0) sectionTabs_->setCurrentIndex(0);
    }
    // Each failure shows one message and returns without touching the subsection list. The checks
    // run in this order: broken off, over the limit, then no connection.
    if (sections.outcome == ReadOutcome::BrokeOff) {
        platform::showMessage(QStringLiteral("Облом!"));
        return;
    }
    if (sections.outcome == ReadOutcome::OverLimit) {
        platform::showMessage(sections.error);
        return;
    }
    // A database that does not answer in time, or whose table cannot be read
    // at all, is as good as not connected.
    if (sections.outcome == ReadOutcome::TimedOut || sections.outcome == ReadOutcome::Unreadable) {
        platform::showMessage(kConnectionFailed);
        return;
    }
    showSubsections();
}

void HeadingBrowserWindow::showSubsections() {
    // Cleared first, so after a failed read the list holds only the rows that read did return.
    subsectionList_->clear();
    const int current = sectionTabs_->currentIndex();
    // The index is -1 when the bar has no tabs.
    if (current < 0) return;
    const QVariant section = sectionTabs_->tabData(current);
    // Tabs from loadSections carry the raw name as data. The built-in tabs have no data, so their
    // text is queried instead.
    const HeadingRows rows =
        store_.subsections(section.isValid() ? section.toString() : sectionTabs_->tabText(current));
    // Rows are listed even when the outcome reports a failure.
    subsectionList_->addItems(rows.values);
    if (rows.outcome == ReadOutcome::BrokeOff)
        platform::showMessage(QStringLiteral("Облом!"), this);
    else if (rows.outcome == ReadOutcome::TimedOut || rows.outcome == ReadOutcome::Unreadable)
        platform::showMessage(kConnectionFailed, this);
    else if (rows.outcome == ReadOutcome::OverLimit)
        platform::showMessage(rows.error, this);
}

void HeadingBrowserWindow::buildLayout() {
    setWindowTitle(QStringLiteral("Wyndlass"));
    menuBar()->addMenu(QStringLiteral("Файл"));
    menuBar()->addMenu(QStringLiteral("Помощь"));
    statusBar()->setSizeGripEnabled(true);

    // The persons' grid: cells of 150 x 180.
    personsGrid_ = new QTableWidget(1, 8);
    personsGrid_->horizontalHeader()->setVisible(false);
    personsGrid_->verticalHeader()->setVisible(false);
    personsGrid_->horizontalHeader()->setDefaultSectionSize(150);
    personsGrid_->verticalHeader()->setDefaultSectionSize(180);
    personsBox_ = groupWith(QStringLiteral("Список персон"), personsGrid_);

    // The summary page: its view never loads a page, so a plain panel stands in.
    auto *summary = new QFrame;
    summary->setFrameShape(QFrame::StyledPanel);
    summary->setAutoFillBackground(true);
    summary->setBackgroundRole(QPalette::Base);
    summaryView_ = summary;

    // The page of single points: section tabs over list, description, media.
    sectionTabs_ = new QTabBar;
    sectionTabs_->setExpanding(false);
    sectionTabs_->setUsesScrollButtons(true);
    for (const char *design : {"Документы", "Тело", "Имущество", "Знания", "Дух"})
        sectionTabs_->addTab(QString::fromUtf8(design));

    subsectionList_ = new QListWidget;
    auto *parameters = groupWith(QStringLiteral("Параметры"), subsectionList_);

    descriptionEditor_ = new QPlainTextEdit;
    auto *description = groupWith(QStringLiteral("Описание"), descriptionEditor_);

    pictureView_ = new QLabel;
    pictureView_->setAlignment(Qt::AlignCenter);
    pictureView_->setMinimumSize(1, 1);
    mediaTabs_ = new QTabWidget;
    mediaTabs_->setTabPosition(QTabWidget::South);
    mediaTabs_->addTab(pictureView_, QStringLiteral("Изображение"));
    mediaTabs_->addTab(new QWidget, QStringLiteral("Видео"));
    mediaTabs_->addTab(new QWidget, QStringLiteral("Звук"));

    auto *details = new QSplitter(Qt::Horizontal);
    details->addWidget(parameters);
    details->addWidget(description);
    details->addWidget(mediaTabs_);
    // Only the description column grows or shrinks with the splitter; 258, 330 and 339 are the
    // starting widths.
    details->setStretchFactor(0, 0);
    details->setStretchFactor(1, 1);
    details->setStretchFactor(2, 0);
    details->setSizes({258, 330, 339});

    auto *points = new QWidget;
    auto *pointsLayout = new QVBoxLayout(points);
    pointsLayout->setContentsMargins(4, 4, 4, 4);
    pointsLayout->setSpacing(0);
    pointsLayout->addWidget(sectionTabs_);
    pointsLayout->addWidget(details, 1);

    pageTabs_ = new QTabWidget;
    pageTabs_->setTabPosition(QTabWidget::West);
    pageTabs_->addTab(summary, QStringLiteral("Итоговая характеристика"));
    pageTabs_->addTab(points, QStringLiteral("Отдельные моменты"));
    // The single-points page opens first, because the summary page is only a plain panel.
    pageTabs_->setCurrentWidget(points);

    auto *main = new QSplitter(Qt::Vertical);
    main->addWidget(personsBox_);
    main->addWidget(pageTabs_);
    // Only the pages grow with the window, and neither part can be collapsed to nothing.
    main->setStretchFactor(1, 1);
    main->setChildrenCollapsible(false);
    main->setSizes({209, 429});
    setCentralWidget(main);

    // The menu bar's height is added, so the area below it starts 638 pixels high.
    resize(964, 638 + menuBar()->sizeHint().height());
}

}  // namespace wyndlass
