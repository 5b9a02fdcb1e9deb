#pragma once
#include <QString>

#include "illustration/engine/character_library.h"
#include "illustration/engine/settings.h"
#include "illustration/engine/undo_history.h"

namespace brindleton {

// Everything Brindleton keeps while it runs: one object, made by main() and
// handed to the windows that need it.
struct BrindletonState {
    // The program's folder: the placeholder picture and Brindleton.ini lie there.
    QString programFolder;
    // The open text's file: the library and the preview page belong to it.
    // Empty until a text is opened or created.
    QString textPath;
    // Where "Сохранить" writes: the open text, or the name of the last "Сохранить как".
    QString saveName;
    // The story's picture library ("actors/" beside the open text).
    CharacterLibrary library;
    // The tag line last inserted, with the line breaks added around it.
    QString lastTag;
    // The editor line of the caret, as last looked at.
    int caretLine = 0;
    // The history of bulk changes of the text.
    UndoHistory history;
    // Side of the grid thumbnails and of saved pictures; height of a caption line.
    int pictureSize = 100;
    int labelHeight = 15;
    // The settings dialog's values and the page font.
    BrindletonSettings settings;
    PageFont pageFont;
    // Set once Brindleton.ini has been read (or found missing); before that the
    // file is never written.
    bool settingsLoaded = false;
};

}  // namespace brindleton
