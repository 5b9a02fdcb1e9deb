#pragma once
#include "platform/ui/memo_adapter.h"
#include "speech_stylizer/ui/stylizer_state.h"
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
class StylizerWindow : public QMainWindow {
    Q_OBJECT

public:
    // state outlives the window.
    explicit StylizerWindow(StylizerState &state, QWidget *parent = nullptr);
    ~StylizerWindow() override;

    // The memo, seen with CR LF line breaks.
    platform::MemoAdapter &memo() { return memo_; }
    QPlainTextEdit *editorWidget() const { return textEditor_; }
    // The menu command of that caption ("Картавый", "Сохранить как"), or null.
    QAction *command(const QString &caption) const { return commands_.value(caption); }

    // Replaces the clock-seeded random source (tests).
    void setRandomSource(std::unique_ptr<common::RandomSource> random);
    // Replaces the font dialog (tests): given the current font, the chosen one
    // or nothing when cancelled.
    using FontChooser = std::function<std::optional<QFont>(QWidget *parent, const QFont &current)>;
    void setFontChooser(FontChooser chooser) { fontChooser_ = std::move(chooser); }
    // Shows the About box; main() hands over the one made at start-up.
    void setAboutShower(std::function<void()> show) { showAbout_ = std::move(show); }

    // The file names and encoding indexes the two file dialogs start with.
    QString openFileName() const { return state_.openFile.name; }
    QString saveFileName() const { return state_.saveFile.name; }
    int saveEncodingIndex() const { return state_.saveFile.encoding; }

public slots:
    // "Файл"
    void newText();               // Новый
    void openText();              // Открыть
    void saveText();              // Сохранить
    void saveTextAs();            // Сохранить как
    void exitProgram();           // Выход
    // "Редактирование"
    void copyText();
    void pasteText();
    // "Нарушения речи"
    void applyBurr();             // Картавый
    void applyLisp();             // Шепелявый
    void applyStutter();          // Заика
    void applyChildSpeech();      // Ребёнок
    void applyDrunkSpeech();      // Пьяный
    // "Национальные особенности"
    void applyAsianAccent();      // Азиат
    void applyAmericanAccent();   // Американец
    void applyAfricanAccent();    // Африканец
    void applyEuropeanAccent();   // Европеец
    void applyCaucasianAccent();  // Кавказец
    void applyRussianAccent();    // Русский
    void applyUkrainianAccent();  // Украинец
    // "Добавить восклицания"
    void addCompliment();         // Комплимент
    void addGratitude();          // Благодарность
    void addHope();               // Надежда
    void addSurprise();           // Удивление
    void addAnnoyance();          // Досада
    void addFear();               // Страх
    void addDiscontent();         // Недовольство
    void addCurse();              // Брань
    // "Дополнительно"
    void spellOutLetters();       // По буквам
    void sayDigitsInWords();      // По цифрам
    void splitIntoSyllables();    // По слогам
    void writeNumbersInWords();   // Числа в слова
    // "Настройки" and "Помощь"
    void chooseFont();            // Шрифт
    void openHelp();              // Справка
    void openOnlineHelp();        // Сетевая справка (обновляется)
    void showAbout();             // О программе

private:
    void buildMenus();
    void buildToolBars();
    QAction *addCommand(QMenu *menu, const QString &caption, const QKeySequence &shortcut,
                        void (StylizerWindow::*handler)());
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

    QPlainTextEdit *textEditor_ = nullptr;
    QToolBar *accentBar_ = nullptr;
    QToolBar *defectBar_ = nullptr;
    QToolBar *exclamationBar_ = nullptr;
    platform::MemoAdapter memo_;
    QHash<QString, QAction *> commands_;

    StylizerState &state_;
    FontChooser fontChooser_;
    std::function<void()> showAbout_;
};

}  // namespace tovarle
