/*
 * Builds the search tab and drives it against the collection store in CollectionState. The
 * criteria lists are filled by refreshLists and, as the theme or section field loses focus, by
 * refreshSections and refreshSubsections. search turns the chosen entries into SearchCriteria,
 * runs the store's search under a progress dialog, resets the result model and makes the first row
 * current without reading its passage. A press on a row, or a keyboard move, reads that row's
 * passage by its id into the text on the right through showPassage, which shows a very long
 * passage cut and keeps the whole in cutPassage_. Deleting collects the ids of a row range,
 * removes them in one store call and searches again.
 */
#include "passage_collection/ui/search_tab.h"

#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/connection_messages.h"
#include "passage_collection/ui/frozen_column_table.h"
#include "passage_collection/ui/long_task.h"
#include "passage_collection/ui/result_table_model.h"
#include "passage_collection/ui/list_popup.h"
#include "platform/error_texts.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/focus_leave_watcher.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/sorted_list.h"
#include "platform/ui/wrapping_header.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace dalvenne {

namespace {

constexpr int kCriteriaWidth = 300;
constexpr int kRowHeight = 18;
// A long list drops down this many entries at a time and scrolls.
constexpr int kVisibleItems = 20;

// Leaves the list empty with no entry chosen, which choiceOf reads as no condition.
void clearList(QComboBox *list) {
    list->clear();
    list->setCurrentIndex(-1);
}

// A chosen empty entry gives "" rather than nullopt, so "column is empty" stays distinct from "no
// condition".
std::optional<QString> choiceOf(const QComboBox *list) {
    if (list->currentIndex() < 0) return std::nullopt;
    return list->itemText(list->currentIndex());
}

}  // namespace

