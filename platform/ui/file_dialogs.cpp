#include "platform/ui/file_dialogs.h"

#include "platform/replaceable_adapter.h"
#include "platform/text_encodings.h"

#include <QAbstractFileIconProvider>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMimeDatabase>
#include <QRegularExpression>

namespace platform {

namespace {

using Dialogs = ReplaceableAdapter<FileDialogs>;

QString qtPatterns(const QString &masks) {
    QStringList out;
    for (const QString &mask : masks.split(u';', Qt::SkipEmptyParts)) {
        const QString m = mask.trimmed();
        if (m.isEmpty()) continue;
        out.append(m == u"*.*" ? QStringLiteral("*") : m);
    }
    return out.join(u' ');
}

// Icons and type names from the file's name alone. Qt's own provider guesses
// the type of a file without a known extension from its first bytes, and
// opening /proc/kmsg, a FIFO or a device to read them blocks the dialog and
// its program for good.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }

    QIcon icon(const QFileInfo &info) const override {
        if (info.isDir()) return icon(Folder);
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        const QIcon themed = QIcon::fromTheme(mime.iconName());
        return themed.isNull() ? icon(File) : themed;
    }

    // Russian like the rest of the dialog: "Папка", "Файл TXT", "Файл".
    QString type(const QFileInfo &info) const override {
        if (info.isDir() || info.isRoot()) return QStringLiteral("Папка");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("Файл") : QStringLiteral("Файл ") + suffix.toUpper();
    }
};

QAbstractFileIconProvider *nameOnlyIconProvider() {
    static NameOnlyIconProvider provider;
    return &provider;
}

}  // namespace

QStringList qtNameFilters(const QString &oldFilter) {
    QStringList filters;
    const QStringList parts = oldFilter.split(u'|');
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i].trimmed();
        // The description usually repeats its masks in brackets; Qt reads the
        // masks from the last brackets, so they are written anew from the
        // mask field.
        static const QRegularExpression trailingMasks(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        label.remove(trailingMasks);
        const QString patterns = qtPatterns(parts[i + 1]);
        if (patterns.isEmpty()) continue;
        filters.append(label + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

FileDialogResult FileDialogs::run(QWidget *parent, const FileDialogRequest &request) {
    const bool save = request.kind == FileDialogKind::Save;
    QFileDialog dialog(parent);
    dialog.setWindowTitle(!request.caption.isEmpty() ? request.caption
                          : save                     ? QStringLiteral("Сохранить как")
                                                     : QStringLiteral("Открыть"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogKind::OpenMany ? QFileDialog::ExistingFiles
                       : save                                    ? QFileDialog::AnyFile
                                                                 : QFileDialog::ExistingFile);
    // Qt's own dialog on every desktop: its masks match names case-insensitively
    // ("*.txt" lists A.TXT, as the old dialogs did), and it behaves the same
    // everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(nameOnlyIconProvider());
    if (!request.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtNameFilters(request.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);

    if (!request.fileName.isEmpty()) {
        const QFileInfo info(request.fileName);
        if (request.fileName.contains(u'/'))
            dialog.setDirectory(info.absolutePath());
        else if (!request.directory.isEmpty())
            dialog.setDirectory(request.directory);
        dialog.selectFile(info.fileName());
    } else if (!request.directory.isEmpty()) {
        dialog.setDirectory(request.directory);
    }

    QComboBox *encodings = nullptr;
    if (request.withEncoding) {
        encodings = new QComboBox(&dialog);
        encodings->setObjectName(QStringLiteral("encoding"));
        encodings->addItems(textEncodingNames());
        encodings->setCurrentIndex(qBound(0, request.encodingIndex, kTextEncodingCount - 1));
        if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout())) {
            const int row = grid->rowCount();
            grid->addWidget(new QLabel(QStringLiteral("Кодировка:"), &dialog), row, 0);
            grid->addWidget(encodings, row, 1);
        }
    }

    FileDialogResult result;
    result.encodingIndex = request.encodingIndex;
    if (dialog.exec() != QDialog::Accepted) return result;
    result.files = dialog.selectedFiles();
    result.accepted = !result.files.isEmpty();
    result.filterIndex = qMax(0, int(filters.indexOf(dialog.selectedNameFilter())));
    if (encodings) result.encodingIndex = encodings->currentIndex();
    return result;
}

QString FileDialogs::chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder) {
    QFileDialog dialog(parent, caption.isEmpty() ? QStringLiteral("Обзор папок") : caption, startFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(nameOnlyIconProvider());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

FileDialogs &fileDialogs() {
    return Dialogs::current();
}

FileDialogs *setFileDialogs(FileDialogs *dialogs) {
    return Dialogs::replace(dialogs);
}

FileDialogResult runFileDialog(QWidget *parent, const FileDialogRequest &request) {
    return fileDialogs().run(parent, request);
}

QString chooseFolder(QWidget *parent, const QString &caption, const QString &startFolder) {
    return fileDialogs().chooseFolder(parent, caption, startFolder);
}

}  // namespace platform
