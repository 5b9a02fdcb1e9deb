/*
 * Turns failure reasons into Russian text taken from fixed tables: errno numbers, the suite's
 * OwnFailure values, SQLite result codes, Qt file objects and standard exceptions. Every lookup is
 * a linear scan of a small array, and a number that is not in its table gets a generic text that
 * includes that number. For a Qt file, the reason string Qt gives, in English or translated, is
 * matched back to an errno by systemCodeOf. That errno then goes through the system table, and
 * when no errno matches, Qt's kind of file error is used instead. allErrorTexts exposes every
 * table, in order.
 */
#include "platform/error_texts.h"

#include <QCoreApplication>
#include <QFileDevice>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace platform {

namespace {

// Pairs a number with its UTF-8 text; kSqliteTexts reuses it for SQLite codes.
struct SystemText {
    int code;
    const char *text;
};

// The numbers a file, folder, process or connection of the suite can meet.
const SystemText kSystemTexts[] = {
    {EPERM, "Операция не разрешена"},
    {ENOENT, "Нет такого файла или папки"},
    {ESRCH, "Нет такого процесса"},
    {EINTR, "Операция прервана"},
    {EIO, "Ошибка ввода-вывода"},
    {ENXIO, "Нет такого устройства или адреса"},
    {E2BIG, "Слишком длинный список аргументов"},
    {ENOEXEC, "Файл не является программой"},
    {EBADF, "Неверный дескриптор файла"},
    {ECHILD, "Нет дочерних процессов"},
    {EAGAIN, "Ресурс временно недоступен"},
    {ENOMEM, "Недостаточно памяти"},
    {EACCES, "Доступ запрещён"},
    {EFAULT, "Неверный адрес"},
    {EBUSY, "Устройство или ресурс занято"},
    {EEXIST, "Файл уже существует"},
    {EXDEV, "Перемещение между разными устройствами невозможно"},
    {ENODEV, "Нет такого устройства"},
    {ENOTDIR, "Часть пути — файл, а не папка"},
    {EISDIR, "Это папка, а не файл"},
    {EINVAL, "Недопустимый аргумент"},
    {ENFILE, "В системе открыто слишком много файлов"},
    {EMFILE, "Открыто слишком много файлов"},
    {ENOTTY, "Неподходящая операция для устройства"},
    {ETXTBSY, "Файл программы занят"},
    {EFBIG, "Файл слишком велик"},
    {ENOSPC, "На устройстве нет свободного места"},
    {ESPIPE, "Недопустимое перемещение по файлу"},
    {EROFS, "Файловая система доступна только для чтения"},
    {EMLINK, "Слишком много ссылок"},
    {EPIPE, "Канал закрыт"},
    {ERANGE, "Результат вне допустимых пределов"},
    {EDEADLK, "Предотвращена взаимная блокировка"},
    {ENAMETOOLONG, "Слишком длинное имя файла"},
    {ENOLCK, "Нет свободных блокировок"},
    {ENOSYS, "Функция не поддерживается системой"},
    {ENOTEMPTY, "Папка не пуста"},
    {ELOOP, "Слишком много символических ссылок подряд"},
    {ENODATA, "Нет данных"},
    {ETIME, "Время ожидания истекло"},
    {ENOLINK, "Связь разорвана"},
    {EPROTO, "Ошибка протокола"},
    {EOVERFLOW, "Значение слишком велико для типа данных"},
    {EILSEQ, "Недопустимая последовательность байтов"},
    {ENOTSOCK, "Это не сокет"},
    {EMSGSIZE, "Слишком длинное сообщение"},
    {EOPNOTSUPP, "Операция не поддерживается"},
    {EADDRINUSE, "Адрес уже используется"},
    {EADDRNOTAVAIL, "Адрес недоступен"},
    {ENETDOWN, "Сеть не работает"},
    {ENETUNREACH, "Сеть недоступна"},
    {ECONNABORTED, "Соединение прервано"},
    {ECONNRESET, "Соединение сброшено другой стороной"},
    {ENOBUFS, "Недостаточно места в буфере"},
    {ENOTCONN, "Нет соединения"},
    {ETIMEDOUT, "Время ожидания соединения истекло"},
    {ECONNREFUSED, "В соединении отказано"},
    {EHOSTDOWN, "Узел не работает"},
    {EHOSTUNREACH, "Узел недоступен"},
    {EALREADY, "Операция уже выполняется"},
    {EINPROGRESS, "Операция выполняется"},
    {ESTALE, "Ссылка на файл устарела"},
    {EDQUOT, "Превышена дисковая квота"},
    {ECANCELED, "Операция отменена"},
};

struct OwnText {
    OwnFailure failure;
    const char *text;
};

// ownFailureText falls back to the Unknown entry, so Unknown must stay in this table.
const OwnText kOwnTexts[] = {
    {OwnFailure::NoFileName, "Не указано имя файла"},
    {OwnFailure::NotRegularFile, "Это не обычный файл"},
    {OwnFailure::FileTooLarge, "Файл слишком велик"},
    {OwnFailure::OutOfMemory, "Недостаточно памяти для содержимого файла"},
    {OwnFailure::ReadFailed, "Ошибка чтения файла"},
    {OwnFailure::WriteFailed, "Ошибка записи в файл"},
    {OwnFailure::OpenFailed, "Не удалось открыть файл"},
    {OwnFailure::RenameFailed, "Не удалось заменить файл новым"},
    {OwnFailure::WriteCancelled, "Запись файла прервана"},
    {OwnFailure::Cancelled, "Операция отменена пользователем"},
    {OwnFailure::NotAbsolutePath, "Путь к базе данных должен быть полным"},
    {OwnFailure::DatabaseNotOpen, "База данных не открыта"},
    {OwnFailure::NoStatement, "В тексте запроса нет ни одной команды"},
    {OwnFailure::SeveralStatements, "В тексте запроса больше одной команды"},
    {OwnFailure::StatementTooLong, "Запрос к базе данных выполнялся слишком долго и был остановлен"},
    {OwnFailure::Unknown, "Неизвестная ошибка"},
    {OwnFailure::TooManyLines, "В файле слишком много строк"},
};

// SQLite's primary result codes. A lock another program or connection holds
// reads the same whether SQLite saw it on the file (BUSY) or inside the
// process (LOCKED).
const SystemText kSqliteTexts[] = {
    {SQLITE_ERROR, "Ошибка в запросе или в структуре базы данных"},
    {SQLITE_INTERNAL, "Внутренняя ошибка библиотеки базы данных"},
    {SQLITE_PERM, "Нет прав на доступ к базе данных"},
    {SQLITE_ABORT, "Запрос к базе данных отменён"},
    {SQLITE_BUSY, "База данных занята другой программой"},
    {SQLITE_LOCKED, "База данных занята другой программой"},
    {SQLITE_NOMEM, "Недостаточно памяти для работы с базой данных"},
    {SQLITE_READONLY, "База данных доступна только для чтения"},
    {SQLITE_INTERRUPT, "Запрос к базе данных прерван"},
    {SQLITE_IOERR, "Ошибка ввода-вывода в файле базы данных"},
    {SQLITE_CORRUPT, "Файл базы данных повреждён"},
    {SQLITE_NOTFOUND, "Не найдено то, что требуется базе данных"},
    {SQLITE_FULL, "Нет места для записи в базу данных"},
    {SQLITE_CANTOPEN, "Не удалось открыть файл базы данных"},
    {SQLITE_PROTOCOL, "Ошибка блокировки файла базы данных"},
    {SQLITE_EMPTY, "База данных пуста"},
    {SQLITE_SCHEMA, "Структура базы данных изменилась во время запроса"},
    {SQLITE_TOOBIG, "Значение слишком велико для базы данных"},
    {SQLITE_CONSTRAINT, "Изменение отклонено правилами базы данных"},
    {SQLITE_MISMATCH, "Значение не подходит по типу"},
    {SQLITE_MISUSE, "Неверное обращение к библиотеке базы данных"},
    {SQLITE_NOLFS, "Система не поддерживает файлы базы данных такого размера"},
    {SQLITE_AUTH, "Доступ к базе данных не разрешён"},
    {SQLITE_FORMAT, "Неверный формат базы данных"},
    {SQLITE_RANGE, "Номер параметра запроса вне допустимых пределов"},
    {SQLITE_NOTADB, "Файл не является базой данных"},
};

// The detailed messages of SQLITE_ERROR that name what a statement asks for
// and the database lacks; the name after the prefix is kept.
struct SqliteWording {
    // Matched case-sensitively at the start of SQLite's message only.
    const char *english;
    // Builds the reason from the rest of the message after the prefix.
    QString (*text)(const QString &name);
};
const SqliteWording kSqliteWordings[] = {
    {"no such table: ", &noSuchTableText},
    {"no such column: ", &noSuchColumnText},
};

// Qt words these four numbers itself, in Russian once its translation is
// loaded; the rest it takes from the system.
struct QtWording {
    int code;
    const char *english;
};
// Each wording is tried both as Qt's translation under the "QIODevice" context and in plain
// English.
const QtWording kQtWordings[] = {
    {EACCES, "Permission denied"},
    {EMFILE, "Too many open files"},
    {ENOENT, "No such file or directory"},
    {ENOSPC, "No space left on device"},
};

// The system's number behind a reason Qt gave, or 0.
int systemCodeOf(const QString &reason) {
    const QString trimmed = reason.trimmed();
    if (trimmed.isEmpty()) return 0;
    // Matches the whole reason or its tail after ": ", so "Cannot open x: No such file or
    // directory" finds ENOENT. Empty wordings are skipped because ": " plus an empty string would
    // match any reason ending in ": ".
    const auto matches = [&trimmed](const QString &wording) {
        return !wording.isEmpty() && (trimmed == wording || trimmed.endsWith(QStringLiteral(": ") + wording));
    };
    // Qt's own wordings are tried before the system's strerror texts.
    for (const QtWording &w : kQtWordings) {
        if (matches(QCoreApplication::translate("QIODevice", w.english)) || matches(QString::fromLatin1(w.english)))
            return w.code;
    }
    // strerror is read in the process locale; the first code in table order whose text matches
    // wins.
    for (const SystemText &s : kSystemTexts) {
        if (matches(QString::fromLocal8Bit(std::strerror(s.code)).trimmed())) return s.code;
    }
    return 0;
}

// Only ASCII letters count; Cyrillic text gives false.
bool hasLatinLetter(const QString &text) {
    for (const QChar c : text)
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
    return false;
}

// Maps Qt's kind of file error to an own reason; any other value, NoError included, gives Unknown.
OwnFailure ownFailureOf(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::ReadError:
        return OwnFailure::ReadFailed;
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return OwnFailure::WriteFailed;
    case QFileDevice::OpenError:
    case QFileDevice::PermissionsError:
        return OwnFailure::OpenFailed;
    case QFileDevice::RenameError:
    case QFileDevice::CopyError:
    case QFileDevice::RemoveError:
        return OwnFailure::RenameFailed;
    case QFileDevice::AbortError:
        return OwnFailure::WriteCancelled;
    case QFileDevice::ResourceError:
        return OwnFailure::OutOfMemory;
    default:
        return OwnFailure::Unknown;
    }
}

}  // namespace

