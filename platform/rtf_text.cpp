#include "platform/rtf_text.h"

#include "platform/cp1251.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Destinations whose contents are not part of the document's text.
const QSet<QByteArray> &skippedDestinations() {
    // Looked up by control word; a listed word hides the rest of its group, nested groups
    // included, because the hidden flag is copied onto the stack at each '{'.
    static const QSet<QByteArray> names = {
        "fonttbl",   "colortbl",   "stylesheet", "info",         "pict",
        "object",    "header",     "headerl",    "headerr",      "headerf",
        "footer",    "footerl",    "footerr",    "footerf",      "footnote",
        "fldinst",   "listtable",  "listoverridetable",          "revtbl",
        "rsidtbl",   "filetbl",    "xmlnstbl",   "themedata",    "colorschememapping",
        "datastore", "latentstyles", "generator", "pgdsctbl",    "xe",
        "tc",        "bkmkstart",  "bkmkend",    "private",      "nonshppict",
        "shppict",   "template",   "userprops",  "docvar",       "objdata",
    };
    return names;
}

struct GroupState {
    int unicodeSkip = 1;  // fallback characters after each \uN
    bool hidden = false;  // inside a destination that holds no text
};

class RtfReader {
public:
    explicit RtfReader(const QByteArray &rtf) : in_(rtf) {}

    QString run() {
        const qsizetype n = in_.size();
        while (pos_ < n) {
            const char c = in_[pos_];
            if (c == '{') {
                stack_.push_back(state_);
                // A pending fallback skip is cancelled at each brace, so it never eats characters
                // across a group boundary.
                pendingSkip_ = 0;
                ++pos_;
            } else if (c == '}') {
                // An unmatched '}' keeps the current state rather than popping an empty stack.
                if (!stack_.empty()) {
                    state_ = stack_.back();
                    stack_.pop_back();
                }
                pendingSkip_ = 0;
                ++pos_;
            } else if (c == '\\') {
                ++pos_;
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                // Raw CR and LF in the source are only formatting; line breaks in the text come
                // from \par, \line and the like.
                ++pos_;
            } else {
                putFallbackable(QChar(cp1251Char(static_cast<unsigned char>(c))));
                ++pos_;
            }
        }
        return out_;
    }

private:
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    static int hexValue(char c) {
        if (isDigit(c)) return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    void put(QChar ch) {
        if (!state_.hidden) out_ += ch;
    }
    void put(const char *text) {
        if (!state_.hidden) out_ += QLatin1String(text);
    }
    // A character that may stand for the fallback of a preceding \uN.
    void putFallbackable(QChar ch) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        put(ch);
    }

    void controlSequence() {
        const qsizetype n = in_.size();
        if (pos_ >= n) return;
        const char c = in_[pos_];
        // A backslash followed by anything other than a letter is a one-character control symbol.
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < n && isLetter(in_[pos_])) ++pos_;
        const QByteArray word = in_.mid(start, pos_ - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A '-' counts as a sign only when a digit follows it; otherwise it stays in the input as
        // ordinary text.
        if (pos_ < n && in_[pos_] == '-' && pos_ + 1 < n && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < n && isDigit(in_[pos_])) {
            hasParam = true;
            // Digits past 10^11 are still consumed but no longer added in, so a long run of digits
            // cannot overflow long long.
            if (param < 100000000000LL) param = param * 10 + (in_[pos_] - '0');
            ++pos_;
        }
        if (negative) param = -param;
        // A single space after a control word is its delimiter, not text; a second space would be
        // text.
        if (pos_ < n && in_[pos_] == ' ') ++pos_;
        controlWord(word, hasParam, param);
    }

    void controlSymbol(char c) {
        switch (c) {
        case '\'': {
            const qsizetype n = in_.size();
            const int hi = pos_ < n ? hexValue(in_[pos_]) : -1;
            const int lo = pos_ + 1 < n ? hexValue(in_[pos_ + 1]) : -1;
            // A malformed \' escape puts nothing, and the bytes after it are then read as ordinary
            // text because pos_ has not moved.
            if (hi < 0 || lo < 0) return;
            pos_ += 2;
            putFallbackable(QChar(cp1251Char(static_cast<unsigned char>(hi * 16 + lo))));
            return;
        }
        case '\\':
        case '{':
        case '}':
            putFallbackable(QChar(QLatin1Char(c)));
            return;
        case '~':
            putFallbackable(QChar(0x00A0));
            return;
        case '_':
            putFallbackable(QChar(0x2011));
            return;
        case '*':
            // \* hides the rest of the enclosing group, so optional destinations that the reader
            // does not know are skipped whole.
            state_.hidden = true;
            return;
        case '\r':
        case '\n':
            // A backslash before a raw line break acts like \par.
            put("\r\n");
            return;
        default:
            return;  // \- optional hyphen, \: index entry, \| formula
        }
    }

    void controlWord(const QByteArray &word, bool hasParam, long long param) {
        if (skippedDestinations().contains(word)) {
            state_.hidden = true;
        } else if (word == "par" || word == "line" || word == "sect" || word == "row") {
            put("\r\n");
        } else if (word == "tab" || word == "cell") {
            put(QChar(u'\t'));
        } else if (word == "u" && hasParam) {
            long long unit = param;
            if (unit < 0) unit += 65536;
            if (unit >= 0 && unit <= 0xFFFF) put(QChar(char16_t(unit)));
            pendingSkip_ = state_.unicodeSkip;
        } else if (word == "uc" && hasParam) {
            state_.unicodeSkip = param < 0 ? 0 : int(std::min(param, 16LL));
        } else if (word == "bin" && hasParam) {
            // \binN jumps over N raw bytes of binary data without reading them as RTF, clamped to
            // the end of the input.
            if (param > 0) pos_ = std::min(in_.size(), pos_ + qsizetype(param));
        } else if (word == "emdash") {
            put(QChar(0x2014));
        } else if (word == "endash") {
            put(QChar(0x2013));
        } else if (word == "lquote") {
            put(QChar(0x2018));
        } else if (word == "rquote") {
            put(QChar(0x2019));
        } else if (word == "ldblquote") {
            put(QChar(0x201C));
        } else if (word == "rdblquote") {
            put(QChar(0x201D));
        } else if (word == "bullet") {
            put(QChar(0x2022));
        }
    }

    const QByteArray &in_;
    qsizetype pos_ = 0;
    GroupState state_;
    std::vector<GroupState> stack_;
    int pendingSkip_ = 0;
    QString out_;
};

}  // namespace

QString rtfToPlainText(const QByteArray &rtf) {
    // Anything else is decoded as Windows-1251 text as it stands.
    if (!rtf.startsWith("{\\rtf")) return fromCp1251(rtf);
    return RtfReader(rtf).run();
}

}  // namespace platform
