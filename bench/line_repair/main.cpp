// Repairs hard-wrapped texts of 1, 4 and 16 million characters and prints
// the time per character, which stays flat when the repair is linear.
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

#include "common/find_replace.h"

namespace {

QString hardWrappedText(qsizetype size) {
    const QString line = QStringLiteral("и в лужах отражались огни большого города\r\n");
    const QString last = QStringLiteral("конец абзаца.\r\n");
    QString text;
    text.reserve(size + line.size());
    for (int n = 0; text.size() < size; ++n) text += (n % 12 == 11) ? last : line;
    return text;
}

}  // namespace

int main() {
    for (qsizetype size : {1'000'000, 4'000'000, 16'000'000}) {
        const QString text = hardWrappedText(size);
        QElapsedTimer timer;
        timer.start();
        const QString repaired = common::joinWrappedLines(text);
        const qint64 ns = timer.nsecsElapsed();
        std::printf("%9lld chars -> %9lld chars: %8.1f ms, %6.2f ns/char\n", static_cast<long long>(text.size()),
                    static_cast<long long>(repaired.size()), ns / 1e6, double(ns) / double(text.size()));
    }
    return 0;
}
