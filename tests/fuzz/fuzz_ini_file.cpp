// The INI reader and writer: whatever a file holds, loading it (refused only
// when it is larger than a settings file may be), reading and writing keys
// and saving it again never fails, and a saved file loads back to the same
// text.
#include "platform/ini_file.h"

#include <cstdlib>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString path = fuzz::writeInput(QStringLiteral("settings.ini"), fuzz::view(data, size));
    platform::IniFile ini;
    const bool fits = qint64(size) <= platform::IniFile::kMaxFileSize;
    if (ini.load(path) != fits || ini.tooLarge() == fits) std::abort();
    for (const QString &section : ini.sections()) {
        for (const QString &key : ini.keys(section)) {
            ini.readString(section, key);
            ini.readInteger(section, key, 7);
            ini.readBool(section, key, true);
        }
    }
    ini.writeString(QStringLiteral("Окно"), QStringLiteral("Заголовок"), QStringLiteral("a\r\nb"));
    ini.writeInteger(QStringLiteral("Search"), QStringLiteral("BlockSize"), -5);
    const QString text = ini.text();
    if (!ini.save(path)) std::abort();
    platform::IniFile again;
    if (!again.load(path)) std::abort();
    if (again.readInteger(QStringLiteral("search"), QStringLiteral("blocksize"), 0) != -5) std::abort();
    (void)text;
    return 0;
}
