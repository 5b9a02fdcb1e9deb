/*
 * Drives the stylizer main window through its actions and key shortcuts. Dialogs, messages,
 * clipboard and URL opening go to a FakeDesktop, which answers from queues filled by the test and
 * records every request. The fixture makes the application, then the StylizerState, then the
 * window over that state. Tests fire commands by caption, set and read the editor through the
 * MemoAdapter, which shows line breaks as CRLF and counts them as two characters in offsets. They
 * also replace the window's random source with a ConstantRandom or ScriptedRandom so that every
 * draw is fixed.
 */
#include "speech_stylizer/ui/stylizer_window.h"

#include "platform/text_encodings.h"
#include "platform/ui/fake_desktop.h"
#include "scripted_random.h"
#include "speech_stylizer/engine/speech_rules.h"
#include "speech_stylizer/engine/text_commands.h"
#include "tests/support/picture_warnings.h"
#include "tests/support/qt_app.h"
#include "test_printers.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include "tests/support/file_fixture.h"

#include <functional>
#include <memory>

using test_support::testApp;

using namespace tovarle;
using common::RandomSource;
using namespace Qt::Literals::StringLiterals;

namespace {

using test_support::readBytes;
using test_support::writeBytes;

class TovarleWindow : public ::testing::Test {
protected:
    // The application must exist before any widget, and the window keeps a reference to the state.
    // Members are destroyed in reverse order, so the window goes before the state it uses.
    void SetUp() override {
        testApp();
        state = std::make_unique<StylizerState>();
        form = std::make_unique<StylizerWindow>(*state);
    }

    void trigger(const QString &caption) {
        // Commands are looked up by their visible caption; the test fails if no action carries it.
        QAction *action = form->command(caption);
        ASSERT_NE(action, nullptr) << caption.toStdString();
        // Triggering the action runs the command as a menu click would, without needing the window
        // shown or focused.
        action->trigger();
    }

    platform::MemoAdapter &memo() { return form->memo(); }
    QTextDocument *document() { return form->editorWidget()->document(); }

    platform::FakeDesktop desktop;
    std::unique_ptr<StylizerState> state;  // made after the application, outlives the window
    std::unique_ptr<StylizerWindow> form;
};

// A menu as "caption|shortcut" items, "-" for separators.
QStringList menuItems(QMenu *menu) {
    // Separators become "-" and shortcuts follow a bar, so a whole menu compares as one list.
    QStringList items;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator()) {
            items.append(u"-"_s);
            continue;
        }
        QString item = a->text();
        // PortableText spelling keeps the comparison independent of the system's key names.
        if (!a->shortcut().isEmpty()) item += u"|"_s + a->shortcut().toString(QKeySequence::PortableText);
        items.append(item);
    }
    return items;
}

// Re-parses the shortcut half of each expected item through QKeySequence. An item written as
// Shift+Ctrl+F2 then compares equal to however QKeySequence prints that key, and items without a
// bar pass unchanged.
QStringList normalised(const QStringList &items) {
    QStringList out;
    for (const QString &item : items) {
        const qsizetype bar = item.indexOf(u'|');
        out.append(bar < 0 ? item
                           : item.left(bar + 1) +
                                 QKeySequence(item.mid(bar + 1)).toString(QKeySequence::PortableText));
    }
    return out;
}

// Pins menu titles, item order, separators and shortcuts. In the exclamation menu Надежда comes
// before Благодарность, although Shift+F3 belongs to Благодарность. With no file opened, the title
// is the bare program name.
TEST_F(TovarleWindow, HasTheMenusOfTheProgram) {
    const struct {
        QString title;
        QStringList items;
    } menus[] = {
        {u"Файл"_s,
         {u"Новый|Ctrl+N"_s, u"-"_s, u"Открыть|Ctrl+O"_s, u"-"_s, u"Сохранить|Ctrl+S"_s, u"Сохранить как"_s, u"-"_s,
          u"Выход"_s}},
        {u"Редактирование"_s,
         {u"Копировать текст в буфер обмена"_s, u"-"_s, u"Вставить текст из буфера обмена"_s}},
        {u"Нарушения речи"_s,
         {u"Картавый|F2"_s, u"Шепелявый|F3"_s, u"Заика|F4"_s, u"Ребёнок|F5"_s, u"Пьяный|F6"_s}},
        {u"Национальные особенности"_s,
         {u"Азиат|Ctrl+F2"_s, u"Американец|Ctrl+F3"_s, u"Африканец|Ctrl+F4"_s, u"Европеец|Ctrl+F5"_s,
          u"Кавказец|Ctrl+F6"_s, u"Русский|Ctrl+F7"_s, u"Украинец|Ctrl+F8"_s}},
        {u"Добавить восклицания"_s,
         {u"Комплимент|Shift+F2"_s, u"Надежда|Shift+F4"_s, u"Благодарность|Shift+F3"_s, u"Удивление|Shift+F5"_s,
          u"-"_s, u"Досада|Shift+F6"_s, u"Страх|Shift+F7"_s, u"Недовольство|Shift+F8"_s, u"Брань|Shift+F9"_s}},
        {u"Дополнительно"_s,
         {u"По буквам|Shift+Ctrl+F2"_s, u"По цифрам|Shift+Ctrl+F3"_s, u"По слогам|Shift+Ctrl+F4"_s,
          u"Числа в слова|Shift+Ctrl+F5"_s}},
        {u"Настройки"_s, {u"Шрифт"_s}},
        {u"Помощь"_s,
         {u"Справка|F1"_s, u"-"_s, u"Сетевая справка (обновляется)|Shift+F1"_s, u"-"_s, u"О программе|Ctrl+F1"_s}},
    };
    const QList<QAction *> bar = form->menuBar()->actions();
    ASSERT_EQ(bar.size(), qsizetype(std::size(menus)));
    for (qsizetype i = 0; i < bar.size(); ++i) {
        EXPECT_EQ(bar[i]->text(), menus[i].title);
        ASSERT_NE(bar[i]->menu(), nullptr);
        EXPECT_EQ(menuItems(bar[i]->menu()), normalised(menus[i].items)) << menus[i].title.toStdString();
    }
    EXPECT_EQ(form->windowTitle(), u"Tovarle"_s);
}

