#pragma once
#include <QHash>
#include <QMainWindow>

#include <functional>

class QAction;
class QLabel;
class QStackedWidget;
class QMenu;
class QTabWidget;

namespace platform {
class WebPageView;
}

namespace dalvenne {

struct CollectionState;
class MarkingTab;
class SearchTab;

// Dalvenne's one window: the marking tab, the search tab (in front at
// start-up) and the collection page "Репозиторий сцен" (a note in its place
// while no service host is set), under the menus "Файл", "Редактирование",
// "База данных" and "Помощь".
//
// Constructing the window connects the collection, fills the lists and the
// search lists, in that order. A collection that cannot be opened shows one
// message, "Ошибка подключения к базе данных" with the reason below it, and
// leaves the search lists empty. Destroying it writes Dalvenne.ini.
class CollectionWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit CollectionWindow(CollectionState &state, QWidget *parent = nullptr);
    ~CollectionWindow() override;

    MarkingTab *markingTab() const { return markingTab_; }
    SearchTab *searchTab() const { return searchTab_; }
    QTabWidget *tabs() const { return tabs_; }
    platform::WebPageView *collectionPage() const { return collectionPage_; }
    // Shown in place of the page while no service host is set.
    QLabel *noPageNote() const { return noPageNote_; }
    // The menu command of that caption ("Сжать данные"), or null.
    QAction *command(const QString &caption) const { return commands_.value(caption); }
    // Shows the About box; main() hands over the one made at start-up.
    void setAboutShower(std::function<void()> show) { showAbout_ = std::move(show); }

    // "Файл"
    void openText();
    void quit();
    // "Редактирование": on the current tab's text.
    void copyText();
    void pasteText();
    // "База данных"
    void chooseDatabase();
    void importData();
    void deleteAllRecords();
    void compactDatabase();
    // "Помощь"
    void openHelp();
    void openOnlineHelp();
    void showAbout();

    // What a switch to a tab does: the search tab refreshes its lists (and
    // drops every choice), the collection page loads anew.
    void tabChosen(int index);

private:
    enum Tab { MarkingTabIndex = 0, SearchTabIndex = 1, PageTabIndex = 2 };

    void buildMenus();
    QAction *addCommand(QMenu *menu, const QString &caption, void (CollectionWindow::*handler)());
    QString chooseCollectionFile();
    void showCollectionPage();

    CollectionState &state_;
    QTabWidget *tabs_;
    MarkingTab *markingTab_;
    SearchTab *searchTab_;
    QStackedWidget *pageTab_;
    platform::WebPageView *collectionPage_;
    QLabel *noPageNote_;
    QHash<QString, QAction *> commands_;
    QAction *deleteMarkedOption_ = nullptr;
    std::function<void()> showAbout_;
};

}  // namespace dalvenne
