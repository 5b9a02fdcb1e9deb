/*
 * Keeps the history as a fixed array of differences from base_: current_ is the state at
 * position_, and top_ marks how far redo can go. save records one difference from current_, undo
 * rebuilds the earlier state from base_, and redo applies one entry onto current_.
 */
#include "illustration/engine/undo_history.h"

#include <algorithm>

namespace brindleton {

void UndoHistory::reset(const QString &text) {
    current_ = text;
    base_ = text;
    opened_ = text;
    position_ = 0;
    top_ = 0;
    entries_.fill(Entry{});
}

UndoHistory::Entry UndoHistory::difference(const QString &oldText, const QString &newText) {
    const qsizetype shorter = std::min(oldText.size(), newText.size());
    qsizetype p = 0;
    while (p < shorter && oldText[p] == newText[p]) ++p;
    qsizetype m = 0;
    while (m < shorter - p && oldText[oldText.size() - 1 - m] == newText[newText.size() - 1 - m]) ++m;
    Entry e;
    e.offset = int(p);
    e.length = int(oldText.size() - p - m);
    e.text = newText.mid(p, newText.size() - p - m);
    return e;
}

void UndoHistory::apply(QString &text, const Entry &entry) {
    text.replace(entry.offset, entry.length, entry.text);
}

QString UndoHistory::stateAt(int k) const {
    QString text = base_;
    for (int i = 0; i < k; ++i) apply(text, entries_[i]);
    return text;
}

UndoHistory::SaveResult UndoHistory::save(const QString &text) {
    if (text == current_) return SaveResult::Unchanged;
    SaveResult result = SaveResult::Recorded;
    // With 150 entries held, base_ becomes state 50, entries 50..149 move down to 0..99, and the
    // new step goes in at 100.
    if (position_ >= kCapacity) {
        base_ = stateAt(kFoldAt);
        std::move(entries_.begin() + kFoldAt, entries_.end(), entries_.begin());
        std::fill(entries_.begin() + (kCapacity - kFoldAt), entries_.end(), Entry{});
        position_ = kCapacity - kFoldAt;
        result = SaveResult::RecordedAfterFold;
    }
    entries_[position_] = difference(current_, text);
    ++position_;
    top_ = position_;
    current_ = text;
    return result;
}

std::optional<QString> UndoHistory::undo() {
    if (position_ == 0) return std::nullopt;
    --position_;
    // An entry keeps only the new text, so it cannot be reversed; the earlier state is replayed
    // from base_ instead.
    current_ = stateAt(position_);
    return current_;
}

std::optional<QString> UndoHistory::redo() {
    if (top_ <= position_) return std::nullopt;
    apply(current_, entries_[position_]);
    ++position_;
    return current_;
}

QString UndoHistory::get(int k) const {
    return stateAt(std::clamp(k, 0, position_));
}

}  // namespace brindleton
