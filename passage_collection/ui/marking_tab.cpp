/*
 * Builds the marking tab: a non-wrapping plain text editor beside a fixed-width panel of seven
 * combo boxes and an add button. loadLists fills the theme, type, quality and author lists from
 * list files in a folder. The section and subsection lists come from the store and are refreshed
 * when focus leaves the theme or section box. addMarkedPassage checks the required fields and the
 * selection, makes sure the store is connected, and adds the passage behind the progress dialog.
 * When state.deleteMarkedText is set, it then removes the marked text from the editor.
 */
#include "passage_collection/ui/marking_tab.h"

#include "passage_collection/engine/classification_lists.h"
#include "passage_collection/engine/collection_state.h"
#include "passage_collection/ui/connection_messages.h"
#include "passage_collection/ui/list_popup.h"
#include "passage_collection/ui/long_task.h"
#include "platform/paths.h"
#include "platform/ui/combo_boxes.h"
#include "platform/ui/focus_leave_watcher.h"
#include "platform/ui/message_boxes.h"
#include "platform/ui/sorted_list.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dalvenne {

namespace {
constexpr int kPanelWidth = 220;
// A long list drops down this many entries at a time and scrolls.
constexpr int kVisibleItems = 20;
}  // namespace

MarkingTab::MarkingTab(CollectionState &state, QWidget *parent)
    : QWidget(parent), state_(state), textEdit_(new QPlainTextEdit(this)), text_(textEdit_) {
    textEdit_->setLineWrapMode(QPlainTextEdit::NoWrap);
    textEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    textEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *panel = new QGroupBox(QStringLiteral("Маркировка сцены"), this);
    panel->setFixedWidth(kPanelWidth);
    auto *panelLayout = new QVBoxLayout(panel);
    auto *form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapAllRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // Only the quality box is choice-only; the other six also accept typed text.
    theme_ = addField(form, QStringLiteral("Тема"), true);
    section_ = addField(form, QStringLiteral("Раздел"), true);
    subsection_ = addField(form, QStringLiteral("Подраздел"), true);
    type_ = addField(form, QStringLiteral("Тип данных"), true);
    quality_ = addField(form, QStringLiteral("Качество"), false);
    authors_ = addField(form, QStringLiteral("Авторы"), true);
    title_ = addField(form, QStringLiteral("Название произведения"), true);
    panelLayout->addLayout(form);
    addButton_ = new QPushButton(QStringLiteral("Добавить сцену"), panel);
    panelLayout->addWidget(addButton_);
    panelLayout->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(textEdit_, 1);
    layout->addWidget(panel);

    connect(addButton_, &QPushButton::clicked, this, &MarkingTab::addMarkedPassage);
    // Leaving the theme box refreshes both dependent lists; leaving the section box refreshes
    // subsections only.
    platform::onFocusLeave(theme_, [this] { themeLeft(); });
    platform::onFocusLeave(section_, [this] { sectionLeft(); });
}

QComboBox *MarkingTab::addField(QFormLayout *form, const QString &label, bool editable) {
    auto *combo = new QComboBox(this);
    // Typed text is stored as typed, never completed from the list.
    if (editable) platform::makeTypedTextCombo(combo);
    showScrollingPopup(combo, kVisibleItems);
    form->addRow(label, combo);
    return combo;
}

void MarkingTab::clearFields() {
    // Clearing the edit text empties an editable field but keeps its list; quality, being
    // choice-only, is emptied by choosing no entry.
    for (QComboBox *combo : {theme_, section_, subsection_, type_, authors_, title_}) combo->clearEditText();
    quality_->setCurrentIndex(-1);
}

void MarkingTab::loadLists(const QString &folder) {
    // Each list file name is joined to folder and read with loadListFile.
    const auto list = [&folder](const char *name) {
        return loadListFile(platform::joinPath(folder, QLatin1String(name)));
    };
    platform::fillSortedComboBox(theme_, list(kThemesFile));
    platform::fillSortedComboBox(type_, list(kTypesFile));
    // Unlike the other lists, which are sorted, quality keeps the file's order, and it starts with
    // nothing chosen.
    quality_->clear();
    quality_->addItems(list(kQualityFile));
    quality_->setCurrentIndex(-1);
    platform::fillSortedComboBox(authors_, list(kAuthorsFile));
}

void MarkingTab::addMarkedPassage() {
    // The fields are checked in this order, and the first empty one gives the only message;
    // section and subsection are not required.
    const std::pair<QComboBox *, const char16_t *> required[] = {
        {theme_, u"Выберите тему"},   {type_, u"Выберите тип данных"},
        {quality_, u"Выберите качество"}, {authors_, u"Укажите автора"},
        {title_, u"Укажите название произведения"},
    };
    for (const auto &[field, message] : required) {
        if (field->currentText().isEmpty()) {
            platform::showMessage(QString::fromUtf16(message), this);
            return;
        }
    }
    // The selection is checked after the fields, so a missing field is reported first even when no
    // text is selected.
    const QString passage = text_.selectedText();
    if (passage.isEmpty()) {
        platform::showMessage(QStringLiteral("Выделите кусок текста"), this);
        return;
    }
    // A false result means ensureConnected has already shown the connection message.
    if (!ensureConnected(state_, this)) return;

    const Classification fields{theme_->currentText(), section_->currentText(), subsection_->currentText(),
                                type_->currentText(),  quality_->currentText(), authors_->currentText(),
                                title_->currentText()};
    // Local time to the second, in a year-first form whose text order matches time order.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Another program's lock is waited for behind the progress dialog.
    bool added = false;
    runWithProgress(state_, this, QStringLiteral("Добавление сцены..."),
                    [&](const ProgressCallback &) { added = state_.store.addPassage(fields, passage, now); });
    // A cancelled wait ends without a message; any other failure shows the store's last error.
    if (!added) {
        if (!state_.store.cancelled()) platform::showError(state_.store.lastError(), this);
        return;
    }
    // The marked text is removed only after a successful add, and only when the option is on.
    if (state_.deleteMarkedText) text_.replaceSelection(QString());
}

void MarkingTab::refreshSections() {
    // The list is emptied even without a connection, so entries from an earlier theme never stay.
    section_->clear();
    section_->clearEditText();
    if (!state_.store.isOpen()) return;
    // On an error what was read so far stays.
    section_->addItems(platform::sortedForList(state_.store.sections(theme_->currentText()).values));
    // Items are added with no entry chosen and the edit text empty, so the field stays blank until
    // the user picks an entry.
    section_->setCurrentIndex(-1);
    section_->clearEditText();
}

// Subsections depend on the current text of both the theme and the section box.
void MarkingTab::refreshSubsections() {
    subsection_->clear();
    subsection_->clearEditText();
    if (!state_.store.isOpen()) return;
    subsection_->addItems(platform::sortedForList(
        state_.store.subsections(theme_->currentText(), section_->currentText()).values));
    subsection_->setCurrentIndex(-1);
    subsection_->clearEditText();
}

void MarkingTab::themeLeft() {
    // While work runs on the helper thread the store is in use, so a focus change then skips the
    // refresh and the lists stay as they were.
    if (state_.storeBusy) return;
    refreshSections();
    refreshSubsections();
}

void MarkingTab::sectionLeft() {
    if (state_.storeBusy) return;
    refreshSubsections();
}

}  // namespace dalvenne