// Each bar is found by object name and must be 72 pixels high. Every button has the bar's fixed
// size, shares the very action of the same-named menu command and carries an icon. The single
// empty-captioned action in the exclamation bar is an 8-pixel gap, and the defect bar orders
// Пьяный before Заика, unlike its menu.
TEST_F(TovarleWindow, HasThreeToolBarsOfCommandButtons) {
    const struct {
        const char *name;
        QSize button;
        QStringList captions;
    } bars[] = {
        {"accentBar",
         QSize(68, 68),
         {u"Азиат"_s, u"Американец"_s, u"Африканец"_s, u"Европеец"_s, u"Кавказец"_s, u"Русский"_s, u"Украинец"_s}},
        {"defectBar", QSize(67, 68), {u"Картавый"_s, u"Шепелявый"_s, u"Пьяный"_s, u"Заика"_s, u"Ребёнок"_s}},
        {"exclamationBar",
         QSize(84, 68),
         {u"Комплимент"_s, u"Надежда"_s, u"Благодарность"_s, u"Удивление"_s, u""_s, u"Досада"_s, u"Страх"_s,
          u"Недовольство"_s, u"Брань"_s}},
    };
    for (const auto &b : bars) {
        auto *bar = form->findChild<QToolBar *>(QString::fromLatin1(b.name));
        ASSERT_NE(bar, nullptr) << b.name;
        EXPECT_EQ(bar->height(), 72);
        QStringList captions;
        for (QAction *a : bar->actions()) {
            captions.append(a->text());
            QWidget *w = bar->widgetForAction(a);
            ASSERT_NE(w, nullptr);
            if (a->text().isEmpty()) {
                EXPECT_EQ(w->width(), 8);  // the gap between the two groups of moods
            } else {
                EXPECT_EQ(w->size(), b.button) << a->text().toStdString();
                EXPECT_EQ(a, form->command(a->text()));  // the button runs the menu command
                EXPECT_FALSE(a->icon().isNull());
            }
        }
        EXPECT_EQ(captions, b.captions) << b.name;
    }
    QList<int> panels;
    // The status bar must hold exactly four labels, of widths 200, 200, 200 and 50, in that order.
    for (QLabel *panel : form->statusBar()->findChildren<QLabel *>()) panels.append(panel->width());
    EXPECT_EQ(panels, (QList<int>{200, 200, 200, 50}));
}

