#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// The open and save dialogs of the old programs, behind a replaceable object.
// Filters are given in the old form, pairs of a description and its masks
// separated by "|" ("Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*");
// "*.*" means every file. The save dialog asks before replacing an existing
// file ("<name> уже существует. Заменить его?", in Russian once
// prepareApplication() has loaded Qt's translation); "Нет" keeps it open. The
// text-file dialogs add the six-encoding
// choice (platform/text_encodings.h: index 0 ANSI, 1 ASCII, 2 UTF-16LE,
// 3 UTF-16BE, 4 UTF-8, 5 UTF-7; the result's index goes to decodeText()).
//
//   platform::FileDialogRequest req;
//   req.kind = platform::FileDialogKind::Save;
//   req.filter = "Список файлов (*.filelist)|*.filelist|Все файлы (*.*)|*.*";
//   req.fileName = lastFileName;
//   const platform::FileDialogResult res = platform::runFileDialog(this, req);
//   if (!res.accepted) return;
//   QString name = res.fileName();
//
// Tests queue answers in a FakeDesktop (fake_desktop.h) instead.

enum class FileDialogKind { Open, OpenMany, Save };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString caption;          // empty: "Открыть" or "Сохранить как"
    QString filter;           // old form; empty: every file
    QString fileName;         // initial name, may carry its folder
    QString directory;        // initial folder when fileName has none
    bool confirmOverwrite = true;   // Save: ask before replacing a file
    // The name the caller will really write for the chosen one and the chosen
    // filter's index, where it adds an extension the user did not type
    // ("a" -> "a.find"): the save dialog asks before replacing that file too.
    // Empty: the chosen name is the one written.
    std::function<QString(const QString &chosen, int filterIndex)> savedName;
    bool withEncoding = false; // show the encoding choice
    int encodingIndex = 0;     // its initial index (TextEncoding), 0..5
};

struct FileDialogResult {
    bool accepted = false;
    QStringList files;        // absolute paths; one for Open and Save
    int encodingIndex = 0;    // the chosen index when withEncoding was set
    int filterIndex = 0;      // 0-based index of the chosen filter pair
    QString fileName() const { return files.value(0); }
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual FileDialogResult run(QWidget *parent, const FileDialogRequest &request);
    // The folder dialog; "" when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder);
};

FileDialogs &fileDialogs();
// Replaces the dialogs; nullptr puts the real ones back. Returns the previous.
FileDialogs *setFileDialogs(FileDialogs *dialogs);

FileDialogResult runFileDialog(QWidget *parent, const FileDialogRequest &request);
QString chooseFolder(QWidget *parent, const QString &caption = {}, const QString &startFolder = {});

// Qt name filters from an old filter: "Все файлы (*.*)|*.*" gives
// "Все файлы (*)"; several masks "*.htm;*.html" become "(*.htm *.html)".
QStringList qtNameFilters(const QString &oldFilter);

}  // namespace platform
