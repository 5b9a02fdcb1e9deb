#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// A settings file in the old profile format: "[Section]" lines, then one
// "Key=Value" line per key. Section and key names are case-insensitive, values
// are stored as written (no quoting, no escaping) and read back trimmed; the
// first occurrence of a key wins. Flags are written "1"/"0"; on reading any
// integer other than 0 is true. Lines the class does not understand, comments
// and unknown sections are kept as they are when the file is written back.
//
// Reading accepts UTF-8 with or without a byte-order mark, UTF-16 with a mark,
// and falls back to Windows-1251 for bytes that are not UTF-8. A file that was
// read is written back in its own encoding; a new file is plain UTF-8 without
// a mark. Lines end with CR LF.
//
//   platform::IniFile ini;
//   const QString path = platform::joinPath(curPath, "Marlowick.ini");
//   if (ini.load(path))                      // only when the file exists
//       blockSize = ini.readInteger("Search", "BlockSize", 1000);
//   ...
//   ini.writeInteger("Search", "BlockSize", blockSize);
//   ini.writeBool("Options", "DeleteUnnecessaryLineBreaks", true);
//   if (!ini.save(path)) ...                 // atomic; false when not written
//
// A fresh file then holds exactly
//   "[Search]\r\nBlockSize=1000\r\n\r\n[Options]\r\nDeleteUnnecessaryLineBreaks=1\r\n".
class IniFile {
public:
    IniFile() = default;

    // Settings are a few lines; a file larger than this is not read.
    static constexpr qint64 kMaxFileSize = qint64(1) << 20;

    // Replaces the contents by the file's. False when the file does not exist,
    // cannot be read, is not a regular file (a FIFO, a device, also behind a
    // symlink) or is larger than kMaxFileSize; the object is then empty.
    bool load(const QString &path);
    // True when the last load() refused the file for its size alone. Such a
    // file counts as a missing one: save() writes it anew.
    bool tooLarge() const { return tooLarge_; }
    // Replaces the contents by the given text (as if read from a file).
    void setText(const QString &text);

    // Writes every line atomically. False when the file could not be written;
    // errorString() tells why.
    bool save(const QString &path);
    QString errorString() const { return error_; }

    // The file's text as save() would write it (before encoding).
    QString text() const;

    bool hasSection(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sections() const;                    // in file order, as written
    QStringList keys(const QString &section) const;  // in file order, as written

    // The trimmed value, or def when the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // A decimal integer (optional sign, surrounding blanks ignored); def when
    // the key is missing or its value is not a 32-bit integer.
    int readInteger(const QString &section, const QString &key, int def) const;
    // readInteger(...) != 0, def when missing or not an integer.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Sets the value of the first occurrence of the key, or adds the key at the
    // end of the section's keys, or adds the section at the end of the file.
    // CR and LF in a value are written as blanks, so a value always stays on
    // its own line.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Removes every line of the key from the section.
    void deleteKey(const QString &section, const QString &key);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, Cp1251 };
    int sectionLine(const QString &section) const;  // index of "[...]" or -1
    int sectionEnd(int headerLine) const;            // first line after its body
    int keyLine(const QString &section, const QString &key) const;

    QStringList lines_;
    Encoding encoding_ = Encoding::Utf8;
    bool tooLarge_ = false;
    QString error_;
};

}  // namespace platform
