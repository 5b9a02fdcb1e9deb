#pragma once
// Tiny documents of the old binary office formats, made from scratch for the
// converter tests: a compound file (the OLE container) holding one stream, and
// the few records catdoc, xls2csv and catppt need to find text in it.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <algorithm>
#include <cstdint>

namespace legacy_office {

inline void put16(QByteArray &b, qsizetype at, uint16_t v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
inline void put32(QByteArray &b, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}
inline QByteArray le16(uint16_t v) {
    QByteArray b(2, '\0');
    put16(b, 0, v);
    return b;
}
inline QByteArray le32(uint32_t v) {
    QByteArray b(4, '\0');
    put32(b, 0, v);
    return b;
}
inline QByteArray utf16le(const QString &s) {
    QByteArray b;
    for (QChar c : s) b += le16(c.unicode());
    return b;
}

// A version 3 compound file (512-byte sectors): header, one FAT sector, one
// directory sector, then the streams, each padded to at least 4096 bytes so it
// lives in ordinary sectors and no mini stream is needed.
inline QByteArray compoundFile(const QList<QPair<QString, QByteArray>> &streams) {
    constexpr uint32_t kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSector = 0xFFFFFFFD,
                       kNone = 0xFFFFFFFF;
    QList<uint32_t> fat{kFatSector, kEnd};
    QByteArray data;
    struct Entry {
        QString name;
        uint32_t start;
        uint32_t size;
    };
    QList<Entry> entries;
    uint32_t sector = 2;
    for (const auto &[name, bytes] : streams) {
        QByteArray padded = bytes;
        const qsizetype size = std::max<qsizetype>(4096, (bytes.size() + 511) / 512 * 512);
        padded.append(QByteArray(size - bytes.size(), '\0'));
        const uint32_t count = uint32_t(size / 512);
        entries.append({name, sector, uint32_t(std::max<qsizetype>(bytes.size(), 4096))});
        for (uint32_t i = 0; i < count; ++i, ++sector) fat.append(i + 1 < count ? sector + 1 : kEnd);
        data += padded;
    }
    while (fat.size() < 128) fat.append(kFree);

    auto dirEntry = [&](const QString &name, uint8_t type, uint32_t right, uint32_t child,
                        uint32_t start, uint32_t size) {
        QByteArray e(128, '\0');
        const QByteArray n = utf16le(name) + QByteArray(2, '\0');
        e.replace(0, n.size(), n);
        put16(e, 64, uint16_t(n.size()));
        e[66] = char(type);
        e[67] = 1;  // black
        put32(e, 68, kNone);
        put32(e, 72, right);
        put32(e, 76, child);
        put32(e, 116, start);
        put32(e, 120, size);
        return e;
    };
    QByteArray dir = dirEntry(QStringLiteral("Root Entry"), 5, kNone, 1, kEnd, 0);
    for (qsizetype i = 0; i < entries.size(); ++i)
        dir += dirEntry(entries[i].name, 2, i + 1 < entries.size() ? uint32_t(i + 2) : kNone, kNone,
                        entries[i].start, entries[i].size);
    while (dir.size() < 512) {
        QByteArray unused(128, '\0');
        put32(unused, 68, kNone);
        put32(unused, 72, kNone);
        put32(unused, 76, kNone);
        dir += unused;
    }

    QByteArray header(512, '\0');
    header.replace(0, 8, QByteArray::fromHex("D0CF11E0A1B11AE1"));
    put16(header, 24, 0x3E);      // minor version
    put16(header, 26, 3);         // major version
    put16(header, 28, 0xFFFE);    // byte order
    put16(header, 30, 9);         // 512-byte sectors
    put16(header, 32, 6);         // 64-byte mini sectors
    put32(header, 44, 1);         // FAT sectors
    put32(header, 48, 1);         // first directory sector
    put32(header, 56, 4096);      // mini stream cutoff
    put32(header, 60, kEnd);      // no mini FAT
    put32(header, 68, kEnd);      // no DIFAT sectors
    put32(header, 76, 0);         // the FAT is sector 0
    for (int i = 1; i < 109; ++i) put32(header, 76 + 4 * i, kFree);

    QByteArray fatSector;
    for (uint32_t v : fat) fatSector += le32(v);
    return header + fatSector + dir + data;
}

// A Word 97 document whose text is stored as UTF-16 ("\r" ends a paragraph).
inline QByteArray wordDocument(const QString &text) {
    const QByteArray body = utf16le(text);
    QByteArray fib(1024, '\0');
    put16(fib, 0, 0xA5EC);             // Word magic
    put16(fib, 2, 0xC1);               // Word 97
    put16(fib, 10, 0x1000);            // extended (16-bit) characters
    put32(fib, 24, 1024);              // text starts after the header
    put32(fib, 28, uint32_t(1024 + body.size()));
    return compoundFile({{QStringLiteral("WordDocument"), fib + body}});
}

inline QByteArray biffRecord(uint16_t type, const QByteArray &body) {
    return le16(type) + le16(uint16_t(body.size())) + body;
}

// An Excel 97 workbook with one sheet; cells[row][column] are shared strings.
inline QByteArray excelWorkbook(const QList<QStringList> &cells) {
    QStringList strings;
    for (const QStringList &row : cells) strings += row;
    QByteArray sst = le32(uint32_t(strings.size())) + le32(uint32_t(strings.size()));
    for (const QString &s : strings) sst += le16(uint16_t(s.size())) + QByteArray(1, '\1') + utf16le(s);

    auto bof = [](uint16_t kind) {
        return biffRecord(0x0809, le16(0x0600) + le16(kind) + QByteArray(12, '\0'));
    };
    const QByteArray eof = biffRecord(0x000A, {});
    const QByteArray head = bof(0x0005) + biffRecord(0x0042, le16(1200));
    const QString sheetName = QStringLiteral("Лист1");
    const QByteArray sstRecord = biffRecord(0x00FC, sst);
    const qsizetype sheetRecordSize = 4 + 4 + 2 + 2 + sheetName.size() * 2;
    const uint32_t sheetOffset = uint32_t(head.size() + sheetRecordSize + sstRecord.size() + eof.size());
    const QByteArray sheetRecord =
        biffRecord(0x0085, le32(sheetOffset) + le16(0) + QByteArray(1, char(sheetName.size())) +
                               QByteArray(1, '\1') + utf16le(sheetName));
    QByteArray sheet = bof(0x0010);
    uint32_t index = 0;
    for (qsizetype r = 0; r < cells.size(); ++r)
        for (qsizetype c = 0; c < cells[r].size(); ++c)
            sheet += biffRecord(0x00FD, le16(uint16_t(r)) + le16(uint16_t(c)) + le16(0) + le32(index++));
    sheet += eof;
    return compoundFile({{QStringLiteral("Workbook"), head + sheetRecord + sstRecord + eof + sheet}});
}

inline QByteArray pptRecord(uint16_t versionInstance, uint16_t type, const QByteArray &body) {
    return le16(versionInstance) + le16(type) + le32(uint32_t(body.size())) + body;
}

// A PowerPoint 97 presentation whose slide list holds the given texts.
inline QByteArray powerPointPresentation(const QStringList &texts) {
    QByteArray atoms;
    for (const QString &t : texts) atoms += pptRecord(0, 0x0FA0, utf16le(t));  // text chars atom
    const QByteArray slideList = pptRecord(0xF, 0x0FF0, atoms);
    return compoundFile({{QStringLiteral("PowerPoint Document"), pptRecord(0xF, 0x03E8, slideList)}});
}

// A one-page PDF showing one line of ASCII text in Helvetica.
inline QByteArray pdfDocument(const QByteArray &line) {
    const QByteArray stream = "BT /F1 18 Tf 20 100 Td (" + line + ") Tj ET";
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 144] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype off : offsets) pdf += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace legacy_office