QString systemErrorText(int code) {
    for (const SystemText &s : kSystemTexts)
        if (s.code == code) return QString::fromUtf8(s.text);
    return QStringLiteral("Системная ошибка %1").arg(code);
}

QString ownFailureText(OwnFailure failure) {
    for (const OwnText &o : kOwnTexts)
        if (o.failure == failure) return QString::fromUtf8(o.text);
    // Terminates because Unknown is present in kOwnTexts.
    return ownFailureText(OwnFailure::Unknown);
}

QString sqliteErrorText(int resultCode) {
    // The low byte is the primary code. For example, SQLITE_BUSY_SNAPSHOT is 5 | (2 << 8) = 517,
    // and 517 & 0xff = 5, which is SQLITE_BUSY.
    const int primary = resultCode & 0xff;
    for (const SystemText &s : kSqliteTexts)
        if (s.code == primary) return QString::fromUtf8(s.text);
    // The fallback shows the full code, not the primary one.
    return QStringLiteral("Ошибка базы данных (код %1)").arg(resultCode);
}

QString sqliteFailureText(int resultCode, const QString &sqliteMessage) {
    // Only primary SQLITE_ERROR is examined. For example, "no such column: foo" gives
    // noSuchColumnText("foo"), and any other message falls through to the code's text.
    if ((resultCode & 0xff) == SQLITE_ERROR) {
        for (const SqliteWording &w : kSqliteWordings) {
            const QLatin1String prefix(w.english);
            if (sqliteMessage.startsWith(prefix)) return w.text(sqliteMessage.mid(prefix.size()));
        }
    }
    return sqliteErrorText(resultCode);
}

