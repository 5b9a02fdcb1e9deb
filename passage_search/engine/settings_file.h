#pragma once
#include <QString>

// Marlowick.ini beside the program:
//   [Search]  BlockSize=<combo text as an integer, 1000 when it is none>
//             AddRequire=<rating check box, 1/0>
//   [Options] DeleteUnnecessaryLineBreaks=<line-break option, 1/0>
// Read only when the file exists; a missing key or a value that is no
// integer gives that key's default. Writing keeps every other line of an
// existing file and replaces the file in one step.
namespace marlowick {

struct MarlowickSettings {
    int blockSize = 1000;
    bool addRequire = false;
    bool deleteUnnecessaryLineBreaks = true;
};

QString settingsFileName();  // "Marlowick.ini"

// False (settings untouched) when the file does not exist or cannot be read.
bool readSettings(const QString &path, MarlowickSettings &settings);

// False when the file could not be written.
bool writeSettings(const QString &path, const MarlowickSettings &settings);

}  // namespace marlowick
