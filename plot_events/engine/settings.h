#pragma once
#include <QString>

// Orbelline.ini beside the program:
//   [View]
//   ShowVariants=1
namespace orbelline {

QString settingsPath(const QString &curPath);

// The stored "show the variants box" flag: current when the file does not
// exist; true when the key is missing or not an integer; otherwise value != 0.
bool readShowVariants(const QString &curPath, bool current);

// Writes the flag as "1" or "0", keeping every other section and key of the
// file (it is created when missing). False when the file was not written.
bool writeShowVariants(const QString &curPath, bool show);

}  // namespace orbelline
