#pragma once
#include <QObject>
#include <QString>
#include <QThread>

#include <functional>

// The background filler of the document list's size column. It walks the
// list from the top, and for every row whose size is still empty it reads
// the file's size off the GUI thread and writes it into the row. The list
// itself is only touched on the GUI thread, in findNextRow and writeSize,
// both run there through blocking calls; the
// user keeps working on the list in between.
//
// Rows can be removed, sorted or reversed while the filler runs. A size is
// written only when the row it goes to still holds the path that was
// measured; after any such change the walk starts again from the top (rows
// that already have a size are passed over quickly), so no row is missed and
// no size lands beside the wrong file. An empty list has no rows.
namespace common {

// The document list as the filler sees it; called on the GUI thread only.
// Indexes are 0-based document rows (grid row = index + 1).
class SizeColumn {
public:
    virtual ~SizeColumn() = default;
    virtual int documentCount() const = 0;  // 0 for the empty list
    virtual QString documentPath(int index) const = 0;
    virtual QString documentSize(int index) const = 0;
    virtual void setDocumentSize(int index, const QString &size) = 0;
    // Changes whenever rows are dropped, moved or replaced.
    virtual quint64 listGeneration() const = 0;
};

class SizeFiller : public QThread {
    Q_OBJECT
public:
    using SizeReader = std::function<qint64(const QString &path)>;

    // column is used only inside findNextRow and writeSize, on the GUI thread, and
    // must outlive the filler. sizeOf runs on the filler thread (default: the
    // file's size, 0 when it cannot be read).
    explicit SizeFiller(SizeColumn *column, SizeReader sizeOf = {});
    ~SizeFiller() override;

    // The two steps that run on the GUI thread.
    void findNextRow();  // the next row without a size, from row_ on
    void writeSize();    // the size just read into that row, if it still holds the path

protected:
    void run() override;

private:
    void onGuiThread(void (SizeFiller::*step)());

    SizeColumn *column_;
    SizeReader sizeOf_;

    int row_ = 0;          // rows already passed; the row in work is row_
    int rowCount_ = 0;     // document rows at the last findNextRow
    QString path_;         // path whose size is being read
    qint64 size_ = 0;      // size just read
    quint64 generation_ = 0;
    bool haveGeneration_ = false;
};

// The size of a file in bytes; 0 when it cannot be read.
qint64 readableFileSize(const QString &path);

}  // namespace common
