/*
 * Serves the search results to a Qt view. setPassages swaps the whole list inside a model reset,
 * and rowCount reports one row even when the list is empty. cell is the one place that picks a
 * column's value and applies the cut. data builds the display and tooltip text from cell, turning
 * the text column's line breaks into blanks, returns cell unchanged for the edit role, and shades
 * the "№" column with the palette's button brush. headerData supplies the captions from headers()
 * for horizontal display requests only.
 */
#include "passage_collection/ui/result_table_model.h"

#include <QApplication>
#include <QPalette>

namespace dalvenne {

namespace {

// A value of up to kCutLength units comes back whole; a longer one keeps kCutLength units, or one
// less when the last kept unit is a high surrogate. Example: 250 units with a high surrogate at
// index 199 give the first 199 units.
QString cut(const QString &value) {
    if (value.size() <= ResultTableModel::kCutLength) return value;
    qsizetype length = ResultTableModel::kCutLength;
    if (value.at(length - 1).isHighSurrogate()) --length;
    return value.left(length);
}

}  // namespace

ResultTableModel::ResultTableModel(QObject *parent) : QAbstractTableModel(parent) {}

QStringList ResultTableModel::headers() {
    return {QStringLiteral("№"),        QStringLiteral("ID"),       QStringLiteral("Тема"),
            QStringLiteral("Раздел"),   QStringLiteral("Подраздел"), QStringLiteral("Тип"),
            QStringLiteral("Качество"), QStringLiteral("Авторы"),   QStringLiteral("Название"),
            QStringLiteral("Текст"),    QStringLiteral("Символов"), QStringLiteral("Слов"),
            QStringLiteral("Строк")};
}

QList<int> ResultTableModel::initialWidths() {
    return {30, 30, 70, 70, 70, 70, 100, 100, 100, 600, 40, 40, 40};
}

void ResultTableModel::setPassages(QList<FoundPassage> passages) {
    // The reset makes attached views drop every row and ask again, so they never index rows of the
    // old list.
    beginResetModel();
    passages_ = std::move(passages);
    endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid()) return 0;
    // The empty row exists only in this count: cell rejects every row of an empty list, so all its
    // cells, "№" included, come back empty.
    return passages_.isEmpty() ? 1 : int(passages_.size());
}

int ResultTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QString ResultTableModel::cell(int column, int row) const {
    if (row < 0 || row >= passages_.size()) return QString();
    const FoundPassage &p = passages_.at(row);
    switch (column) {
    // The running number is 1-based, so row 0 shows "1"; the number, id, theme, section and
    // subsection are returned whole, the later columns cut.
    case Number: return QString::number(row + 1);
    case Id: return p.id;
    case Theme: return p.theme;
    case Section: return p.section;
    case Subsection: return p.subsection;
    case Type: return cut(p.type);
    case Quality: return cut(p.quality);
    case Authors: return cut(p.authors);
    case Title: return cut(p.title);
    case Text: return cut(p.text);
    case Symbols: return cut(p.symbols);
    case Words: return cut(p.words);
    case Lines: return cut(p.lines);
    default: return QString();
    }
}

QVariant ResultTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        QString text = cell(index.column(), index.row());
        // Each CR and each LF becomes one blank, so a CR LF pair turns into two blanks and the
        // shown length equals the cut length.
        if (index.column() == Text) {
            text.replace(u'\r', u' ');
            text.replace(u'\n', u' ');
        }
        return text;
    }
    // The edit role gets the cut text with its line breaks kept.
    if (role == Qt::EditRole) return cell(index.column(), index.row());
    if (index.column() == Number && role == Qt::BackgroundRole)
        return QApplication::palette().brush(QPalette::Button);
    return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and other roles fall through to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace dalvenne
