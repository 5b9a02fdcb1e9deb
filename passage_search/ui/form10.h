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
// file (FilterFilename) as UTF-8 with a byte-order mark and CR LF breaks.
// Non-modal; made a child window of the composer so that it stays usable
// while the composer runs modally.
namespace marlowick {

class TForm10 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm10(QWidget *parent = nullptr);
    ~TForm10() override;

    // Loads the list file into the memo. Only when it could be read does
    // FilterFilename become its path; otherwise a message tells why, and the
    // memo and FilterFilename stay as they were.
    bool loadList(const QString &path);

    // Shows the window centred on its owner (brought forward when shown).
    void showEditor();

    void applyTool(ListTool tool);
    void N1Click() { applyTool(ListTool::Upper); }
    void N2Click() { applyTool(ListTool::Lower); }
    void N3Click() { applyTool(ListTool::FirstUpper); }
    void N9Click() { applyTool(ListTool::FirstUpperEach); }
    void N5Click() { applyTool(ListTool::SortAlphabet); }
    void N10Click() { applyTool(ListTool::SortLength); }
    void N12Click() { applyTool(ListTool::Reverse); }
    void N6Click() { applyTool(ListTool::DeleteEmpty); }
    void N21Click() { applyTool(ListTool::DeleteRepeats); }
    void N13Click() { applyTool(ListTool::Trim); }
    void N15Click() { applyTool(ListTool::CollapseBlanks); }
    void N16Click() { applyTool(ListTool::TabsToBlanks); }
    void N27Click() { applyTool(ListTool::TabsToBreaks); }
    void N28Click() { applyTool(ListTool::CommasToBreaks); }
    void N29Click() { applyTool(ListTool::SemicolonsToBreaks); }
    void N17Click() { applyTool(ListTool::OneWordPerLine); }
    void N19Click() { applyTool(ListTool::FirstWordOnly); }
    void N20Click() { applyTool(ListTool::CutAfterTab); }
    void N22Click() { applyTool(ListTool::RemoveRound); }
    void N24Click() { applyTool(ListTool::RemoveSquare); }
    void N25Click() { applyTool(ListTool::RemoveCurly); }
    void N23Click() { applyTool(ListTool::RemoveAngle); }

    void BitBtn2Click();  // "Сохранить", Ctrl+S
    void BitBtn1Click();  // "Закрыть"
    void Timer1Timer();   // "Записей: n"

    QString text() const;                 // the memo, CR LF breaks
    void setText(const QString &text);

    QPlainTextEdit *Memo1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
    QMenu *PopupMenu1;
    QAction *ToolActions[kListToolCount];
    QAction *SaveAction;
    QLabel *StatusPanels[2];
    QTimer *Timer1;
};

// The question asked before saving, and its title.
QString saveChangesText();
QString confirmationCaption();

}  // namespace marlowick
