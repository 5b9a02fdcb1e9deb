// Builds words.zip, the suite's word-form dictionary, from Debian's Russian
// hunspell dictionary:
//
//   make_words AFF DIC UNMUNCH COPYRIGHT FALLBACK_NOTICE OUTPUT_DIR
//
// Every entry of the .dic is expanded by unmunch into all its forms and
// becomes one line of the member "words.txt": the forms in lower case, the
// dictionary form first, each form once, then the е-spelling of every form
// written with ё (so "елка" reduces to "ёлка"), single blanks between forms,
// one blank after the last, CR LF. The text is Windows-1251.
//
// unmunch works on bytes, so it is given Windows-1251 copies of both files;
// it prints no entry boundaries, so a flag-less sentinel line follows every
// entry of the .dic copy and its output is split there. Beside the archive
// goes words.zip.README with the dictionary's licence notice.

#include "platform/cp1251.h"
#include "platform/text_case.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// A word no dictionary holds, in plain ASCII so every code page keeps it.
constexpr char kSentinel[] = "zzentryendzz";

[[noreturn]] void fail(const QString &message) {
    std::fprintf(stderr, "make_words: %s\n", qPrintable(message));
    std::exit(1);
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) fail(QStringLiteral("cannot read %1").arg(path));
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        fail(QStringLiteral("cannot write %1").arg(path));
}

// Windows-1251 bytes of UTF-8 text; text with characters outside the code
// page is refused rather than silently turned into '?'.
QByteArray toCp1251Checked(const QString &text, const QString &what) {
    const QByteArray bytes = platform::toCp1251(text);
    if (platform::fromCp1251(bytes) != text) fail(QStringLiteral("%1 is not Windows-1251 text").arg(what));
    return bytes;
}

QList<QByteArrayView> splitLines(QByteArrayView bytes) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n') continue;
        QByteArrayView line = bytes.sliced(start, i - start);
        if (line.endsWith('\r')) line.chop(1);
        if (i < bytes.size() || !line.isEmpty()) lines.append(line);
        start = i + 1;
    }
    return lines;
}

// The .aff with its encoding switched to Windows-1251.
QByteArray affCopy(const QString &affPath) {
    const QString text = QString::fromUtf8(readFile(affPath));
    QStringList lines = text.split(u'\n');
    bool set = false;
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("SET "))) {
            line = QStringLiteral("SET microsoft-cp1251");
            set = true;
        }
    }
    if (!set) lines.prepend(QStringLiteral("SET microsoft-cp1251"));
    return toCp1251Checked(lines.join(u'\n'), affPath);
}

// The .dic with a sentinel line after every entry.
QByteArray dicCopy(const QString &dicPath) {
    const QByteArray bytes = toCp1251Checked(QString::fromUtf8(readFile(dicPath)), dicPath);
    const QList<QByteArrayView> lines = splitLines(bytes);
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines[i];
        out += '\n';
        if (i > 0 && !lines[i].trimmed().isEmpty()) {  // line 0 is the entry count
            out += kSentinel;
            out += '\n';
        }
    }
    return out;
}

QByteArray runUnmunch(const QString &unmunch, const QString &dic, const QString &aff) {
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(unmunch, {dic, aff});
    if (!process.waitForStarted()) fail(QStringLiteral("cannot start %1").arg(unmunch));
    QByteArray out;
    while (process.state() != QProcess::NotRunning) {
        if (!process.waitForReadyRead(120000) && process.state() != QProcess::NotRunning)
            fail(QStringLiteral("%1 hangs").arg(unmunch));
        out += process.readAllStandardOutput();
    }
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        fail(QStringLiteral("%1 failed").arg(unmunch));
    return out;
}

struct Dictionary {
    QByteArray text;  // words.txt
    qint64 lines = 0;
    qint64 forms = 0;
    qint64 merged = 0;  // е-spelt entries folded into their ё-entry
};

// The forms of every entry: lower case, each form once, then the е-spelling
// of every form written with ё.
std::vector<QStringList> expandEntries(const QByteArray &expanded) {
    std::vector<QStringList> entries;
    QStringList forms;
    std::unordered_set<QString> seen;
    auto addForm = [&](const QString &form) {
        if (!form.isEmpty() && seen.insert(form).second) forms.append(form);
    };
    auto finishEntry = [&]() {
        const qsizetype written = forms.size();
        for (qsizetype i = 0; i < written; ++i) {
            if (forms[i].contains(u'ё')) addForm(QString(forms[i]).replace(u'ё', u'е'));
        }
        if (!forms.isEmpty()) entries.push_back(forms);
        forms.clear();
        seen.clear();
    };
    for (QByteArrayView line : splitLines(expanded)) {
        line = line.trimmed();
        if (line == kSentinel) {
            finishEntry();
            continue;
        }
        addForm(platform::lower(platform::fromCp1251(line)));
    }
    finishEntry();
    return entries;
}

