/*
 * Moves texts between disk and memory through the platform layer: loading reads all bytes, then
 * decodes them in the chosen encoding; saving joins the lines, encodes them and writes the file
 * atomically.
 */
#include "speech_stylizer/engine/text_document_file.h"

#include "platform/atomic_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"

namespace tovarle {

bool loadTextDocument(const QString &path, int encodingIndex, QString *text, QString *error, bool *wholeText) {
    QByteArray bytes;
    if (!platform::readWholeFile(path, &bytes, error)) return false;
    *text = platform::decodeText(bytes, encodingIndex);
    // Checked on the raw bytes, only when the caller asks.
    if (wholeText) *wholeText = platform::isValidText(bytes, encodingIndex);
    return true;
}

bool saveTextDocument(const QString &path, const QStringList &lines, int encodingIndex, QString *error) {
    return platform::writeFileAtomically(path, platform::encodeText(platform::listText(lines), encodingIndex), error);
}

}  // namespace tovarle
