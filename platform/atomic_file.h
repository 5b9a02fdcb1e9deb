#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

struct stat;

namespace platform {

// Replaces the file at path with data in one step: the data is written to a
// temporary file beside it, flushed to the disk, then renamed over it, so a
// reader never sees half a file and a failed write leaves the old file as it
// was. Returns true only when the new contents are in place; on failure
// *error, when given, gets the reason, in Russian (platform/error_texts.h).
//
// Where the file system allows it (O_TMPFILE) the temporary has no name while
// it is written, so a save killed then leaves nothing. Otherwise, and just
// before the rename in any case, it is named after its target: ".<name>.partial-"
// and eight random letters or digits ("x.result" -> ".x.result.partial-k3j90a7q"),
// locked while its writer lives. A temporary that a killed save left behind
// is removed by the next save to the same target:
// regular files of this user with exactly that name form, in the target's
// folder, that no living writer holds (symlinks and anything else are left
// alone).
//
// A symlink as target is written through, as QSaveFile does, and so is a
// chain of them: "link2 -> link3 -> real" replaces "real" and leaves both
// links as they are. Only a regular file (or a name where nothing is yet) is
// ever replaced: when the chain ends at a folder, a FIFO, a socket or a
// device, or goes round in a loop (more than 40 links), the save is refused
// with its reason and nothing is touched. The folder of the file replaced is
// held open from open() to the rename, and the temporary is made, named and
// renamed inside it, so the new file lands in that folder even when it is
// moved or replaced by a link to another one meanwhile.
//
//   QString why;
//   if (!platform::writeFileAtomically(path, platform::encodeUtf8ListFile(lines), &why))
//       showMessage("Не удалось записать файл: " + path);
bool writeFileAtomically(const QString &path, const QByteArray &data, QString *error = nullptr);

struct FileContents {
    QString path;
    QByteArray data;
};

// Saves files that belong together: every file is written to its temporary
// and flushed first, and only when all of them are complete are the targets
// replaced, in the given order. A failure while writing (a full disk) changes
// none of the targets; only a failing rename, or a kill between two renames,
// can leave the earlier targets replaced and the later ones old.
bool writeFilesAtomically(const QList<FileContents> &files, QString *error = nullptr);

// The same for a file written piece by piece (too large to build in memory):
//   AtomicFileWriter out(path);
//   bool ok = out.open() && out.write(head) && out.write(body) && out.commit();
//   if (!ok) report(out.errorString());
// Until commit() the target is untouched; a writer destroyed without a
// successful commit() removes its temporary.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString &path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter &) = delete;
    AtomicFileWriter &operator=(const AtomicFileWriter &) = delete;

    // Removes leftover temporaries of this target and creates a new one.
    bool open();
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }
    // finish() then replace().
    bool commit();
    // Flushes the temporary to the disk; the target is still untouched.
    bool finish();
    // Renames the finished temporary over the target.
    bool replace();
    // Drops the temporary; the target stays as it was.
    void cancel();

    QString errorString() const { return error_; }

private:
    bool fail(const QString &why);
    // Follows path_'s links to the name actually replaced and opens its
    // folder; *exists tells whether a regular file is there (*existing its
    // status). Fails for anything else there, and for a loop of links.
    bool findTarget(struct stat *existing, bool *exists);
    bool giveName();

    QString path_;          // the target as given
    int folderFd_ = -1;     // the folder of the file replaced, open until the save ends
    QByteArray name_;       // the file replaced, in that folder (the end of path_'s links)
    QByteArray prefix_;     // how the temporaries' names start
    QByteArray temporary_;  // the temporary's name in the folder; "" while it has none
    int fd_ = -1;
    bool finished_ = false;
    QString error_;
};

// Reads the whole file. Returns false (and leaves *data empty) when it cannot be
// opened or read, or is not a regular file (a FIFO, socket or device, also
// behind a symlink); *error, when given, gets the reason in Russian.
bool readWholeFile(const QString &path, QByteArray *data, QString *error = nullptr);

// For tests: the steps of a save where a fault can be injected.
enum class SaveStep {
    Write,    // writing a temporary (a full disk fails here)
    Replace,  // renaming a finished temporary, named by now, over its target
};

// For tests: called before every step of every save with the step and the
// target's path; returning false makes the step fail as the system would.
// An empty function (the default) injects nothing.
void setSaveStepHookForTesting(std::function<bool(SaveStep, const QString &target)> hook);

}  // namespace platform