// passageText_ wraps passageEdit_, and the header declares passageEdit_ first, so the edit exists
// before the adapter is built from it.
SearchTab::SearchTab(CollectionState &state, QWidget *parent)
    : QWidget(parent), state_(state), passageEdit_(new QPlainTextEdit(this)), passageText_(passageEdit_) {
    auto *criteria = new QGroupBox(QStringLiteral("Условия поиска"), this);
    criteria->setFixedWidth(kCriteriaWidth);
    auto *criteriaLayout = new QVBoxLayout(criteria);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    theme_ = addList(form, QStringLiteral("Тема"));
    section_ = addList(form, QStringLiteral("Раздел"));
    subsection_ = addList(form, QStringLiteral("Подраздел"));
    type_ = addList(form, QStringLiteral("Тип данных"));
    authors_ = addList(form, QStringLiteral("Авторы"));
    title_ = addList(form, QStringLiteral("Произведение"));
    criteriaLayout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    findButton_ = new QPushButton(QStringLiteral("Найти"), criteria);
    clearButton_ = new QPushButton(QStringLiteral("Очистить"), criteria);
    buttons->addWidget(findButton_);
    buttons->addWidget(clearButton_);
    criteriaLayout->addLayout(buttons);
    criteriaLayout->addStretch(1);

    passageEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    passageEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    passageEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    passageNote_ = new QLabel(this);
    passageNote_->setWordWrap(true);
    passageNote_->hide();
    auto *passageColumn = new QVBoxLayout;
    passageColumn->setContentsMargins(0, 0, 0, 0);
    passageColumn->addWidget(passageNote_);
    passageColumn->addWidget(passageEdit_, 1);
    // Once the shown text is edited or replaced, it is the passage.
    connect(passageEdit_, &QPlainTextEdit::textChanged, this, [this] {
        // showPassage sets settingPassage_ while it writes the text, so its own write does not
        // drop the cut passage it keeps; any other change, such as typing, clears cutPassage_, and
        // copying then takes the shown text.
        if (!settingPassage_) forgetCutPassage();
    });

    auto *upper = new QWidget(this);
    auto *upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(criteria);
    upperLayout->addLayout(passageColumn, 1);

    auto *resultsGroup = new QGroupBox(QStringLiteral("Условия поиска"), this);
    auto *resultsLayout = new QVBoxLayout(resultsGroup);
    resultsLayout->setContentsMargins(2, 2, 2, 2);
    results_ = new ResultTableModel(this);
    // "№" stays in place while the other columns scroll sideways.
    auto *table = new FrozenColumnTable(resultsGroup);
    grid_ = table;
    // Narrow columns ("Символов" at 40 pixels) widen to show their captions
    // whole instead of cutting them.
    auto *header = new platform::WrappingHeaderView(grid_);
    grid_->setHorizontalHeader(header);
    grid_->setModel(results_);
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid_->horizontalHeader()->setHighlightSections(false);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setWordWrap(false);
    // Every column from 0 to 12 gets its starting width from the model and is handed to the header
    // to keep its caption's words whole.
    const QList<int> widths = ResultTableModel::initialWidths();
    QList<int> everyColumn;
    for (int c = 0; c < widths.size(); ++c) {
        grid_->setColumnWidth(c, widths[c]);
        everyColumn.append(c);
    }
    header->keepWordsWhole(everyColumn);
    table->freezeFirstColumn();
    resultsLayout->addWidget(grid_);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(upper);
    splitter->addWidget(resultsGroup);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    gridMenu_ = new QMenu(grid_);
    connect(gridMenu_->addAction(QStringLiteral("Удалить")), &QAction::triggered, this, &SearchTab::deleteSelected);
    connect(gridMenu_->addAction(QStringLiteral("Удалить все")), &QAction::triggered, this, &SearchTab::deleteListed);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the request position in viewport coordinates, so the viewport maps it to
    // the screen.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { gridMenu_->popup(grid_->viewport()->mapToGlobal(pos)); });

    connect(findButton_, &QPushButton::clicked, this, &SearchTab::search);
    // "Очистить" refills the lists, which also drops every choice.
    connect(clearButton_, &QPushButton::clicked, this, &SearchTab::refreshLists);
    // A press on a row shows its passage, also when the row was current
    // already; the keyboard's moves show theirs. A move made by the mouse is
    // left to its press, so one click reads the passage (and tells a failure)
    // once.
    connect(grid_, &QTableView::pressed, this, [this] { showCurrentPassage(); });
    connect(grid_, &QTableView::doubleClicked, this, [this] { copyPassage(); });
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // With a mouse button down the move came from a click, which pressed already handles;
        // quietCurrentChange_ silences the move search makes itself.
        if (!quietCurrentChange_ && QGuiApplication::mouseButtons() == Qt::NoButton) showCurrentPassage();
    });
    // Leaving the theme field refreshes both dependent lists; leaving the section field refreshes
    // only the subsection list.
    platform::onFocusLeave(theme_, [this] { themeLeft(); });
    platform::onFocusLeave(section_, [this] { sectionLeft(); });
}

QComboBox *SearchTab::addList(QFormLayout *form, const QString &label) {
    auto *list = new QComboBox(this);
    // Not editable, so only the store's values can be chosen; the popup shows kVisibleItems
    // entries and scrolls.
    list->setEditable(false);
    showScrollingPopup(list, kVisibleItems);
    form->addRow(label, list);
    return list;
}

void SearchTab::refreshLists() {
    // All six lists are emptied first, so after a failure no list keeps an entry or a choice from
    // before.
    for (QComboBox *list : {theme_, section_, subsection_, type_, authors_, title_}) clearList(list);
    if (!state_.store.isOpen()) {
        showFailure(kConnectionProblemText, state_.store.openError(), this);
        return;
    }
    struct Fill {
        ListColumn column;
        QComboBox *list;
        const char *failure;   // nullptr: a failure passes silently
        ValueList values;
    };
    // Section and subsection are left empty here; they fill when the theme or section field is
    // left. A failing title list shows no message.
    Fill fills[] = {
        {ListColumn::Themes, theme_, "Team error!", {}},
        {ListColumn::Types, type_, "Types error!", {}},
        {ListColumn::Authors, authors_, "Author error!", {}},
        {ListColumn::Titles, title_, nullptr, {}},
    };
    // A lock that one list could not get, or a cancel, ends the refresh: the
    // other lists would only wait for it again.
    bool stopped = false;
    runWithProgress(state_, this, QStringLiteral("Обновление списков..."), [&](const ProgressCallback &) {
        for (Fill &f : fills) {
            f.values = state_.store.values(f.column);
            // A failure other than a cancel or a lock-out lets the loop go on to the next list.
            // After a lock-out the loop ends but stopped stays false, so the lists read so far are
            // still filled below.
            if (!f.values.ok && (state_.store.cancelled() || state_.store.lockedOut())) {
                stopped = state_.store.cancelled();
                break;
            }
        }
    });
    // A cancel leaves all lists empty.
    if (stopped) return;
    for (Fill &f : fills) {
        platform::fillSortedComboBox(f.list, f.values.values);
        // A failing list is still filled with whatever values came back, then its own message
        // appears with the store's reason.
        if (!f.values.ok && f.failure) showFailure(QLatin1String(f.failure), f.values.error, this);
    }
}