// The dictionary lists most words with ё a second time spelt with е ("ёлка"
// and "елка"). Such an entry adds nothing once the ё-entry carries the
// е-spellings, and kept it would make "елка" a homonym that may reduce to
// "елка" instead of "ёлка"; so an entry without ё whose forms are all among
// the forms of an entry with ё of the same е-spelt initial form is left out.
// An entry listed twice is written once.
Dictionary buildWords(const QByteArray &expanded) {
    const std::vector<QStringList> entries = expandEntries(expanded);

    std::unordered_map<QString, std::vector<std::size_t>> yoEntries;  // by е-spelt initial form
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QString &initial = entries[i][0];
        if (initial.contains(u'ё')) yoEntries[QString(initial).replace(u'ё', u'е')].push_back(i);
    }
    auto coveredByYoEntry = [&](const QStringList &forms) {
        const auto found = yoEntries.find(forms[0]);
        if (found == yoEntries.end()) return false;
        for (std::size_t y : found->second) {
            const std::unordered_set<QString> yoForms(entries[y].begin(), entries[y].end());
            if (std::all_of(forms.begin(), forms.end(), [&](const QString &f) { return yoForms.contains(f); }))
                return true;
        }
        return false;
    };

    Dictionary dict;
    std::unordered_set<QByteArray> seenLines;
    for (const QStringList &forms : entries) {
        if (coveredByYoEntry(forms)) {
            ++dict.merged;
            continue;
        }
        QByteArray line = platform::toCp1251(forms.join(u' '));
        line += " \r\n";
        if (!seenLines.insert(line).second) continue;
        dict.text += line;
        ++dict.lines;
        dict.forms += forms.size();
    }
    return dict;
}

void writeZip(const QString &path, const QByteArray &words, time_t mtime) {
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) fail(QStringLiteral("cannot create %1").arg(partial));
    zip_source_t *source = zip_source_buffer(archive, words.constData(), words.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, "words.txt", source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        zip_source_free(source);
        zip_discard(archive);
        fail(QStringLiteral("cannot add words.txt"));
    }
    zip_set_file_compression(archive, index, ZIP_CM_DEFLATE, 9);
    zip_file_set_mtime(archive, index, mtime, 0);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        fail(QStringLiteral("cannot write %1").arg(partial));
    }
    QFile::remove(path);
    if (!QFile::rename(partial, path)) fail(QStringLiteral("cannot write %1").arg(path));
}

// The ru_RU stanza of Debian's copyright file, or our copy of it.
QByteArray licenceNotice(const QString &copyright, const QString &fallback) {
    QFile f(copyright);
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        QByteArray notice;
        bool inside = false;
        for (QByteArrayView line : splitLines(all)) {
            if (line.startsWith("Files: dictionaries/ru_RU/*")) inside = true;
            else if (inside && line.trimmed().isEmpty()) break;
            if (inside) notice += line.toByteArray() + '\n';
        }
        if (!notice.isEmpty()) return notice;
    }
    return readFile(fallback);
}

QByteArray packageVersion() {
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Version}"),
                                               QStringLiteral("hunspell-ru")});
    if (!dpkg.waitForFinished(10000) || dpkg.exitCode() != 0) return {};
    return dpkg.readAllStandardOutput().trimmed();
}

QByteArray readme(const QByteArray &notice, const Dictionary &dict) {
    const QByteArray version = packageVersion();
    QByteArray text;
    text += "words.zip - the word-form dictionary of the suite\n\n";
    text += "This is a MODIFIED version of, and data DERIVED from, the Russian\n";
    text += "hunspell dictionary ru_RU (files ru_RU.aff and ru_RU.dic of Debian's\n";
    text += "package hunspell-ru";
    if (!version.isEmpty()) text += " " + version;
    text += "). It is not the original dictionary.\n\n";
    text += "Changes: every entry of ru_RU.dic was expanded with unmunch\n";
    text += "(hunspell-tools) into all its word forms; the forms of one entry make\n";
    text += "one line of words.txt, lower-cased, each form once, followed by the\n";
    text += "spelling with е of every form written with ё; the text was\n";
    text += "converted to Windows-1251 with CR LF line ends. Entries spelt with е\n";
    text += "whose forms all belong to an entry spelt with ё were left out (" + QByteArray::number(dict.merged) + "),\n";
    text += "and an entry listed twice was written once.\n\n";
    text += "Lines: " + QByteArray::number(dict.lines) + ", forms: " + QByteArray::number(dict.forms) + "\n\n";
    text += "Licence notice of the original dictionary (from Debian's copyright file):\n\n";
    text += notice;
    return text;
}

}  // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7)
        fail(QStringLiteral("usage: make_words AFF DIC UNMUNCH COPYRIGHT FALLBACK_NOTICE OUTPUT_DIR"));
    const QString aff = args[1], dic = args[2], unmunch = args[3];
    const QString copyright = args[4], fallback = args[5], outDir = args[6];

    QTemporaryDir work;
    if (!work.isValid()) fail(QStringLiteral("cannot create a temporary folder"));
    const QString affCp = work.filePath(QStringLiteral("ru.aff"));
    const QString dicCp = work.filePath(QStringLiteral("ru.dic"));
    writeFile(affCp, affCopy(aff));
    writeFile(dicCp, dicCopy(dic));

    const Dictionary dict = buildWords(runUnmunch(unmunch, dicCp, affCp));
    if (dict.lines == 0) fail(QStringLiteral("unmunch gave no forms"));

    const time_t mtime = QFileInfo(dic).lastModified().toSecsSinceEpoch();
    writeZip(outDir + QStringLiteral("/words.zip"), dict.text, mtime);
    writeFile(outDir + QStringLiteral("/words.zip.README"), readme(licenceNotice(copyright, fallback), dict));
    std::printf("words.zip: %lld lines, %lld forms, %lld entries spelt with е folded into their ё-entry\n",
                static_cast<long long>(dict.lines), static_cast<long long>(dict.forms),
                static_cast<long long>(dict.merged));
    return 0;
}
