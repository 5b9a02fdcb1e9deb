#pragma once
#include <QByteArray>
#include <QProcess>
#include <QString>

// Converts UTF-8 text to `charset` with the system's iconv, the independent
// reference the code-page tests compare against. Empty on failure.
inline QByteArray iconvFromUtf8(const QString &text, const char *charset) {
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                          QString::fromLatin1(charset)});
    if (!iconv.waitForStarted()) return {};
    iconv.write(text.toUtf8());
    iconv.closeWriteChannel();
    if (!iconv.waitForFinished() || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode() != 0) return {};
    return iconv.readAllStandardOutput();
}
