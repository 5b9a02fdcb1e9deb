#pragma once
#include "common/random_source.h"
#include "platform/paths.h"

#include <QString>

#include <memory>

namespace tovarle {

// A file name with the encoding index chosen for it in a text-file dialog.
struct DialogFile {
    QString name;
    int encoding = 0;
};

// Everything Tovarle keeps between commands, apart from the text itself:
// main() owns it and hands it to the window; tests build their own. Make it
// after the QApplication, since the program folder is read at construction.
struct StylizerState {
    // The program's folder, where its help file lies.
    QString curPath = platform::curPath();
    // The names and encodings the open and save dialogs start with.
    DialogFile openFile;
    DialogFile saveFile;
    // Cleared by "Новый", so "Сохранить" asks for a name instead of writing
    // the new text over the last file.
    bool saveFileChosen = false;
    // Set when saveFile was opened with bytes that are not text in its
    // encoding: writing over it asks first, since those bytes would be lost.
    bool saveFileUnreadable = false;
    // Drawn by the stutterer, the drunk rule and the exclamations.
    std::unique_ptr<common::RandomSource> random = common::makeClockSeededRandom();
};

}  // namespace tovarle
