#pragma once
// Zip archives written by a test in its own folder, with libzip.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <utility>

#include <zip.h>

namespace test_support {

// Writes a zip at path holding the members (name, bytes) in the given order.
inline void writeZip(const QString &path, const QList<std::pair<QByteArray, QByteArray>> &members) {
    int error = 0;
    zip_t *z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto &[name, data] : members) {
        zip_source_t *src = zip_source_buffer(z, data.constData(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

inline void writeZip(const QString &path, const QByteArray &member, const QByteArray &data) {
    writeZip(path, {{member, data}});
}

}  // namespace test_support