void SearchTab::refreshSections() {
    clearList(section_);
    if (!state_.store.isOpen()) return;
    // Failures are ignored here. A theme with no choice and a chosen empty theme both reach the
    // store as "".
    const ValueList values = state_.store.sections(choiceOf(theme_).value_or(QString()));
    platform::fillSortedComboBox(section_, values.values);
}

void SearchTab::refreshSubsections() {
    clearList(subsection_);
    if (!state_.store.isOpen()) return;
    const ValueList values = state_.store.subsections(choiceOf(theme_).value_or(QString()),
                                                      choiceOf(section_).value_or(QString()));
    platform::fillSortedComboBox(subsection_, values.values);
}

// Nothing refreshes while storeBusy is set. Sections must come first: refreshSections clears
// section_, so refreshSubsections then asks for the theme with section "".
void SearchTab::themeLeft() {
    if (state_.storeBusy) return;
    refreshSections();
    refreshSubsections();
}

void SearchTab::sectionLeft() {
    if (state_.storeBusy) return;
    refreshSubsections();
}

SearchCriteria SearchTab::chosenCriteria() const {
    SearchCriteria criteria;
    criteria.theme = choiceOf(theme_);
    criteria.section = choiceOf(section_);
    criteria.subsection = choiceOf(subsection_);
    criteria.type = choiceOf(type_);
    criteria.authors = choiceOf(authors_);
    criteria.title = choiceOf(title_);
    return criteria;
}

void SearchTab::search() {
    if (!ensureConnected(state_, this)) return;
    const SearchCriteria criteria = chosenCriteria();
    std::optional<QList<FoundPassage>> rows;
    runWithProgress(state_, this, QStringLiteral("Поиск сцен..."), [&](const ProgressCallback &) {
        // The model's cut length is handed to the store with the criteria.
        rows = state_.store.search(criteria, ResultTableModel::kCutLength);
    });
    // A failed search leaves the grid as it was and says why.
    if (!rows) {
        // A cancel ends the search without a message.
        if (!state_.store.cancelled()) showFailure(QString(), reasonOfLastFailure(), this);
        return;
    }
    results_->setPassages(std::move(*rows));
    // Makes the first row current (the empty row when nothing was found), so a later keyboard move
    // starts from it; the shown passage is not changed.
    selectFirstRowQuietly();
}

void SearchTab::selectFirstRowQuietly() {
    quietCurrentChange_ = true;
    grid_->setCurrentIndex(results_->index(0, ResultTableModel::Id));
    quietCurrentChange_ = false;
}

void SearchTab::showCurrentPassage() {
    const QModelIndex current = grid_->currentIndex();
    // With no current index, row 0 is read. The empty row's "" id and any id that is not a number
    // end the call quietly.
    const QString id = results_->idAt(current.isValid() ? current.row() : 0);
    if (id.isEmpty()) return;
    bool ok = false;
    const qint64 number = id.toLongLong(&ok);
    if (!ok) return;
    if (!ensureConnected(state_, this)) return;
    // A missing text with no store error means the row is gone, so nothing is said.
    if (std::optional<QString> text = state_.store.passageText(number))
        showPassage(std::move(*text));
    else if (!state_.store.lastError().isEmpty())   // not merely a row deleted meanwhile
        showFailure(QString(), reasonOfLastFailure(), this);
}