TEST_F(TovarleWindow, RuleCommandsRewriteTheSelectionInOneUndoStep) {
    // The stutterer changes every long word when it draws 0, the drunk rule
    // drops every consonant when it draws 99.
    const struct {
        QString caption;
        // The engine function the command must match, called with a random source that draws the
        // same value.
        std::function<QString(const QString &, RandomSource &)> rewrite;
        // Value every ConstantRandom in this case returns; rules that take no randomness ignore
        // it.
        int draw = 0;
    } commands[] = {
        {u"Картавый"_s, [](const QString &t, RandomSource &) { return burrSpeech(t); }},
        {u"Шепелявый"_s, [](const QString &t, RandomSource &) { return lispSpeech(t); }},
        {u"Заика"_s, stutteredSpeech, 0},
        {u"Ребёнок"_s, [](const QString &t, RandomSource &) { return childSpeech(t); }},
        {u"Пьяный"_s, drunkSpeech, 99},
        {u"Азиат"_s, [](const QString &t, RandomSource &) { return asianAccent(t); }},
        {u"Американец"_s, [](const QString &t, RandomSource &) { return americanAccent(t); }},
        {u"Африканец"_s, [](const QString &t, RandomSource &) { return africanAccent(t); }},
        {u"Европеец"_s, [](const QString &t, RandomSource &) { return europeanAccent(t); }},
        {u"Кавказец"_s, [](const QString &t, RandomSource &) { return caucasianAccent(t); }},
        {u"Русский"_s, [](const QString &t, RandomSource &) { return russianAccent(t); }},
        {u"Украинец"_s, [](const QString &t, RandomSource &) { return ukrainianAccent(t); }},
        {u"По буквам"_s, [](const QString &t, RandomSource &) { return spellLetters(t); }},
        {u"По цифрам"_s, [](const QString &t, RandomSource &) { return sayDigits(t); }},
        {u"По слогам"_s, [](const QString &t, RandomSource &) { return hyphenateSyllables(t); }},
    };
    const QString before = u"Пролог\r\n"_s;
    // The selection spans a CRLF, digits and letters that each rule touches, and the text around
    // it checks that nothing outside the selection changes.
    const QString selected = u"Окно открыть, щенок учится:\r\nсосна, молоко 25 рублей!"_s;
    const QString after = u"\r\nЭпилог"_s;
    for (const auto &c : commands) {
        memo().setText(before + selected + after);
        memo().select(int(before.size()), int(selected.size()));
        ASSERT_EQ(memo().selectedText(), selected);
        // The window gets a ConstantRandom and the test builds its own with the same value. The
        // expected text therefore comes from the engine function drawing exactly what the command
        // drew.
        form->setRandomSource(std::make_unique<ConstantRandom>(c.draw));
        trigger(c.caption);
        ConstantRandom random(c.draw);
        const QString result = c.rewrite(selected, random);
        // Each command must actually change this sample; otherwise the checks below would pass
        // without the command doing anything.
        EXPECT_NE(result, selected) << c.caption.toStdString() << " " << result.toStdString();
        EXPECT_EQ(memo().text(), before + result + after) << c.caption.toStdString();
        // The replacement stays selected, starting where the old selection started.
        EXPECT_EQ(memo().selectionStart(), before.size()) << c.caption.toStdString();
        EXPECT_EQ(memo().selectionLength(), result.size()) << c.caption.toStdString();
        // One undo must restore the whole text with nothing left to undo, so the rewrite was a
        // single undo step and setText left no history.
        form->editorWidget()->undo();
        EXPECT_EQ(memo().text(), before + selected + after) << c.caption.toStdString();
        EXPECT_FALSE(document()->isUndoAvailable()) << c.caption.toStdString();
    }
}

TEST_F(TovarleWindow, CommandsFollowOneAnotherOnTheSelectedResult) {
    // The second command works on the selection the first one left. Русский gives "Ан учитса",
    // Шепелявый then turns its с into ш, and each undo steps back exactly one command.
    memo().setText(u"Он учится"_s);
    memo().select(0, 9);
    trigger(u"Русский"_s);
    trigger(u"Шепелявый"_s);
    EXPECT_EQ(memo().text(), u"Ан учитша"_s);
    EXPECT_EQ(memo().selectedText(), u"Ан учитша"_s);
    form->editorWidget()->undo();
    EXPECT_EQ(memo().text(), u"Ан учитса"_s);
    form->editorWidget()->undo();
    EXPECT_EQ(memo().text(), u"Он учится"_s);
    EXPECT_FALSE(document()->isUndoAvailable());
}

TEST_F(TovarleWindow, CommandsWithoutSelectionChangeNothing) {
    // Every text command is listed, Числа в слова included. With only a caret each must leave
    // text, caret and undo history alone.
    const QStringList captions = {u"Картавый"_s, u"Шепелявый"_s, u"Заика"_s,     u"Ребёнок"_s,   u"Пьяный"_s,
                                  u"Азиат"_s,    u"Американец"_s, u"Африканец"_s, u"Европеец"_s,  u"Кавказец"_s,
                                  u"Русский"_s,  u"Украинец"_s,  u"По буквам"_s,  u"По цифрам"_s, u"По слогам"_s,
                                  u"Числа в слова"_s};
    auto *random = new ScriptedRandom;  // any draw fails the test
    // The window takes ownership of the source. The raw pointer stays valid while the window lives
    // and is read only for the final draw count.
    form->setRandomSource(std::unique_ptr<RandomSource>(random));
    for (const QString &caption : captions) {
        memo().setText(u"рыба 25\r\nмолоко"_s);
        memo().select(4, 0);
        trigger(caption);
        EXPECT_EQ(memo().text(), u"рыба 25\r\nмолоко"_s) << caption.toStdString();
        EXPECT_EQ(memo().selectionStart(), 4);
        EXPECT_EQ(memo().selectionLength(), 0);
        EXPECT_FALSE(document()->isUndoAvailable()) << caption.toStdString();
    }
    EXPECT_EQ(random->count(), 0);
}

// Shows the window with the memo focused, so its shortcuts reach it.
void showFocused(StylizerWindow &form) {
    form.show();
    QApplication::setActiveWindow(&form);
    // Shortcuts reach the editor only once the window is active, so the test stops here if it
    // never becomes so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.editorWidget()->setFocus();
}

// F2 is Картавый's shortcut. The selected "Рыба" loses its Р, the three-character result stays
// selected and the Latin words around it are untouched. With only a caret the key changes nothing.
TEST_F(TovarleWindow, F2DropsTheRInTheSelectedWordOnly) {
    showFocused(*form);
    memo().setText(u"abc Рыба xyz"_s);
    memo().select(4, 4);
    QTest::keyClick(form->editorWidget(), Qt::Key_F2);
    EXPECT_EQ(memo().text(), u"abc ыба xyz"_s);
    EXPECT_EQ(memo().selectionStart(), 4);
    EXPECT_EQ(memo().selectionLength(), 3);

    memo().select(6, 0);
    QTest::keyClick(form->editorWidget(), Qt::Key_F2);
    EXPECT_EQ(memo().text(), u"abc ыба xyz"_s);
    EXPECT_EQ(memo().selectionStart(), 6);
    EXPECT_EQ(memo().selectionLength(), 0);
}