QString noSuchTableText(const QString &table) {
    return QStringLiteral("нет такой таблицы: ") + table;
}

QString noSuchColumnText(const QString &column) {
    return QStringLiteral("нет такого столбца: ") + column;
}

QString fileErrorText(const QFileDevice &file) {
    // An errno recovered from Qt's text wins over Qt's error kind; 0 means nothing matched.
    if (const int code = systemCodeOf(file.errorString())) return systemErrorText(code);
    return ownFailureText(ownFailureOf(file.error()));
}

QString exceptionText(const std::exception &e) {
    // Also catches classes derived from bad_alloc.
    if (dynamic_cast<const std::bad_alloc *>(&e)) return systemErrorText(ENOMEM);
    const QString text = QString::fromLocal8Bit(e.what()).trimmed();
    // Any ASCII letter marks the text as library wording, so "std::bad_cast" becomes Unknown's
    // text while Cyrillic-only text passes as it is.
    if (text.isEmpty() || hasLatinLetter(text)) return ownFailureText(OwnFailure::Unknown);
    return text;
}

QList<ErrorTextEntry> allErrorTexts() {
    QList<ErrorTextEntry> all;
    // Own texts carry systemCode 0, and SQLite texts put their code in the third field.
    for (const SystemText &s : kSystemTexts) all.append({s.code, QString::fromUtf8(s.text)});
    for (const OwnText &o : kOwnTexts) all.append({0, QString::fromUtf8(o.text)});
    for (const SystemText &s : kSqliteTexts) all.append({0, QString::fromUtf8(s.text), s.code});
    return all;
}

}  // namespace platform
