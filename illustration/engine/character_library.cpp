/*
 * Keeps the character folders under the library path, the picture that stands for each, and the
 * pictures of the selected character; it also computes thumbnail grid and caption layout. reload()
 * must run after setPicturePath() to fill actors_ and standing_ in step, one entry each per
 * folder. selectCharacter() and setStandingPicture() index both lists and rely on that. The free
 * functions prepare the library folder with its placeholder and turn given sizes into layout.
 */
#include "illustration/engine/character_library.h"

#include "common/folders.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace brindleton {

namespace {

const QString kPlaceholder = QStringLiteral("unknown.jpg");

// Where an installed suite keeps its shared data.
const QString kSharedDataFolder = QStringLiteral("/usr/share/brindleton");

}  // namespace

void CharacterLibrary::setPicturePath(const QString &picturePath) {
    picturePath_ = picturePath;
}

QString CharacterLibrary::placeholderPath() const {
    return picturePath_ + kPlaceholder;
}

// Both lists are rebuilt together so that standing_[i] always belongs to actors_[i]. current_ and
// currentActor_ keep the old selection, which may now point past the end. Names are appended to
// picturePath_ directly, so it needs its trailing slash.
void CharacterLibrary::reload() {
    actors_.clear();
    standing_.clear();
    if (picturePath_.isEmpty()) return;
    QStringList folders;
    common::foldersInFolder(picturePath_, false, folders);
    for (const QString &folder : folders) {
        const QString name = common::lastFolderName(folder + QLatin1Char('/'));
        QStringList pictures;
        common::picturesInFolder(picturePath_ + name, pictures);
        actors_.append(name);
        standing_.append(pictures.isEmpty() ? placeholderPath() : pictures.first());
    }
}

bool CharacterLibrary::selectCharacter(int index) {
    current_.clear();
    // The index is stored even when it is rejected below.
    currentActor_ = index;
    if (index < 0 || index >= actors_.size()) return false;
    common::picturesInFolder(picturePath_ + actors_[index], current_);
    if (current_.isEmpty()) current_.append(placeholderPath());
    // A standing picture deleted since reload() falls back to the first listed picture, or to the
    // placeholder.
    if (!QFileInfo::exists(standing_[index])) standing_[index] = current_.first();
    return true;
}

void CharacterLibrary::setStandingPicture(int index, const QString &path) {
    if (index >= 0 && index < standing_.size()) standing_[index] = path;
}

QString CharacterLibrary::characterFolder(int index) const {
    return index >= 0 && index < actors_.size() ? picturePath_ + actors_[index] : QString();
}

bool checkActorsPath(const QString &picturePath, const QString &programFolder) {
    if (picturePath.isEmpty()) return false;
    QDir dir(picturePath);
    if (!dir.exists()) QDir().mkpath(picturePath);
    if (!dir.exists()) return false;
    const QString target = dir.filePath(kPlaceholder);
    const QFileInfo targetInfo(target);
    // A dangling symlink counts as present, so it is not replaced. A failed copy still returns
    // true, because only the folder's existence is reported.
    if (!targetInfo.exists() && !targetInfo.isSymLink()) {
        const QString source = findProgramPlaceholder(programFolder);
        if (!source.isEmpty()) QFile::copy(source, target);
    }
    return true;
}

QString findProgramPlaceholder(const QString &programFolder) {
    // The program's own folder is tried before the shared data folder; an empty programFolder is
    // skipped.
    for (const QString &folder : {programFolder, kSharedDataFolder}) {
        if (folder.isEmpty()) continue;
        const QString path = platform::joinPath(folder, kPlaceholder);
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

GridShape gridShape(int n, int gridWidth, int columnWidth) {
    GridShape shape;
    if (n > 1) {
        // Twenty pixels are kept free. For example, n 10, width 500 and columns of 100 give d 4,
        // so 4 columns and 3 rows; n 3 would give 3 columns in one row.
        const int d = columnWidth > 0 ? (gridWidth - 20) / columnWidth : 0;
        shape.columns = d > 0 ? d : 1;
        if (n < shape.columns)
            shape.columns = n;
        else
            shape.rows = (n + shape.columns - 1) / shape.columns;
    }
    return shape;
}

QList<CaptionLine> layoutCaption(const QString &text, int left, int top, int right, int lineHeight,
                                 int maxLines, const std::function<int(const QString &)> &textWidth) {
    QList<CaptionLine> out;
    const QStringList words = text.split(QLatin1Char(' '));
    const int width = right - left;
    // Equals left + (width − text width) div 2, so text wider than the rectangle gets an x left of
    // left.
    const auto centred = [&](const QString &s) { return left + (right - (textWidth(s) + left)) / 2; };
    qsizetype next = 0;
    for (int line = 0; line < maxLines && next < words.size(); ++line) {
        const int y = top + line * lineHeight;
        QString kept;
        int keptWords = 0;
        while (next < words.size()) {
            const QString candidate = keptWords == 0 ? words[next] : kept + QLatin1Char(' ') + words[next];
            if (textWidth(candidate) <= width) {
                kept = candidate;
                ++keptWords;
                ++next;
                if (next == words.size()) {
                    out.append({kept, centred(kept), y});
                    return out;
                }
                continue;
            }
            // A lone word that is too wide is drawn at the left edge and consumed; the next line
            // starts after it.
            if (keptWords == 0) {
                out.append({candidate, left, y});
                ++next;
            } else if (line == maxLines - 1) {
                out.append({candidate, left, y});
                return out;
            } else {
                // The word that did not fit is not consumed, so it opens the next line.
                out.append({kept, centred(kept), y});
            }
            break;
        }
    }
    return out;
}

}  // namespace brindleton