// The editor holds an LF and the selection crosses the block break. After F3 the result must still
// be two blocks, which the adapter reports with CRLF and QTextCursor with U+2029, its paragraph
// separator.
TEST_F(TovarleWindow, ASelectionOverTwoLinesStaysTwoLines) {
    showFocused(*form);
    form->editorWidget()->setPlainText(u"Сон\nСад"_s);
    form->editorWidget()->selectAll();
    QTest::keyClick(form->editorWidget(), Qt::Key_F3);
    EXPECT_EQ(form->editorWidget()->toPlainText(), u"Шон\nШад"_s);
    EXPECT_EQ(document()->blockCount(), 2);
    EXPECT_EQ(memo().selectedText(), u"Шон\r\nШад"_s);
    EXPECT_EQ(form->editorWidget()->textCursor().selectedText(), u"Шон\u2029Шад"_s);
}

// Unlike the other rewrites, Числа в слова leaves no selection. It puts the caret right after the
// converted text, here at the end of the document, and undoes in one step.
TEST_F(TovarleWindow, NumbersToWordsLeavesTheCaretAfterTheResult) {
    memo().setText(u"У меня 5 яблок\r\nи 3,5 кг"_s);
    memo().select(0, int(memo().text().size()));
    trigger(u"Числа в слова"_s);
    const QString expected = u"У меня пять  яблок\r\nи три целых пять десятых  кг"_s;
    EXPECT_EQ(memo().text(), expected);
    EXPECT_EQ(memo().selectionLength(), 0);
    EXPECT_EQ(memo().selectionStart(), expected.size());
    form->editorWidget()->undo();
    EXPECT_EQ(memo().text(), u"У меня 5 яблок\r\nи 3,5 кг"_s);
    EXPECT_FALSE(document()->isUndoAvailable());
}

TEST_F(TovarleWindow, ExclamationsAreInsertedAndSelected) {
    const struct {
        QString caption;
        Mood mood;
    } commands[] = {
        {u"Комплимент"_s, Mood::Compliment}, {u"Благодарность"_s, Mood::Gratitude},
        {u"Надежда"_s, Mood::Hope},          {u"Удивление"_s, Mood::Surprise},
        {u"Досада"_s, Mood::Annoyance},      {u"Страх"_s, Mood::Fear},
        {u"Недовольство"_s, Mood::Discontent}, {u"Брань"_s, Mood::Curse},
    };
    int r = 0;
    for (const auto &c : commands) {
        // r steps by 3 modulo 11 per mood, giving 3, 6, 9, 1, 4, 7, 10, 2, so each mood draws a
        // different index.
        r = (r + 3) % 11;
        const QString phrase = exclamations(c.mood)[r];

        // At the caret, nothing selected.
        form->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<std::pair<int, int>>{{11, r}}));
        memo().setText(u"Начало\r\nконец"_s);
        // Offset 8 is just after the CRLF, which counts as two characters.
        memo().select(8, 0);
        trigger(c.caption);
        EXPECT_EQ(memo().text(), u"Начало\r\n"_s + phrase + u"конец"_s) << c.caption.toStdString();
        EXPECT_EQ(memo().selectionStart(), 8);
        EXPECT_EQ(memo().selectedText(), phrase);

        // Over a selection, which it replaces in one undo step.
        form->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<std::pair<int, int>>{{11, r}}));
        memo().setText(u"Начало\r\nконец"_s);
        // Offsets 0 to 8 cover the first line and its CRLF, which the phrase replaces.
        memo().select(0, 8);
        trigger(c.caption);
        EXPECT_EQ(memo().text(), phrase + u"конец"_s) << c.caption.toStdString();
        EXPECT_EQ(memo().selectedText(), phrase);
        form->editorWidget()->undo();
        EXPECT_EQ(memo().text(), u"Начало\r\nконец"_s);
        EXPECT_FALSE(document()->isUndoAvailable());
    }
}

TEST_F(TovarleWindow, GratitudeAtTheCaretSelectsThePhrase) {
    // Phrase 10 of Gratitude is 21 characters long. It must be inserted at offset 3 between "abc"
    // and "def" and left selected.
    form->setRandomSource(std::make_unique<ScriptedRandom>(std::deque<std::pair<int, int>>{{11, 10}}));
    memo().setText(u"abcdef"_s);
    memo().select(3, 0);
    trigger(u"Благодарность"_s);
    EXPECT_EQ(memo().text(), u"abcОгромное вам спасибо!def"_s);
    EXPECT_EQ(memo().selectionStart(), 3);
    EXPECT_EQ(memo().selectionLength(), 21);
}

