#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Changes to the picture library on disk: characters (the sub-folders of the
// library folder) and their pictures. Each function does the file work of one
// command and says what the user must be told; the window shows the message
// and reloads its lists (see illustration/ui/library_actions.h).
//
// libraryFolder is the story's "actors/" folder, ending in "/". Names typed
// by the user are used as one path component only: a name holding "/" or
// NUL, or "." or "..", is refused with the command's own failure message.
// Deletes are permanent and never follow symlinks; copies never copy a folder
// into itself or its own subtree, and never copy a file onto itself.
//
//   LibraryOutcome r = brindleton::createCharacter(folder, "Ann");
//   if (!r.message.isEmpty()) platform::showInformation(r.message);
//   if (r.done) reloadCharacters();
namespace brindleton {

// Texts shown by the commands.
namespace library_text {
inline const QString openTextFirst = QStringLiteral("Сначала откройте текстовый файл!");
inline const QString noPictures = QStringLiteral("Нет изображений");
inline const QString characterExists = QStringLiteral("Такой персонаж уже существует: ");
inline const QString createFolderFailed = QStringLiteral("Ошибка создания каталога: ");
inline const QString renameFolderFailed = QStringLiteral("Ошибка переименования каталога: ");
inline const QString pictureExists = QStringLiteral("Такое изображение уже существует: ");
inline const QString renameFileFailed = QStringLiteral("Ошибка переименования файла: ");
inline const QString deleteCharacterQuestion = QStringLiteral("Вы уверены, что хотите удалить персонаж?");
inline const QString deleteCharacterCaption = QStringLiteral("Удаление персонажа");
inline const QString deletePictureQuestion = QStringLiteral("Вы уверены, что хотите удалить изображение?");
inline const QString deletePictureCaption = QStringLiteral("Удаление изображения");
inline const QString overwriteQuestionStart = QStringLiteral("Хотите перезаписать ");
inline const QString overwriteCaption = QStringLiteral("Файл уже существует");
inline const QString libraryExported = QStringLiteral("Экспорт библиотеки персонажей завершён!");
inline const QString libraryImported = QStringLiteral("Импорт библиотеки персонажей завершён!");
inline const QString noCharacterFolders = QStringLiteral("Каталогов персонажей не найдено!");
}  // namespace library_text

// done: the library changed as asked (the dialog may close, the lists be
// reloaded); message: what to show, "" for nothing.
struct LibraryOutcome {
    bool done = false;
    QString message;
};

// The shared placeholder picture of a library: libraryFolder + "unknown.jpg".
QString placeholderPath(const QString &libraryFolder);
// Whether path is the library's placeholder (by name or by the file itself).
bool isPlaceholder(const QString &libraryFolder, const QString &path);

// "Создать": a new character folder. An existing one (an empty name names
// the library itself) gives "Такой персонаж уже существует: " + name.
LibraryOutcome createCharacter(const QString &libraryFolder, const QString &name);
// "Переименовать" a character.
LibraryOutcome renameCharacter(const QString &libraryFolder, const QString &oldName,
                               const QString &newName);
// "Удалить" a character: its folder and everything in it, for good. An empty
// or unsafe name deletes nothing.
bool deleteCharacter(const QString &libraryFolder, const QString &name);

// Copies the folder tree from into to, merging with what is there and
// replacing files of the same name (symlinks are neither followed nor
// copied). Refused (false) when to is from itself or lies inside it.
bool copyFolderMerging(const QString &from, const QString &to);

// "Экспортировать" a character: to targetFolder + "/" + name.
bool exportCharacter(const QString &libraryFolder, const QString &name,
                     const QString &targetFolder);
// "Импортировать" a character: sourceFolder into libraryFolder + its last
// component.
bool importCharacter(const QString &libraryFolder, const QString &sourceFolder);
// "Экспортировать библиотеку персонажей": every character, then the message.
LibraryOutcome exportLibrary(const QString &libraryFolder, const QStringList &characters,
                             const QString &targetFolder);
// "Импортировать библиотеку персонажей": every sub-folder of sourceFolder.
// done tells whether any was found (then the characters must be reloaded).
LibraryOutcome importLibrary(const QString &libraryFolder, const QString &sourceFolder);

// "Удалить" a picture: the file, unless it is the placeholder.
bool deletePicture(const QString &libraryFolder, const QString &picturePath);
// "Экспортировать" a picture: to targetFolder + "/" + its file name, over an
// existing file of that name.
bool exportPicture(const QString &picturePath, const QString &targetFolder);

// Asked before replacing a picture; gets the target path, answers "replace".
using OverwriteQuestion = std::function<bool(const QString &target)>;
// "Импортировать" pictures into a character's folder. A target that exists is
// replaced only when askOverwrite says so; a file imported from the folder it
// already lies in is left as it is. Returns how many files were copied.
int importPictures(const QString &libraryFolder, const QString &character,
                   const QStringList &files, const OverwriteQuestion &askOverwrite);

// The name the rename-picture dialog shows for a picture path: the file name
// without folder and extension.
QString pictureBaseName(const QString &picturePath);
// "Переименовать" a picture: to its folder + "/" + newName + its old
// extension. The placeholder is never renamed.
LibraryOutcome renamePicture(const QString &libraryFolder, const QString &picturePath,
                             const QString &newName);

}  // namespace brindleton
