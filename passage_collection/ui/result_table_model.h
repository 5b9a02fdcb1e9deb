#pragma once
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

#include "passage_collection/engine/collection_store.h"

namespace dalvenne {

// The search tab's result grid: 13 columns, "№" (running number) then the
// passage's id, theme, section, subsection, type, quality, authors, title,
// text, symbols, words and lines. Columns 5 to 12 show at most 200 UTF-16
// units (one less where the 200th would split a surrogate pair); columns 2
// to 4 show the whole value. Line breaks in the text column are shown as
// blanks (one per CR or LF), so the shown cell keeps the cut length.
//
// With no result the grid holds one empty row, every cell empty ("№"
// included), as the old grid's two-row empty state did.
class ResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Number, Id, Theme, Section, Subsection, Type, Quality, Authors, Title, Text, Symbols, Words, Lines,
                  ColumnCount };
    static constexpr int kCutLength = 200;

    explicit ResultTableModel(QObject *parent = nullptr);

    static QStringList headers();
    static QList<int> initialWidths();

    // Replaces the rows; an empty list gives the empty row.
    void setPassages(QList<FoundPassage> passages);
    void clear() { setPassages({}); }

    // Rows as the grid counts them (the empty row included).
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The cell's text as the grid holds it (cut, breaks kept); row is 0-based.
    QString cell(int column, int row) const;
    // The id of a row, or "" for the empty row.
    QString idAt(int row) const { return cell(Id, row); }
    bool isEmptyResult() const { return passages_.isEmpty(); }

private:
    QList<FoundPassage> passages_;
};

}  // namespace dalvenne
