/*
 * Reads and writes plot files through the platform text-encoding helpers under a size cap.
 * Decoding also turns every line break into CR LF, while encoding writes the text exactly as
 * given. *text is filled only after the size-limited read succeeds.
 */
#include "plot_events/engine/plot_file.h"

#include "platform/atomic_file.h"
#include "platform/text_encodings.h"
#include "plot_events/engine/limited_file.h"
#include "plot_events/engine/plot_text.h"

namespace orbelline {

QString decodePlot(const QByteArray &bytes, int encoding) {
    return normaliseLineBreaks(platform::decodeText(bytes, encoding));
}

QByteArray encodePlot(const QString &text, int encoding) {
    return platform::encodeText(text, encoding);
}

bool readPlotFile(const QString &path, int encoding, QString *text, QString *error, bool *wholeText) {
    QByteArray bytes;
    const QString tooLarge =
        QStringLiteral("Файл сценария слишком велик: программа открывает сценарии размером до %1 МБ.")
            .arg(kMaxPlotFileBytes >> 20);
    if (!readFileUpTo(path, kMaxPlotFileBytes, tooLarge, &bytes, error)) return false;
    *text = decodePlot(bytes, encoding);
    // Validity is checked on the raw bytes that were read, separately from decoding, so *text is
    // filled whatever the answer.
    if (wholeText) *wholeText = platform::isValidText(bytes, encoding);
    return true;
}

bool writePlotFile(const QString &path, const QString &text, int encoding, QString *error) {
    return platform::writeFileAtomically(path, encodePlot(text, encoding), error);
}

}  // namespace orbelline