TEST_F(TovarleWindow, EveryShortcutRunsItsCommand) {
    // Presses every shortcut through the focused editor and counts triggers, so each key must
    // reach exactly its own action once. File commands find no queued answers and are cancelled,
    // and the about shower is replaced by a counter so no real dialog opens.
    form->setRandomSource(std::make_unique<ConstantRandom>(0));
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->editorWidget()->setFocus();
    int abouts = 0;
    form->setAboutShower([&] { ++abouts; });

    const QStringList captions = {
        u"Картавый"_s,  u"Шепелявый"_s,     u"Заика"_s,         u"Ребёнок"_s,   u"Пьяный"_s,     u"Азиат"_s,
        u"Американец"_s, u"Африканец"_s,    u"Европеец"_s,      u"Кавказец"_s,  u"Русский"_s,    u"Украинец"_s,
        u"Комплимент"_s, u"Надежда"_s,      u"Благодарность"_s, u"Удивление"_s, u"Досада"_s,     u"Страх"_s,
        u"Недовольство"_s, u"Брань"_s,      u"По буквам"_s,     u"По цифрам"_s, u"По слогам"_s,  u"Числа в слова"_s,
        u"Новый"_s,     u"Открыть"_s,       u"Сохранить"_s,     u"Справка"_s,   u"Сетевая справка (обновляется)"_s,
        u"О программе"_s};
    for (const QString &caption : captions) {
        QAction *action = form->command(caption);
        ASSERT_NE(action, nullptr) << caption.toStdString();
        ASSERT_FALSE(action->shortcut().isEmpty()) << caption.toStdString();
        int fired = 0;
        const auto connection = QObject::connect(action, &QAction::triggered, [&] { ++fired; });
        // The text and selection are reset before each key because earlier commands rewrite them.
        memo().setText(u"молоко 25"_s);
        memo().select(0, 9);
        // Only the first key combination of each shortcut is pressed, with its modifiers.
        const QKeyCombination key = action->shortcut()[0];
        QTest::keyClick(form->editorWidget(), key.key(), key.keyboardModifiers());
        EXPECT_EQ(fired, 1) << caption.toStdString();
        QObject::disconnect(connection);
    }
    // The О программе shortcut must reach the about shower exactly once.
    EXPECT_EQ(abouts, 1);
}

// ---- files ----

TEST_F(TovarleWindow, OpenReadsTheFileInTheChosenEncodingAndSaveWritesItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"речь.txt"_s);
    // The file has a UTF-8 mark and an LF break, and the queued answer picks the UTF-8 encoding.
    writeBytes(path, QByteArray("\xEF\xBB\xBF") + u"Он учится\nмолоко"_s.toUtf8());

    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Utf8));
    trigger(u"Открыть"_s);
    // The first Open dialog asks for an encoding, starts at index 0 and has no filter.
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::Open);
    EXPECT_TRUE(desktop.fileRequests[0].withEncoding);
    EXPECT_EQ(desktop.fileRequests[0].encodingIndex, 0);
    EXPECT_TRUE(desktop.fileRequests[0].filter.isEmpty());
    // The LF from the file shows as CRLF through the adapter, and the title and save target become
    // the opened path.
    EXPECT_EQ(memo().text(), u"Он учится\r\nмолоко"_s);
    EXPECT_EQ(form->windowTitle(), u"Tovarle - "_s + path);
    EXPECT_EQ(form->saveFileName(), path);
    EXPECT_EQ(form->saveEncodingIndex(), platform::Utf8);

    memo().select(0, 9);
    trigger(u"Русский"_s);
    // With a known file and encoding, Save writes without a dialog, putting the mark back and a
    // CRLF after the last line.
    trigger(u"Сохранить"_s);
    EXPECT_EQ(desktop.fileRequests.size(), 1);  // no dialog: written back silently
    EXPECT_EQ(readBytes(path), QByteArray("\xEF\xBB\xBF") + u"Ан учитса\r\nмолоко\r\n"_s.toUtf8());
    EXPECT_TRUE(desktop.messages.isEmpty());

    // The open dialog starts where the last one ended.
    trigger(u"Открыть"_s);
    ASSERT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_EQ(desktop.fileRequests[1].fileName, path);
    EXPECT_EQ(desktop.fileRequests[1].encodingIndex, platform::Utf8);
}

TEST_F(TovarleWindow, CtrlSWritesAnOpenedFileBackByteForByte) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"привет.txt"_s);
    writeBytes(path, QByteArray("\xEF\xBB\xBF") + u"Привет\r\nмир"_s.toUtf8());
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Utf8));
    // Opening sets both the file and the UTF-8 encoding that Ctrl+S reuses below.
    trigger(u"Открыть"_s);
    EXPECT_EQ(document()->blockCount(), 2);
    EXPECT_EQ(memo().text(), u"Привет\r\nмир"_s);
    EXPECT_EQ(form->windowTitle(), u"Tovarle - "_s + path);

    showFocused(*form);
    // Ctrl+S must save over the opened file through its shortcut, without any dialog.
    QTest::keyClick(form->editorWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(desktop.fileRequests.size(), 1);  // only the open dialog
    EXPECT_EQ(readBytes(path).toHex(' '),
              QByteArray("ef bb bf d0 9f d1 80 d0 b8 d0 b2 d0 b5 d1 82 0d 0a d0 bc d0 b8 d1 80 0d 0a"));
}

