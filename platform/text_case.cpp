/*
 * Changes the case of UTF-16 text one unit at a time: convert() is the shared loop, and upper()
 * and lower() supply the mapping for a single QChar and for a whole code point. The result always
 * has exactly as many units as the input.
 */
#include "platform/text_case.h"

namespace platform {
namespace {

template <typename Convert16, typename Convert32>
QString convert(QStringView text, Convert16 one, Convert32 wide) {
    // Every slot gets written, because each branch fills dst[i], or dst[i] and dst[i + 1] for a
    // pair.
    QString out(text.size(), Qt::Uninitialized);
    QChar *dst = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            const char32_t cp = QChar::surrogateToUcs4(c, text[i + 1]);
            const char32_t mapped = wide(cp);
            // If the mapped code point fits in one unit, the original pair is kept unchanged,
            // because writing one unit would shorten the text. A lone surrogate falls through to
            // one().
            if (QChar::requiresSurrogates(mapped)) {
                dst[i] = QChar(QChar::highSurrogate(mapped));
                dst[i + 1] = QChar(QChar::lowSurrogate(mapped));
            } else {
                dst[i] = c;
                dst[i + 1] = text[i + 1];
            }
            ++i;
            continue;
        }
        dst[i] = one(c);
    }
    return out;
}

}  // namespace

QString upper(QStringView text) {
    return convert(text, [](QChar c) { return c.toUpper(); },
                   [](char32_t cp) { return QChar::toUpper(cp); });
}

QString lower(QStringView text) {
    return convert(text, [](QChar c) { return c.toLower(); },
                   [](char32_t cp) { return QChar::toLower(cp); });
}

}  // namespace platform
