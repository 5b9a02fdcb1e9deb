#pragma once
#include "platform/ui/memo_adapter.h"
#include "speech_stylizer/engine/random_source.h"
#include "speech_stylizer/engine/text_commands.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace tovarle {

// Tovarle's one window: a text memo under three toolbars. Every text command
// works on the memo's selection, replaces it in one undo step and (except
// "Числа в слова") leaves the result selected, so the next command can be
// applied to it at once.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The memo, seen with CR LF line breaks.
    platform::MemoAdapter &memo() { return memo_; }
    QPlainTextEdit *memoWidget() const { return Memo1; }
    // The menu command of that caption ("Картавый", "Сохранить как"), or null.
    QAction *command(const QString &caption) const { return commands_.value(caption); }

    // Replaces the clock-seeded random source (tests).
    void setRandomSource(std::unique_ptr<RandomSource> random);
    // Replaces the font dialog (tests): given the current font, the chosen one
    // or nothing when cancelled.
    using FontChooser = std::function<std::optional<QFont>(QWidget *parent, const QFont &current)>;
    void setFontChooser(FontChooser chooser) { fontChooser_ = std::move(chooser); }
    // Shows the About box; main() hands over the one made at start-up.
    void setAboutShower(std::function<void()> show) { showAbout_ = std::move(show); }

    // The file names and encoding indexes the two file dialogs start with.
    QString openFileName() const { return openFile_.name; }
    QString saveFileName() const { return saveFile_.name; }
    int saveEncodingIndex() const { return saveFile_.encoding; }

public slots:
    // "Файл"
    void N20Click();  // Новый
    void N4Click();   // Открыть
    void N6Click();   // Сохранить
    void N7Click();   // Сохранить как
    void N9Click();   // Выход
    // "Редактирование"
    void CopyTextClick();
    void PasteTextClick();
    // "Нарушения речи"
    void N36Click();  // Картавый
    void N45Click();  // Шепелявый
    void N46Click();  // Заика
    void N47Click();  // Ребёнок
    void N48Click();  // Пьяный
    // "Национальные особенности"
    void N50Click();  // Азиат
    void N51Click();  // Американец
    void N52Click();  // Африканец
    void N53Click();  // Европеец
    void N54Click();  // Кавказец
    void N55Click();  // Русский
    void N56Click();  // Украинец
    // "Добавить восклицания"
    void N38Click();  // Комплимент
    void N13Click();  // Благодарность
    void N39Click();  // Надежда
    void N40Click();  // Удивление
    void N42Click();  // Досада
    void N43Click();  // Страх
    void N14Click();  // Недовольство
    void N44Click();  // Брань
    // "Дополнительно"
    void N34Click();  // По буквам
    void N32Click();  // По цифрам
    void N31Click();  // По слогам
    void N33Click();  // Числа в слова
    // "Настройки" and "Помощь"
    void N21Click();  // Шрифт
    void N15Click();  // Справка
    void N17Click();  // Сетевая справка (обновляется)
    void N19Click();  // О программе

private:
    struct DialogFile {
        QString name;
        int encoding = 0;
    };

    void buildMenus();
    void buildToolBars();
    QAction *addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                        void (TForm1::*handler)());
    QToolBar *addButtonBar(const QString &name, const QSize &buttonSize, const QColor &colour,
                           const QList<std::pair<QString, QString>> &buttons);

    // The selection rewritten in one undo step; the result is selected when
    // selectResult is set, else the caret stands after it. Nothing selected:
    // nothing changes.
    void rewriteSelection(const std::function<QString(const QString &)> &rewrite, bool selectResult = true);
    // Replaces the selection (or inserts at the caret) as one undo step.
    void replaceSelectionInOneStep(const QString &text);
    void insertExclamation(Mood mood);
    bool writeTo(const DialogFile &file);

    QPlainTextEdit *Memo1 = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QToolBar *ToolBar3 = nullptr;
    platform::MemoAdapter memo_;
    QHash<QString, QAction *> commands_;

    QString curPath_;
    DialogFile openFile_;
    DialogFile saveFile_;
    // Cleared by "Новый", so "Сохранить" asks for a name instead of writing
    // the new text over the last file.
    bool saveFileChosen_ = false;

    std::unique_ptr<RandomSource> random_;
    FontChooser fontChooser_;
    std::function<void()> showAbout_;
};

}  // namespace tovarle
