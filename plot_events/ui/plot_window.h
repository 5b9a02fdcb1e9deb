#pragma once
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/ui/file_dialogs.h"
#include "platform/ui/memo_adapter.h"
#include "plot_events/engine/plot_text.h"

class QAction;
class QComboBox;
class QGroupBox;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTimer;

namespace orbelline {

class GroupEditorDialog;
class NameDialog;
struct ProgramState;

// Orbelline's main window. On the left the library: the theme list, the
// groups of the current theme and the events of the current group (sorted);
// in the middle the plot editor; on the right the variants of the line last
// clicked. Events reach the plot by hand or at random, from the current group
// or from the pool of all events of the current theme (ProgramState::pool).
//
// Choosing a theme reloads its groups, selects the first, shows its events
// and rebuilds the pool; choosing another group only shows its events. The
// pool is therefore rebuilt only when a theme that has groups is chosen: it
// keeps the previous theme's events after a theme without groups, after a
// random group and after a group was edited.
//
// Selecting by program never runs the "chosen" steps; only the user's choice
// (or the commands that say so) does.
class PlotWindow : public QMainWindow {
    Q_OBJECT
public:
    // Lists the library and chooses its first theme, then applies the stored
    // variants setting. The state must outlive the window.
    explicit PlotWindow(ProgramState &state, QWidget *parent = nullptr);
    // Stores the variants setting.
    ~PlotWindow() override;

    // What "О программе" shows (nothing until set).
    void setAboutShower(std::function<void()> show) { showAbout_ = std::move(show); }

    // The library.
    void loadThemeList();
    void chooseTheme();
    // False when the group file could not be read (a message was shown).
    bool chooseGroup();
    bool buildEventPool();
    void chooseRandomTheme();
    void chooseRandomGroup();
    // Lists the themes again and re-selects the theme and group shown before
    // by name, reloading the groups, so the theme list never names another
    // theme than the one whose groups are shown.
    void refreshLists();

    // Adding events at the end of the plot.
    void addRandomGroupEvent();   // "Событие из текущей группы", "Случайное событие"
    void addRandomPoolEvent();    // "Любое событие"
    void addTenRandomEvents();    // "Десяток случайных событий"
    void addAllGroupEvents();     // "Все события из группы"
    void addSelectedEvent();      // double click on the events list

    // "Удалить строку", "Дублировать", "Выше", "Ниже", "В начало", "В конец".
    void runLineCommand(LineCommand command);

    // Plot files.
    // Both empty the variants too: they were the variants of a line now gone.
    void newPlot();               // "Новый": empty plot, next save asks for a name
    void clearPlot();             // "Очистить сценарий": empty plot, same file
    void openPlot();
    void savePlot();
    void savePlotAs();
    // The plot's open or save dialog with its encoding choice: false when
    // cancelled; otherwise the dialog's encoding is kept in dialogEncoding
    // (and, when it is one of the six, as the plot's) and the file in path.
    bool choosePlotFile(platform::FileDialogKind kind, int &dialogEncoding, QString *path);
    void copyPlot();
    void updatePlotCaption();     // "Сценарий (n)", within a second of a change

    // Variants.
    void requestVariants();       // a click in the plot
    void useSelectedVariant();    // double click on a variant
    void setVariantsShown(bool shown);
    bool variantsShown() const;

    // Library editing. The show* commands run the dialogs modally; the
    // *Named functions are their action buttons (true: the dialog closes).
    void showNewThemeDialog();
    void showRenameThemeDialog();
    void showNewGroupDialog();
    void showRenameGroupDialog();
    void showGroupEditor();
    bool createThemeNamed(const QString &name);
    bool renameThemeTo(const QString &name);
    bool createGroupNamed(const QString &name);
    bool renameGroupTo(const QString &name);
    void deleteCurrentTheme();
    void deleteCurrentGroup();
    // Fills the group editor with the current group; false (nothing to edit,
    // or the file could not be read and a message was shown) when it must
    // not be shown.
    bool prepareGroupEditor();
    bool saveEditedGroup(const QString &text);

