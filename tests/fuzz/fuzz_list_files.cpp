// The list files of the programs: document lists, query files, result files
// with their word lists, thematic lists and Tovarle's texts.
//
// The first byte of the input also sets the line bound of a bounded read
// (0..255 lines) and the second its size bound (in bytes, doubled up to the
// whole input), so both bounds are met as often as not: a read that keeps
// within them gives the file whole, and no parse of what it gives yields more
// rows than the bound; a refused read gives nothing.
#include "common/documents/file_list.h"
#include "passage_search/engine/query_file.h"
#include "passage_search/engine/result_file.h"
#include "platform/atomic_file.h"
#include "platform/regular_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"
#include "speech_stylizer/engine/text_document_file.h"

#include <cstdlib>
#include <optional>

#include "fuzz_support.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

// Every reader of a file the bounded read gave keeps within its line bound.
void checkLineBound(const QByteArray &read, qsizetype maxLines) {
    check(common::parseFileList(read).size() <= maxLines);
    check(marlowick::parseResultFile(read).size() <= maxLines);
    check(marlowick::parseWordsList(read).size() <= maxLines);
    const marlowick::QueryLists query = marlowick::parseQueryFile(read);
    check(query.require.size() + query.desire.size() + query.undesire.size() + query.exclude.size() <= maxLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());
    const common::DocumentRows rows = common::parseFileList(bytes);
    common::parseFileList(common::encodeFileList(rows));
    marlowick::parseQueryFile(bytes);
    const marlowick::ResultRows results = marlowick::parseResultFile(bytes);
    marlowick::parseResultFile(marlowick::encodeResultFile(results));
    const QStringList words = marlowick::parseWordsList(bytes);
    check(marlowick::parseWordsList(marlowick::encodeWordsList(words)) == words);

    // The stamp: the input's own words list belongs to a result file stamped
    // with it, and no other companion does; any result file tells something.
    const QString stamp = marlowick::companionStamp(bytes);
    const QByteArray stamped = marlowick::encodeResultFile({QStringList{QStringLiteral("/a")}}, stamp);
    check(marlowick::matchCompanion(stamped, bytes) == marlowick::CompanionMatch::Belongs);
    check(marlowick::matchCompanion(stamped, bytes + 'x') == marlowick::CompanionMatch::Foreign);
    check(marlowick::matchCompanion(stamped, std::nullopt) == marlowick::CompanionMatch::Foreign);
    check(marlowick::matchCompanion(bytes, std::nullopt) != marlowick::CompanionMatch::Belongs);
    marlowick::matchCompanion(bytes, bytes);

    const QString path = fuzz::writeInput(QStringLiteral("list.txt"), bytes);
    QByteArray read;
    check(platform::readWholeFile(path, &read) && read == bytes);
    const qsizetype lines = platform::splitLines(platform::decodeUtf8(read)).size();

    // The bounded read of a list file.
    const qsizetype maxLines = size > 0 ? data[0] : 0;
    const qint64 maxSize = size > 1 ? qint64(data[1]) * 2 : 0;
    const platform::ReadFailure got = platform::readListFile(path, &read, maxSize, maxLines);
    if (qint64(size) > maxSize) {
        check(got == platform::ReadFailure::TooLarge && read.isEmpty());
    } else if (got == platform::ReadFailure::None) {
        check(read == bytes && lines <= maxLines);
        checkLineBound(read, maxLines);
    } else {
        // Counted on the bytes, the lines are those of the decoded text, or one
        // more where the text ends in a sequence the decoder leaves unfinished.
        check(got == platform::ReadFailure::TooManyLines && read.isEmpty() && lines + 1 > maxLines);
    }
    check(platform::readListFile(path, &read, size, lines + 1) == platform::ReadFailure::None && read == bytes);

    platform::splitLines(platform::decodeUtf8(bytes));
    for (int index = 0; index < platform::kTextEncodingCount; ++index) {
        QString text, error;
        check(tovarle::loadTextDocument(path, index, &text, &error));
    }
    return 0;
}