TEST_F(TovarleWindow, OpensEachOfTheSixEncodings) {
    QTemporaryDir dir;
    const QString text = u"Hello, World!\r\nTovarle + 7\r\n"_s;
    // Text of Latin letters, digits and symbols, which every encoding can hold, is written by
    // encodeText for each index and must read back unchanged.
    for (int index = 0; index < platform::kTextEncodingCount; ++index) {
        const QString path = dir.filePath(u"file%1.txt"_s.arg(index));
        writeBytes(path, platform::encodeText(text, index));  // with the encoding's mark
        desktop.fileAnswers.append(platform::FakeDesktop::accept(path, index));
        trigger(u"Открыть"_s);
        EXPECT_EQ(memo().text(), text) << index;
    }
    const QString cyrillic = u"Съешь ещё\r\n"_s;
    // Cyrillic is checked for every index but 1, the ASCII one, which cannot hold it.
    for (int index : {0, 2, 3, 4, 5}) {
        const QString path = dir.filePath(u"ru%1.txt"_s.arg(index));
        writeBytes(path, platform::encodeText(cyrillic, index));
        desktop.fileAnswers.append(platform::FakeDesktop::accept(path, index));
        trigger(u"Открыть"_s);
        EXPECT_EQ(memo().text(), cyrillic) << index;
    }
}

TEST_F(TovarleWindow, SaveOfANewTextAsksOnceThenWritesSilently) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"новый.txt"_s);
    memo().setText(u"Рыба"_s);

    // With no queued answer the Save dialog counts as cancelled and nothing is written.
    trigger(u"Сохранить"_s);  // cancelled: nothing written
    ASSERT_EQ(desktop.fileRequests.size(), 1);
    EXPECT_EQ(desktop.fileRequests[0].kind, platform::FileDialogKind::Save);
    EXPECT_TRUE(desktop.fileRequests[0].withEncoding);
    EXPECT_FALSE(QFile::exists(path));

    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Utf16LE));
    // The accepted dialog writes UTF-16 LE and keeps the bare title but remembers the file. The
    // third Save below therefore writes without asking.
    trigger(u"Сохранить"_s);
    ASSERT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_EQ(readBytes(path), platform::encodeText(u"Рыба\r\n"_s, platform::Utf16LE));
    EXPECT_EQ(form->windowTitle(), u"Tovarle"_s);  // saving leaves the caption

    memo().setText(u"Рыба\r\nсосна"_s);
    trigger(u"Сохранить"_s);
    EXPECT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_EQ(readBytes(path), platform::encodeText(u"Рыба\r\nсосна\r\n"_s, platform::Utf16LE));
}

TEST_F(TovarleWindow, SaveAfterNewAsksForAName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"старый.txt"_s);
    writeBytes(path, "old\r\n");
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Ansi));
    trigger(u"Открыть"_s);
    ASSERT_EQ(memo().text(), u"old\r\n"_s);

    // Новый clears the text and the save target but keeps the title.
    trigger(u"Новый"_s);
    EXPECT_EQ(memo().text(), u""_s);
    EXPECT_EQ(form->windowTitle(), u"Tovarle - "_s + path);  // the caption stays
    memo().setText(u"new"_s);
    // The old path is only offered in the dialog, with overwrite confirmation on, and the old file
    // stays untouched.
    trigger(u"Сохранить"_s);  // asks; cancelled
    ASSERT_EQ(desktop.fileRequests.size(), 2);
    EXPECT_EQ(desktop.fileRequests[1].kind, platform::FileDialogKind::Save);
    EXPECT_EQ(desktop.fileRequests[1].fileName, path);  // offered, not taken
    EXPECT_TRUE(desktop.fileRequests[1].confirmOverwrite);  // taking it asks first
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
}

TEST_F(TovarleWindow, FileNotReadableInTheChosenEncodingWarnsAndIsNotWrittenBackSilently) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"t_a.txt"_s);
    const QByteArray ansi = platform::encodeText(u"Привет\r\nмир\r\n"_s, platform::Ansi);
    writeBytes(path, ansi);

    // ANSI bytes read as UTF-8 yield U+FFFD characters and a warning, not a question, naming the
    // file and the encoding.
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Utf8));
    trigger(u"Открыть"_s);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_FALSE(desktop.messages[0].question);
    EXPECT_TRUE(desktop.messages[0].text.contains(path)) << desktop.messages[0].text.toStdString();
    EXPECT_TRUE(desktop.messages[0].text.contains(u"UTF-8"_s));
    EXPECT_TRUE(memo().text().contains(QChar(0xFFFD)));

    // The window must not overwrite silently. Save asks a question, and with no queued answer
    // nothing is written and no dialog opens.
    trigger(u"Сохранить"_s);  // "Нет": nothing written
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].question);
    EXPECT_TRUE(desktop.messages[1].text.contains(path)) << desktop.messages[1].text.toStdString();
    EXPECT_TRUE(desktop.messages[1].text.contains(u"UTF-8"_s));
    EXPECT_EQ(readBytes(path), ansi);
    EXPECT_EQ(desktop.fileRequests.size(), 1);

    // A yes writes what the window shows: one U+FFFD per letter, six and three for the two lines.
    // After that the file matches the window and Save no longer asks.
    desktop.answers.append(true);
    trigger(u"Сохранить"_s);
    const QString lost = QString(6, QChar(0xFFFD)) + u"\r\n"_s + QString(3, QChar(0xFFFD)) + u"\r\n"_s;
    EXPECT_EQ(readBytes(path), platform::encodeText(lost, platform::Utf8));
    trigger(u"Сохранить"_s);  // the file now holds what the window shows
    EXPECT_EQ(desktop.messages.size(), 3);

    // Read in its own encoding, it is written back without a word.
    writeBytes(path, ansi);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Ansi));
    trigger(u"Открыть"_s);
    trigger(u"Сохранить"_s);
    EXPECT_EQ(desktop.messages.size(), 3);
    EXPECT_EQ(readBytes(path), ansi);
}