    // Help.
    void openHelp();
    void openOnlineHelp();
    void showAbout();

    // Writes Orbelline.ini now (the destructor does it once more only when
    // this was not called).
    void storeSettings();

    // For tests and the benchmark: controls and commands by caption.
    QAction *command(const QString &caption) const;
    QComboBox *themeList() const { return themeList_; }
    QListWidget *groupList() const { return groupList_; }
    QListWidget *eventList() const { return eventList_; }
    QListWidget *variantsList() const { return variantsList_; }
    QPlainTextEdit *plotEditor() const { return plotEditor_; }
    platform::MemoAdapter &plot() { return plot_; }
    QGroupBox *themeBox() const { return themeBox_; }
    QGroupBox *groupBox() const { return groupBox_; }
    QGroupBox *eventBox() const { return eventBox_; }
    QGroupBox *plotBox() const { return plotBox_; }
    QGroupBox *variantsBox() const { return variantsBox_; }
    NameDialog *newThemeDialog() const { return newThemeDialog_; }
    NameDialog *renameThemeDialog() const { return renameThemeDialog_; }
    NameDialog *newGroupDialog() const { return newGroupDialog_; }
    NameDialog *renameGroupDialog() const { return renameGroupDialog_; }
    GroupEditorDialog *groupEditor() const { return groupEditor_; }
    QList<QPushButton *> bottomButtons() const { return bottomButtons_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    void buildCommands();
    QAction *addCommand(QMenu *menu, const QString &caption, void (PlotWindow::*handler)(),
                        const QKeySequence &shortcut = {});
    QString currentThemeName() const;
    QString currentThemeFolder() const;
    QString currentGroupName() const;
    QStringList groupNames() const;
    void selectGroupByName(const QString &name);
    void setEvents(QStringList events);
    void appendPlotLine(const QString &line);
    // Appends the lines at the end of the plot in one edit.
    void appendPlotLines(const QStringList &lines);
    void replacePlotText(const QString &text);
    int currentLine() const;
    void showVariantsReply(const QStringList &variants);
    // Drops the running request and the listed variants.
    void clearVariants();
    // A line of the pool drawn at random; empty when the pool is.
    QString randomPoolEvent();
    // Writes the plot to path in the plot's encoding once any loss is agreed
    // to (platform/ui/text_file_questions.h); false when declined or failed.
    bool writePlotTo(const QString &path);
    void showReadError(const QString &path, const QString &error);
    void showWriteError(const QString &path, const QString &error);
    void setThemeIndexQuietly(int index);
    // Reloads the theme list and shows the theme of that name.
    void showThemeNamed(const QString &name);

    ProgramState &state_;
    std::function<void()> showAbout_;
    bool settingsStored_ = false;

    QGroupBox *themeBox_;
    QGroupBox *groupBox_;
    QGroupBox *eventBox_;
    QGroupBox *plotBox_;
    QGroupBox *variantsBox_;
    QComboBox *themeList_;
    QListWidget *groupList_;
    QListWidget *eventList_;
    QListWidget *variantsList_;
    QPlainTextEdit *plotEditor_;
    platform::MemoAdapter plot_;
    QSplitter *mainSplitter_;
    QList<QPushButton *> bottomButtons_;
    QList<QMenu *> menus_;
    QAction *variantsAction_ = nullptr;
    QTimer *captionTimer_;

    NameDialog *newThemeDialog_;
    NameDialog *renameThemeDialog_;
    NameDialog *newGroupDialog_;
    NameDialog *renameGroupDialog_;
    GroupEditorDialog *groupEditor_;

    int openEncoding_ = 4;    // the text dialogs' encoding index (UTF-8 at first)
    int saveEncoding_ = 4;
};

}  // namespace orbelline
