#include "platform/ui/file_dialogs.h"

#include "platform/replaceable_adapter.h"
#include "platform/ui/message_boxes.h"
#include "platform/text_encodings.h"

#include <QFileIconProvider>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include <iterator>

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
// its program for good. The pictures of folders, drives and plain files come
// from the icon theme and, where the desktop has none, from the style: the
// dialog scales the places' pictures, and a missing one is warned about.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }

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

// "0 байт", "1 000 байт", "95,9 КиБ", "1,5 ГиБ": Qt words the units in
// English in every locale.
QString sizeText(qint64 bytes) {
    static const char *const kUnits[] = {"КиБ", "МиБ", "ГиБ", "ТиБ", "ПиБ", "ЭиБ"};
    if (bytes < 1024) return QLocale().toString(bytes) + QStringLiteral(" байт");
    double amount = double(bytes);
    int unit = -1;
    while (amount >= 1024 && unit + 1 < int(std::size(kUnits))) {
        amount /= 1024;
        ++unit;
    }
    return QLocale().toString(amount, 'f', 1) + u' ' + QString::fromUtf8(kUnits[unit]);
}

// Sizes and dates of the listing in the program's own locale (Russian, see
// app_setup.h). Qt's file model words them in the system's locale, which on a
// fresh machine is C: "95.9 KiB", "15 Dec 2026 03:01:08" become "95,9 КиБ",
// "15 дек. 2026 03:01".
class LocalListingModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid()) return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case kSizeColumn:
            // Folders have no size in the listing.
            if (files->isDir(source)) return QIdentityProxyModel::data(index, role);
            return sizeText(files->size(source));
        case kDateColumn:
            return QLocale().toString(files->lastModified(source), QStringLiteral("d MMM yyyy HH:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }

private:
    static constexpr int kSizeColumn = 1;
    static constexpr int kDateColumn = 3;
};

// Keeps the places and the columns of a Qt file dialog wide enough for their
// texts: the dialog's own sizes are made for short English words, so
// "Компьютер" in the places and "Файл TXT" or a Russian date in the columns
// would be cut. The listing fills in after the dialog shows, so the columns
// are fitted again whenever a folder has been read; the dialog grows, within
// its screen, to hold them.
class DialogFitter : public QObject {
public:
    explicit DialogFitter(QFileDialog *dialog) : QObject(dialog), dialog_(dialog) {
        dialog->installEventFilter(this);
    }

    // Fits again once a folder has been read or the listing has changed (a
    // new filter shows other files), once for a burst of changes.
    void watch(QFileSystemModel *files, QAbstractItemModel *listing) {
        connect(files, &QFileSystemModel::directoryLoaded, this, &DialogFitter::fitSoon);
        connect(listing, &QAbstractItemModel::rowsInserted, this, &DialogFitter::fitSoon);
        connect(listing, &QAbstractItemModel::layoutChanged, this, &DialogFitter::fitSoon);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && watched == parent()) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fitSoon() {
        if (fitPending_) return;
        fitPending_ = true;
        QTimer::singleShot(0, this, [this] {
            fitPending_ = false;
            fit();
        });
    }

    void fit() {
        auto *places = dialog_->findChild<QListView *>(QStringLiteral("sidebar"));
        auto *splitter = dialog_->findChild<QSplitter *>(QStringLiteral("splitter"));
        auto *listing = dialog_->findChild<QTreeView *>(QStringLiteral("treeView"));
        if (!places || !splitter || !listing || splitter->count() != 2) return;

        const int placesWidth = static_cast<QAbstractItemView *>(places)->sizeHintForColumn(0) +
                                2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width();
        // A very long file name may still be cut; the other columns never are.
        const int longestName = listing->fontMetrics().horizontalAdvance(QString(40, u'ш'));
        int listingWidth = 2 * listing->frameWidth() + listing->verticalScrollBar()->sizeHint().width();
        QHeaderView *header = listing->header();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            int width = qMax(static_cast<QAbstractItemView *>(listing)->sizeHintForColumn(c), header->sectionSizeHint(c));
            if (c == 0) width = qMin(width, longestName);
            if (header->sectionSize(c) < width) header->resizeSection(c, width);
            // The last column stretches over what is left and needs only its text.
            const bool last = c == header->count() - 1;
            listingWidth += last ? width : header->sectionSize(c);
        }

        const QList<int> sizes = splitter->sizes();
        const int wanted = qMax(sizes[0], placesWidth) + qMax(sizes[1], listingWidth);
        const int missing = wanted - (sizes[0] + sizes[1]);
        if (missing > 0) {
            int width = dialog_->width() + missing;
            if (const QScreen *screen = dialog_->screen()) width = qMin(width, screen->availableGeometry().width());
            dialog_->resize(width, dialog_->height());
        }
        const int total = qMax(sizes[0] + sizes[1], splitter->width());
        const int side = qMax(sizes[0], placesWidth);
        splitter->setSizes({side, qMax(0, total - side)});
    }

    // The dialog owns the fitter, so it outlives every call.
    QWidget *dialog_;
    bool fitPending_ = false;
};

// What every dialog of the suite has: Qt's own dialog, names-only icons,
// Russian sizes and dates, and texts that are not cut.
void prepareDialog(QFileDialog &dialog) {
    // Qt's own dialog on every desktop: its masks match names case-insensitively
    // ("*.txt" lists A.TXT, as the old dialogs did), and it behaves the same
    // everywhere.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(nameOnlyIconProvider());
    auto *listing = new LocalListingModel(&dialog);
    dialog.setProxyModel(listing);
    auto *fitter = new DialogFitter(&dialog);
    if (auto *files = qobject_cast<QFileSystemModel *>(listing->sourceModel())) fitter->watch(files, listing);
}

// The file dialog of every request. A save whose caller adds an extension
// after the dialog closes asks about the file really written: typing "a"
// beside an existing "a.find" asks before "a.find" is replaced, as Qt asks for
// a name typed whole.
class SuiteFileDialog : public QFileDialog {
public:
    SuiteFileDialog(QWidget *parent, const FileDialogRequest &request)
        : QFileDialog(parent), savedName_(request.savedName), confirm_(request.confirmOverwrite) {}

    void accept() override {
        const QStringList files = acceptMode() == AcceptSave && confirm_ && savedName_ ? selectedFiles() : QStringList();
        if (!files.isEmpty()) {
            const QString chosen = files.constFirst();
            const QString saved = savedName_(chosen, qMax(0, int(nameFilters().indexOf(selectedNameFilter()))));
            const QFileInfo target(saved);
            if (saved != chosen && target.exists() && !target.isDir() &&
                !askYesNoDefaultNo(this, windowTitle(),
                                   target.fileName() + QStringLiteral(" уже существует.\nЗаменить его?"),
                                   MessageIcon::Warning))
                return;
        }
        QFileDialog::accept();
    }

private:
    std::function<QString(const QString &, int)> savedName_;
    bool confirm_;
};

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
    SuiteFileDialog dialog(parent, request);
    dialog.setWindowTitle(!request.caption.isEmpty() ? request.caption
                          : save                     ? QStringLiteral("Сохранить как")
                                                     : QStringLiteral("Открыть"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogKind::OpenMany ? QFileDialog::ExistingFiles
                       : save                                    ? QFileDialog::AnyFile
                                                                 : QFileDialog::ExistingFile);
    prepareDialog(dialog);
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
    prepareDialog(dialog);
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