TEST_F(TovarleWindow, SavingCharactersTheEncodingCannotHoldAsksFirst) {
    QTemporaryDir dir;
    struct Case {
        QString text;
        int encoding;
        const char *name;
    };
    // Cyrillic in ASCII and an emoji or a Greek letter in ANSI cannot be held.
    const Case cases[] = {
        {u"Привет"_s, platform::Ascii, "ASCII"},
        {u"Смех \U0001F600"_s, platform::Ansi, "ANSI"},
        {u"Буква α"_s, platform::Ansi, "ANSI"},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString path = dir.filePath(u"текст%1.txt"_s.arg(n++));
        memo().setText(c.text);
        const qsizetype before = desktop.messages.size();
        desktop.fileAnswers.append(platform::FakeDesktop::accept(path, c.encoding));
        // Save As must ask first, naming the encoding and the path, and an unanswered question
        // writes no file.
        trigger(u"Сохранить как"_s);  // "Нет": nothing written
        ASSERT_EQ(desktop.messages.size(), before + 1) << c.name;
        const platform::FakeDesktop::Message &asked = desktop.messages.last();
        EXPECT_TRUE(asked.question);
        EXPECT_TRUE(asked.text.contains(QString::fromLatin1(c.name))) << asked.text.toStdString();
        EXPECT_TRUE(asked.text.contains(path)) << asked.text.toStdString();
        EXPECT_FALSE(QFile::exists(path)) << c.name;

        desktop.answers.append(true);
        desktop.fileAnswers.append(platform::FakeDesktop::accept(path, c.encoding));
        trigger(u"Сохранить как"_s);
        // After a yes the file holds encodeText of the text with a trailing CRLF, and no further
        // question is asked.
        EXPECT_EQ(readBytes(path), platform::encodeText(c.text + u"\r\n"_s, c.encoding)) << c.name;
        EXPECT_EQ(desktop.messages.size(), before + 2) << c.name;
    }

    // A plain save of the opened file asks too; UTF-8 holds everything.
    const qsizetype before = desktop.messages.size();
    const QString last = dir.filePath(u"текст2.txt"_s);
    memo().setText(u"Буква β"_s);
    // The last Save As left текст2.txt in ANSI as the target, so a plain Save asks about β too
    // and, unanswered, leaves the α file. Save As in UTF-8 then writes without asking.
    trigger(u"Сохранить"_s);
    ASSERT_EQ(desktop.messages.size(), before + 1);
    EXPECT_TRUE(desktop.messages.last().question);
    EXPECT_EQ(readBytes(last), platform::encodeText(u"Буква α\r\n"_s, platform::Ansi));
    desktop.fileAnswers.append(platform::FakeDesktop::accept(last, platform::Utf8));
    trigger(u"Сохранить как"_s);
    EXPECT_EQ(desktop.messages.size(), before + 1);
    EXPECT_EQ(readBytes(last), platform::encodeText(u"Буква β\r\n"_s, platform::Utf8));
}

TEST_F(TovarleWindow, SaveAsWritesTheChosenFileInTheChosenEncoding) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"utf7.txt"_s);
    memo().setText(u"Привет"_s);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(path, platform::Utf7));
    trigger(u"Сохранить как"_s);
    // UTF-7 output has no mark.
    EXPECT_EQ(readBytes(path), QByteArray("+BB8EQAQ4BDIENQRC\r\n"));
    // Save As records the chosen encoding for later saves.
    EXPECT_EQ(form->saveEncodingIndex(), platform::Utf7);
}

TEST_F(TovarleWindow, FailedFileCommandsReportAndChangeNothing) {
    QTemporaryDir dir;
    memo().setText(u"текст"_s);

    desktop.fileAnswers.append(platform::FakeDesktop::accept(dir.filePath(u"нет.txt"_s), platform::Utf8));
    // A failed open reports the path and leaves the text, title and open file name as they were.
    trigger(u"Открыть"_s);
    ASSERT_EQ(desktop.messages.size(), 1);
    EXPECT_TRUE(desktop.messages[0].text.contains(dir.filePath(u"нет.txt"_s)));
    EXPECT_EQ(memo().text(), u"текст"_s);
    EXPECT_EQ(form->windowTitle(), u"Tovarle"_s);
    EXPECT_EQ(form->openFileName(), u""_s);

    const QString unwritable = dir.filePath(u"нет папки/a.txt"_s);
    desktop.fileAnswers.append(platform::FakeDesktop::accept(unwritable, platform::Utf8));
    // A failed Save As reports the path and keeps neither save name nor encoding, so the next Save
    // opens the dialog again as the third request.
    trigger(u"Сохранить как"_s);
    ASSERT_EQ(desktop.messages.size(), 2);
    EXPECT_TRUE(desktop.messages[1].text.contains(unwritable));
    EXPECT_EQ(form->saveFileName(), u""_s);
    EXPECT_EQ(form->saveEncodingIndex(), 0);

    trigger(u"Сохранить"_s);  // still no file: asks again
    EXPECT_EQ(desktop.fileRequests.size(), 3);
}

