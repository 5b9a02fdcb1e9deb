#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// The pictures of Tovarle's toolbar buttons and menu items, drawn in code so
// the program needs no image files beside it.
namespace tovarle {

// A 48 by 48 speech bubble in the given colour with a short sample of speech
// ("мо-мо", "Ой!") written in it.
QIcon bubblePicture(const QString &sample, const QColor &colour);

// The glyphs of the file, edit, settings and help menu items.
enum class MenuGlyph { New, Open, Save, SaveAs, Exit, Copy, Paste, Font, Help, OnlineHelp, About };
QIcon menuGlyph(MenuGlyph glyph);

}  // namespace tovarle
