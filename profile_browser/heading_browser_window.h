#pragma once
#include <QMainWindow>
#include <QString>

#include "profile_browser/heading_store.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QSplitter;
class QTabBar;
class QTabWidget;
class QTableWidget;

namespace wyndlass {

// Wyndlass's one window. The sections of Structure.db (beside the program)
// are the section tabs, the subsections of the chosen tab fill the list below
// them; the rest of the window is laid out for later use and does nothing.
//
// A database that cannot be opened is reported, and the window keeps the
// placeholder tabs "Документы", "Тело", "Имущество", "Знания", "Дух" with an
// empty list. A read that breaks off part way is reported with "Облом!" and
// keeps what was read; a statement that cannot be prepared because there is
// no table "structure" (or it lacks the two columns) leaves the tabs or the
// list empty without a message. A table that is there but cannot be read, or
// does not answer within the time limit, is reported as a connection failure.
// A read stopped by a cap (a value far too long for a heading, SQLite's
// memory or temporary files) is reported with the store's message, which
// names the file and the cap.
class HeadingBrowserWindow : public QMainWindow {
    Q_OBJECT
public:
    // store: the program's heading store, owned by main() and kept open by
    // the window for its whole life. folder: the folder that holds
    // Structure.db, the program's own folder unless a test passes another.
    HeadingBrowserWindow(HeadingStore &store, const QString &folder, QWidget *parent = nullptr);

    QTabBar *sectionTabs() const { return sectionTabs_; }
    QListWidget *subsectionList() const { return subsectionList_; }
    QTabWidget *pageTabs() const { return pageTabs_; }
    QTabWidget *mediaTabs() const { return mediaTabs_; }

public slots:
    // Lists the subsections of the selected section tab.
    void showSubsections();

private:
    void buildLayout();
    void loadSections();

    HeadingStore &store_;
    QString folder_;

    QGroupBox *personsBox_ = nullptr;        // "Список персон"
    QTableWidget *personsGrid_ = nullptr;
    QTabWidget *pageTabs_ = nullptr;         // "Итоговая характеристика", "Отдельные моменты"
    QWidget *summaryView_ = nullptr;         // the summary page's view, never loaded
    QTabBar *sectionTabs_ = nullptr;
    QListWidget *subsectionList_ = nullptr;  // "Параметры"
    QPlainTextEdit *descriptionEditor_ = nullptr;  // "Описание"
    QTabWidget *mediaTabs_ = nullptr;        // "Изображение", "Видео", "Звук"
    QLabel *pictureView_ = nullptr;
};

}  // namespace wyndlass
