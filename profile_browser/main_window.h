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

// Wyndlass's one window. The sections of Structure.db (beside the program)
// are the tabs of TabControl1, the subsections of the chosen tab fill
// ListBox1; the rest of the window is laid out for later use and does nothing.
//
// A database that cannot be opened is reported, and the window keeps the
// placeholder tabs "Документы", "Тело", "Имущество", "Знания", "Дух" with an
// empty list. A read that breaks off part way is reported with "Облом!" and
// keeps what was read; a statement that cannot be prepared at all (no table
// "structure") leaves the tabs or the list empty without a message.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // curPath: the folder that holds Structure.db, the program's own folder
    // unless a test passes another.
    explicit TForm1(const QString &curPath, QWidget *parent = nullptr);

    QString CurPath;

    QGroupBox *GroupBox1 = nullptr;       // "Список персон"
    QTableWidget *StringGrid1 = nullptr;
    QTabWidget *PageControl1 = nullptr;   // tabs on the left
    QWidget *WebBrowser1 = nullptr;       // the summary page's view, never loaded
    QTabBar *TabControl1 = nullptr;       // sections
    QListWidget *ListBox1 = nullptr;      // subsections
    QPlainTextEdit *Memo1 = nullptr;
    QTabWidget *PageControl2 = nullptr;   // tabs at the bottom
    QLabel *Image1 = nullptr;

public slots:
    // Lists the subsections of the selected tab.
    void TabControl1Change();

private:
    void buildLayout();
    void loadSections();

    profile_browser::HeadingStore store_;
};
