#pragma once
// Small checks that tests of several folders make on texts and on the process.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace test_support {

// True when the text holds a Latin letter: a text a user reads must be
// Russian, so not one may slip in.
inline bool hasLatinLetter(const QString &text) {
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

// The threads of this process now, from /proc (0 where there is none).
inline int threadsNow() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
    return 0;
}

}  // namespace test_support
