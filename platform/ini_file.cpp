/*
 * Keeps a settings file as a list of text lines and answers every read and write by scanning those
 * lines, so comments, blank lines and unknown content survive a save. load() reads through
 * readRegularFile with a size cap, picks the encoding from a byte-order mark or from a failed
 * UTF-8 decode, and remembers it. save() re-encodes the joined text in that encoding and writes it
 * atomically. Lookups go from the section header (sectionLine) to the end of its body (sectionEnd)
 * to the key line (keyLine), and writes replace, insert or append lines at those indices.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/regular_file.h"
#include "platform/text_lines.h"

#include <QStringDecoder>

namespace platform {

namespace {

// "[Name]" (blanks around allowed) gives Name; anything else gives a null string.
QString sectionName(const QString &line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']')) return {};
    return t.mid(1, t.size() - 2).trimmed();
}

bool isComment(const QString &line) {
    const QString t = line.trimmed();
    // A comment starts with ';' or '#' after leading blanks.
    return t.startsWith(u';') || t.startsWith(u'#');
}

// Key of a "key=value" line, or a null string for lines without "=".
QString keyOf(const QString &line) {
    // A comment that contains '=' yields no key.
    if (isComment(line)) return {};
    // The first '=' splits the line, so "Path = a=b" gives the key "Path" and leaves "a=b" for the
    // value.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return {};
    return line.left(eq).trimmed();
}

bool sameName(const QString &a, const QString &b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(const QString &value) {
    QString v = value;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    return v;
}

}  // namespace

bool IniFile::load(const QString &path) {
    lines_.clear();
    // State is reset first, so a failed load leaves the object empty.
    encoding_ = Encoding::Utf8;
    tooLarge_ = false;
    error_.clear();
    // Refused before a byte is read: a file of hundreds of megabytes would
    // hold the start and the close for many seconds and gigabytes.
    QByteArray bytes;
    const ReadFailure failure = readRegularFile(path, &bytes, kMaxFileSize, {}, &error_);
    if (failure != ReadFailure::None) {
        tooLarge_ = failure == ReadFailure::TooLarge;
        return false;
    }

    QString text;
    // The mark is stripped here and re-added by save() because encoding_ remembers it.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding_ = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16Le : Encoding::Utf16Be;
        text = decodeStringListBytes(bytes);
    } else {
        // A strict decode: any invalid sequence, such as a lone byte 0xC0, makes the whole file
        // re-read as Windows-1251. An ASCII-only file stays Utf8.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = utf8.decode(bytes);
        if (utf8.hasError()) {
            encoding_ = Encoding::Cp1251;
            text = fromCp1251(bytes);
        }
    }
    lines_ = splitLines(text);
    return true;
}

void IniFile::setText(const QString &text) {
    lines_ = splitLines(text);
}

QString IniFile::text() const {
    return listText(lines_);
}

bool IniFile::save(const QString &path) {
    error_.clear();
    const QString body = text();
    QByteArray bytes;
    switch (encoding_) {
    case Encoding::Utf8:
        bytes = body.toUtf8();
        break;
    case Encoding::Utf8Bom:
        bytes = QByteArray("\xEF\xBB\xBF") + body.toUtf8();
        break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        const bool le = encoding_ == Encoding::Utf16Le;
        bytes = le ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        bytes.reserve(2 + body.size() * 2);
        for (QChar c : body) {
            const char16_t u = c.unicode();
            // U+0410, for example, becomes bytes 10 04 in little-endian and 04 10 in big-endian.
            const char lo = char(u & 0xFF), hi = char(u >> 8);
            bytes.append(le ? lo : hi);
            bytes.append(le ? hi : lo);
        }
        break;
    }
    case Encoding::Cp1251:
        // Characters Windows-1251 lacks are saved as '?'.
        bytes = toCp1251(body);
        break;
    }
    return writeFileAtomically(path, bytes, &error_);
}

int IniFile::sectionLine(const QString &section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const QString name = sectionName(lines_[i]);
        // The first matching header is used, so later headers with the same name are invisible to
        // lookups.
        if (!name.isNull() && sameName(name, section)) return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const {
    int i = headerLine + 1;
    while (i < lines_.size() && sectionName(lines_[i]).isNull()) ++i;
    return i;
}

int IniFile::keyLine(const QString &section, const QString &key) const {
    const int header = sectionLine(section);
    if (header < 0) return -1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString k = keyOf(lines_[i]);
        // The first matching key in the body wins.
        if (!k.isNull() && sameName(k, key)) return i;
    }
    return -1;
}

bool IniFile::hasSection(const QString &section) const {
    return sectionLine(section) >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    return keyLine(section, key) >= 0;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const QString &line : lines_) {
        const QString name = sectionName(line);
        if (name.isNull()) continue;
        bool seen = false;
        // Removes duplicates case-insensitively, keeping the first spelling.
        for (const QString &s : out) seen = seen || sameName(s, name);
        if (!seen) out.append(name);
    }
    return out;
}

QStringList IniFile::keys(const QString &section) const {
    QStringList out;
    const int header = sectionLine(section);
    if (header < 0) return out;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString k = keyOf(lines_[i]);
        // isEmpty also skips "=value" lines, whose key is empty.
        if (k.isEmpty()) continue;
        bool seen = false;
        for (const QString &s : out) seen = seen || sameName(s, k);
        if (!seen) out.append(k);
    }
    return out;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const {
    const int i = keyLine(section, key);
    if (i < 0) return def;
    const QString &line = lines_[i];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const {
    const int i = keyLine(section, key);
    if (i < 0) return def;
    bool ok = false;
    // The same line is looked up again through readString. Overflow or non-digits give def.
    const int v = readString(section, key).toInt(&ok, 10);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const {
    // For example, "2" reads as true, while "yes" is not an integer and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    // The key is written as passed, replacing the spelling already in the file.
    const QString line = key + u'=' + oneLine(value);
    const int existing = keyLine(section, key);
    if (existing >= 0) {
        lines_[existing] = line;
        return;
    }
    const int header = sectionLine(section);
    if (header < 0) {
        // A blank line separates the new section from the last one unless the file is empty or
        // already ends blank.
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty()) lines_.append(QString());
        lines_.append(u'[' + section + u']');
        lines_.append(line);
        return;
    }
    // After the section's last non-blank line, so a blank line that separates
    // it from the next section stays where it is.
    int at = sectionEnd(header);
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty()) --at;
    // For example, in "[A]", "x=1", "", "[B]", the header is 0 and the end is 3; skipping the
    // trailing blank gives 2, so the new line goes after "x=1".
    lines_.insert(at, line);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key) {
    // The search is repeated after each removal because indices shift; this removes every
    // duplicate of the key in the first matching section.
    for (int i = keyLine(section, key); i >= 0; i = keyLine(section, key)) lines_.removeAt(i);
}

}  // namespace platform
