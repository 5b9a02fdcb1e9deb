#pragma once
#include <QString>

#include <array>
#include <optional>

namespace brindleton {

// The story's own history of bulk changes (tag insertions, cut, paste), kept
// as differences: state k is base() with entries 0..k-1 applied, where
// applying {offset, length, text} replaces `length` characters at `offset` by
// `text`. At most 150 steps are kept; the 151st folds the history, making the
// old state 50 the new base, so 100 steps remain.
//
//   UndoHistory h;
//   h.reset("abc");
//   h.save("abcd");          // entry {3, 0, "d"}
//   h.undo();                // "abc"
//   h.redo();                // "abcd"
//   h.undo(); h.save("abX"); // redo states dropped; the step follows "abc"
//
// A state may be the empty text; "nothing to undo" is an empty optional, not
// an empty string.
class UndoHistory {
public:
    static constexpr int kCapacity = 150;
    static constexpr int kFoldAt = 50;

    struct Entry {
        int offset = 0;
        int length = 0;
        QString text;
    };

    enum class SaveResult { Unchanged, Recorded, RecordedAfterFold };

    // Open and New: the text becomes the base, the current and the opened text.
    void reset(const QString &text);

    // Records text as the next step (nothing when it equals current()). The
    // caller tells the user when the history had to fold first.
    SaveResult save(const QString &text);

    // One step back or forward; empty when there is none.
    std::optional<QString> undo();
    std::optional<QString> redo();

    // State min(k, position()), rebuilt without moving.
    QString get(int k) const;

    // The text the story had when it was opened, created or last saved.
    const QString &opened() const { return opened_; }
    void setOpened(const QString &text) { opened_ = text; }

    const QString &current() const { return current_; }
    const QString &base() const { return base_; }
    int position() const { return position_; }
    int top() const { return top_; }
    const Entry &entry(int k) const { return entries_.at(k); }

    // The difference that turns oldText into newText: the common prefix, then
    // the common suffix of what follows it.
    static Entry difference(const QString &oldText, const QString &newText);
    static void apply(QString &text, const Entry &entry);

private:
    QString stateAt(int k) const;

    std::array<Entry, kCapacity> entries_{};
    QString current_;
    QString base_;
    QString opened_;
    int position_ = 0;
    int top_ = 0;
};

}  // namespace brindleton
