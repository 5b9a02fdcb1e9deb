// The list files of the programs: document lists, query files, result files
// with their word lists, thematic lists and Tovarle's texts.
#include "common/documents/file_list.h"
#include "passage_search/engine/query_file.h"
#include "passage_search/engine/result_file.h"
#include "platform/atomic_file.h"
#include "platform/text_encodings.h"
#include "platform/text_lines.h"
#include "speech_stylizer/engine/text_document_file.h"

#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(fuzz::view(data, size).toByteArray());
    const common::DocumentRows rows = common::parseFileList(bytes);
    common::parseFileList(common::encodeFileList(rows));
    marlowick::parseQueryFile(bytes);
    const marlowick::ResultRows results = marlowick::parseResultFile(bytes);
    marlowick::parseResultFile(marlowick::encodeResultFile(results));
    const QStringList words = marlowick::parseWordsList(bytes);
    if (marlowick::parseWordsList(marlowick::encodeWordsList(words)) != words) std::abort();

    const QString path = fuzz::writeInput(QStringLiteral("list.txt"), bytes);
    QByteArray read;
    if (!platform::readWholeFile(path, &read) || read != bytes) std::abort();
    platform::splitLines(platform::decodeUtf8(read));
    for (int index = 0; index < platform::kTextEncodingCount; ++index) {
        QString text, error;
        if (!tovarle::loadTextDocument(path, index, &text, &error)) std::abort();
    }
    return 0;
}