// ---- clipboard, font, help ----

TEST_F(TovarleWindow, CopiesTheSelectionOrTheWholeText) {
    memo().setText(u"один\r\nдва три"_s);
    // Offsets count the CRLF as two, so 7 characters from offset 2 cover "ин", the break and
    // "два".
    memo().select(2, 7);
    trigger(u"Копировать текст в буфер обмена"_s);
    // Copy takes the selection, or the whole text when nothing is selected, and puts it on the
    // clipboard with LF breaks while the editor keeps its text.
    EXPECT_EQ(desktop.clipboardText, u"ин\nдва"_s);
    memo().select(3, 0);
    trigger(u"Копировать текст в буфер обмена"_s);
    EXPECT_EQ(desktop.clipboardText, u"один\nдва три"_s);
    EXPECT_EQ(memo().text(), u"один\r\nдва три"_s);
}

TEST_F(TovarleWindow, PastesTheClipboardAtTheCaretInOneUndoStep) {
    memo().setText(u"один три"_s);
    memo().select(5, 0);
    desktop.clipboardText = u"два\nс половиной "_s;
    // A pasted LF becomes a line break, shown as CRLF, and the whole paste undoes in one step.
    trigger(u"Вставить текст из буфера обмена"_s);
    EXPECT_EQ(memo().text(), u"один два\r\nс половиной три"_s);
    form->editorWidget()->undo();
    EXPECT_EQ(memo().text(), u"один три"_s);
    EXPECT_FALSE(document()->isUndoAvailable());

    desktop.clipboardText.clear();
    // An empty clipboard changes nothing.
    trigger(u"Вставить текст из буфера обмена"_s);
    EXPECT_EQ(memo().text(), u"один три"_s);
}

TEST_F(TovarleWindow, FontCommandTakesTheChosenFont) {
    QFont chosen = form->editorWidget()->font();
    chosen.setPointSize(19);
    QFont offered;
    // The chooser records the font it is offered and returns a 19-point copy, standing in for the
    // font dialog.
    form->setFontChooser([&](QWidget *, const QFont &current) -> std::optional<QFont> {
        offered = current;
        return chosen;
    });
    const QFont before = form->editorWidget()->font();
    trigger(u"Шрифт"_s);
    EXPECT_EQ(offered, before);
    EXPECT_EQ(form->editorWidget()->font().pointSize(), 19);

    // Returning nullopt stands for a cancelled dialog, which must keep the current font.
    form->setFontChooser([](QWidget *, const QFont &) -> std::optional<QFont> { return std::nullopt; });
    trigger(u"Шрифт"_s);
    EXPECT_EQ(form->editorWidget()->font().pointSize(), 19);
}

TEST_F(TovarleWindow, HelpOpensTheHelpFileAndTheOnlinePage) {
    // Help opens a local help file by URL.
    trigger(u"Справка"_s);
    ASSERT_EQ(desktop.openedUrls.size(), 1);
    EXPECT_TRUE(desktop.openedUrls[0].isLocalFile());
    EXPECT_EQ(desktop.openedUrls[0].fileName(), u"Tovarle.chm"_s);

    // Online help builds its address from the SITE_HOST environment variable and a fixed path.
    qputenv("SITE_HOST", "http://127.0.0.1:9");
    trigger(u"Сетевая справка (обновляется)"_s);
    ASSERT_EQ(desktop.openedUrls.size(), 2);
    EXPECT_EQ(desktop.openedUrls[1], QUrl(u"http://127.0.0.1:9/products/hethercombe/help/tovarle/"_s));

    // An empty SITE_HOST opens nothing. The variable is removed afterwards so later tests are
    // unaffected.
    qputenv("SITE_HOST", "");
    trigger(u"Сетевая справка (обновляется)"_s);
    EXPECT_EQ(desktop.openedUrls.size(), 2);
    qunsetenv("SITE_HOST");
}

}  // namespace

// The window opens without a warning about a picture that is missing or
// scaled before it exists.
TEST(TovarleStart, OpensWithoutPictureWarnings) {
    testApp();
    platform::FakeDesktop desktop;
    // PictureWarnings collects picture warnings raised while it lives. The window is shown, its
    // events are processed and it is destroyed in its own scope before the check, so warnings from
    // every stage count.
    test_support::PictureWarnings warnings;
    StylizerState state;
    {
        StylizerWindow window(state);
        window.show();
        QApplication::processEvents();
        window.hide();
    }
    EXPECT_TRUE(warnings.messages().isEmpty()) << warnings.text();
}
