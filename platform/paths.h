#pragma once
#include <QString>

namespace platform {

// folder + "/" + name, with exactly one "/" between them.
QString joinPath(const QString &folder, const QString &name);

// The program's own folder, where its data and settings lie.
QString curPath();

// True when a name typed for a new file or folder may be used as one path
// component: not empty, no "/" or NUL, not "." or "..".
bool isSafeComponentName(const QString &name);

// True when both paths name one existing file: links, ".." and hard links
// resolved (the same device and inode).
bool isSameFile(const QString &a, const QString &b);

}  // namespace platform