void SearchTab::showPassage(QString text) {
    settingPassage_ = true;
    if (text.size() <= kShownLength) {
        passageText_.setText(text);
        forgetCutPassage();
    } else {
        // The check of text.at(length) is in range, because the text is longer than kShownLength.
        // Example: 1,500,000 units with CR at index 999,999 and LF at 1,000,000 show 999,999
        // units, and the note reports 999,999 of 1,500,000 in Russian number format.
        qsizetype length = kShownLength;
        // Neither a character nor a line break is split.
        if (text.at(length - 1).isHighSurrogate() || (text.at(length - 1) == u'\r' && text.at(length) == u'\n'))
            --length;
        passageText_.setText(text.left(length));
        const QLocale russian(QLocale::Russian);
        passageNote_->setText(QStringLiteral("Отрывок слишком велик, чтобы показать его целиком: показаны первые %1 "
                                             "из %2 знаков. Копирование берёт отрывок целиком.")
                                  .arg(russian.toString(length), russian.toString(text.size())));
        passageNote_->show();
        // The text moves only after the note has read its size.
        cutPassage_ = std::move(text);
    }
    settingPassage_ = false;
}

void SearchTab::forgetCutPassage() {
    cutPassage_.clear();
    cutPassage_.squeeze();
    passageNote_->hide();
}

// A non-empty cutPassage_ means the edit shows only the passage's start.
QString SearchTab::wholePassage() const {
    return cutPassage_.isEmpty() ? passageText_.text() : cutPassage_;
}

void SearchTab::copyPassage() {
    // The edit's whole text is selected, but the clipboard gets wholePassage, the full text even
    // of a passage shown cut.
    passageEdit_->selectAll();
    platform::clipboard().setText(wholePassage());
}

std::pair<int, int> SearchTab::selectedRange() const {
    // There is one index per selected cell, so the smallest and largest rows give the range.
    // Example: rows 3 to 5 selected give {3, 5}. With nothing selected, the current row is used
    // (row 0 when there is none).
    const QModelIndexList selected = grid_->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex current = grid_->currentIndex();
        const int row = current.isValid() ? current.row() : 0;
        return {row, row};
    }
    int first = selected.first().row(), last = first;
    for (const QModelIndex &index : selected) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    return {first, last};
}

void SearchTab::deleteSelected() {
    if (!state_.store.isOpen()) return;
    const auto [first, last] = selectedRange();
    deleteRows(first, last);
}

void SearchTab::deleteListed() {
    if (!state_.store.isOpen()) return;
    // rowCount includes the empty row, whose "" id deleteRows skips.
    deleteRows(0, results_->rowCount() - 1);
}

void SearchTab::deleteRows(int first, int last) {
    QList<qint64> ids;
    for (int row = first; row <= last; ++row) {
        bool ok = false;
        // Rows whose id is not a number are left out, such as the empty row.
        const qint64 id = results_->idAt(row).toLongLong(&ok);
        if (ok) ids.append(id);
    }
    bool deleted = false;
    runWithProgress(state_, this, QStringLiteral("Удаление сцен..."), [&](const ProgressCallback &progress) {
        deleted = state_.store.deletePassages(ids, progress);
    });
    // The batch is one transaction: it stops at its first failure and
    // nothing of it stays, so the grid is still right.
    if (!deleted) {
        if (!state_.store.cancelled())
            showFailure(QStringLiteral("Ошибка удаления записи!"), state_.store.lastError(), this);
        return;
    }
    // Searches again with the current choices, so the deleted rows leave the grid.
    search();
}

QString SearchTab::reasonOfLastFailure() const {
    const QString reason = state_.store.lastError();
    // With no reason from the store, the generic unknown-failure text is used, so a message never
    // shows an empty reason.
    return reason.isEmpty() ? platform::ownFailureText(platform::OwnFailure::Unknown) : reason;
}

void SearchTab::resetResults() {
    results_->clear();
    // Clears the grid to its empty row and removes the shown passage, the kept whole and the note.
    passageText_.clear();
    forgetCutPassage();
}

}  // namespace dalvenne
