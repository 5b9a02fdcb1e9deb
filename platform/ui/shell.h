#pragma once
#include <QString>
#include <QUrl>

#include <functional>

namespace platform {

// The shell's "open" (documents, folders, help files, web pages) over
// QDesktopServices::openUrl. Nothing is run through a shell. Tests replace the
// opener to see what would have been opened.
//
//   platform::openLocalPath(platform::joinPath(CurPath, "Marlowick.chm"));
//   platform::openWebAddress(siteHost + "/products/hethercombe/help/marlowick/");
//
//   // in a test:
//   QList<QUrl> opened;
//   platform::setUrlOpener([&](const QUrl &u) { opened.append(u); return true; });
//   ...
//   platform::setUrlOpener({});              // the desktop again

// Replaces QDesktopServices::openUrl; an empty opener puts it back.
using UrlOpener = std::function<bool(const QUrl &)>;
void setUrlOpener(UrlOpener opener);

// Hands the address to the current opener; true when it was accepted.
bool openUrl(const QUrl &url);

// Opens an http or https address; anything else (an empty host setting, a
// file: or javascript: address) is refused with false and nothing is opened.
bool openWebAddress(const QString &address);
// Opens a local file or folder, given by its absolute path, in the program the
// desktop associates with it. False for an empty or relative path.
bool openLocalPath(const QString &path);
// Opens the folder that holds the file (the desktop has no portable "select
// this file"). False for an empty or relative path.
bool showInFolder(const QString &filePath);

}  // namespace platform
