#pragma once
#include "passage_search/engine/thematic_lists.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTimer;

// "Тематический список": the thematic list last clicked in the word-list
// composer, with twenty-two text tools in the memo's context menu (also on
// F1..F12, Shift+F1..F3 and Ctrl+F1..F7 while the window is active) and
// "Сохранить", which asks first and then writes the memo back to the list's
// file (the session's thematicListPath) as UTF-8 with a byte-order mark and CR LF breaks.
// Non-modal; made a child window of the composer so that it stays usable
// while the composer runs modally.
namespace marlowick {

struct SearchSession;

class ThematicListEditor : public QMainWindow {
    Q_OBJECT
public:
    ThematicListEditor(SearchSession &session, QWidget *parent = nullptr);
    ~ThematicListEditor() override;

    // Loads the list file into the memo. Only when it could be read does
    // thematicListPath become its path; otherwise a message tells why, and
    // the memo and thematicListPath stay as they were.
    bool loadList(const QString &path);

    // Shows the window centred on its owner (brought forward when shown).
    void showEditor();

    void applyTool(ListTool tool);
    void toUpperCase() { applyTool(ListTool::Upper); }
    void toLowerCase() { applyTool(ListTool::Lower); }
    void firstLetterUpper() { applyTool(ListTool::FirstUpper); }
    void firstLettersUpper() { applyTool(ListTool::FirstUpperEach); }
    void sortAlphabetically() { applyTool(ListTool::SortAlphabet); }
    void sortByLength() { applyTool(ListTool::SortLength); }
    void reverseOrder() { applyTool(ListTool::Reverse); }
    void deleteEmptyLines() { applyTool(ListTool::DeleteEmpty); }
    void deleteRepeatedLines() { applyTool(ListTool::DeleteRepeats); }
    void trimLines() { applyTool(ListTool::Trim); }
    void collapseBlanks() { applyTool(ListTool::CollapseBlanks); }
    void tabsToBlanks() { applyTool(ListTool::TabsToBlanks); }
    void tabsToBreaks() { applyTool(ListTool::TabsToBreaks); }
    void commasToBreaks() { applyTool(ListTool::CommasToBreaks); }
    void semicolonsToBreaks() { applyTool(ListTool::SemicolonsToBreaks); }
    void oneWordPerLine() { applyTool(ListTool::OneWordPerLine); }
    void firstWordOnly() { applyTool(ListTool::FirstWordOnly); }
    void cutAfterTab() { applyTool(ListTool::CutAfterTab); }
    void removeRoundBrackets() { applyTool(ListTool::RemoveRound); }
    void removeSquareBrackets() { applyTool(ListTool::RemoveSquare); }
    void removeCurlyBrackets() { applyTool(ListTool::RemoveCurly); }
    void removeTags() { applyTool(ListTool::RemoveAngle); }

    void save();            // "Сохранить", Ctrl+S
    void closeWindow();     // "Закрыть"
    void refreshCount();    // "Записей: n"

    QString text() const;   // the memo, CR LF breaks
    void setText(const QString &text);

    QPlainTextEdit *listEdit;
    QPushButton *closeButton;
    QPushButton *saveButton;
    QMenu *toolMenu;
    QAction *ToolActions[kListToolCount];
    QAction *SaveAction;
    QLabel *StatusPanels[2];
    QTimer *countTimer;

private:
    SearchSession &session_;
};

// The question asked before saving, and its title.
QString saveChangesText();
QString confirmationCaption();

}  // namespace marlowick
