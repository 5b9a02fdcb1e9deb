/*
 * Warns about and asks about text files whose bytes or characters do not fit the encoding they are
 * read or written in. Encodings are shown by the name at their index in textEncodingNames().
 * Questions go through askYesNoDefaultNo() with an empty caption, which gives the program's title.
 */
#include "platform/ui/text_file_questions.h"

#include "platform/text_encodings.h"
#include "platform/ui/message_boxes.h"

namespace platform {

namespace {

QString encodingName(int index) {
    const QStringList names = textEncodingNames();
    // An index outside the list gives the first name instead.
    return names.value(index, names.constFirst());
}

}  // namespace

void warnUnreadableText(QWidget *parent, const QString &path, int encodingIndex) {
    showWarning(QStringLiteral("В файле \"%1\" есть байты, недопустимые в кодировке %2. Они показаны знаками "
                               "\"\uFFFD\" и будут потеряны, если сохранить текст в этот файл. "
                               "Откройте файл в его кодировке.")
                    .arg(path, encodingName(encodingIndex)),
                parent);
}

bool confirmTextSave(QWidget *parent, const QString &path, const QString &text, int encodingIndex,
                     bool overwritesUnreadableFile) {
    const QString name = encodingName(encodingIndex);
    // The unreadable-bytes question comes first; a "Нет" to it returns false before the characters
    // are checked.
    if (overwritesUnreadableFile &&
        !askYesNoDefaultNo(parent, QString(),
                           QStringLiteral("Файл \"%1\" был открыт в кодировке %2 с ошибками: недопустимые в ней "
                                          "байты показаны знаками \"\uFFFD\" и при сохранении будут потеряны. "
                                          "Сохранить?")
                               .arg(path, name),
                           MessageIcon::Warning))
        return false;
    // The second question is asked only when the encoding cannot hold some characters. Its
    // arguments are swapped to match its placeholders: the name is %1 and the path is %2.
    if (!canEncodeText(text, encodingIndex) &&
        !askYesNoDefaultNo(parent, QString(),
                           QStringLiteral("В кодировке %1 нельзя записать некоторые символы текста: в файле "
                                          "\"%2\" они будут заменены знаком \"?\". Сохранить?")
                               .arg(name, path),
                           MessageIcon::Warning))
        return false;
    return true;
}

}  // namespace platform
