#pragma once

#include <functional>
#include <memory>

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include "core/griddef.h"
#include "core/rowpages.h"
#include "core/tdbhouse.h"

namespace quorvel {

// Rows a window only shows: one column per shown column of the grid
// description. Money, numbers and dates keep their types, so DisplayDelegate
// shows them the house way. A row holds its values by column position (the
// names are kept once) and repeated texts share one copy: a list of a million
// rows stays a few hundred bytes a row.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSetModel(GridDef def, QObject *parent = nullptr);

    const GridDef &def() const { return m_def; }
    void setRows(QList<QVariantMap> rows); // and nothing more to fetch
    // Rows read from the database, each value turned into its column's kind.
    void setRecords(const Rows &records);
    // The first rows, and the rest read a page at a time as the view scrolls
    // (more may be null: there is no rest).
    void setRecords(const Rows &first, std::shared_ptr<RowPages> more, int pageSize);
    // Reads what is still to come: for what needs every row.
    void fetchAll();
    // The values of a row by column name, hidden columns too.
    QVariantMap row(int row) const;
    // The text colour of each row; an invalid colour leaves the view's own.
    void setRowColour(std::function<QColor(const QVariantMap &row)> colour) { m_colour = std::move(colour); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void reset(std::shared_ptr<RowPages> more, int pageSize);
    void append(const std::function<Rows(RowPages &)> &read);
    void store(const Rows &records);
    void store(QVariant value, qsizetype position);

    GridDef m_def; // the shown columns only
    GridDef m_all; // every column, hidden ones too: rows keep their keys
    QStringList m_names; // the columns by position: every column of the description, then any further key
    QList<qsizetype> m_shown; // the position of each shown column
    QList<QVariant> m_cells; // row after row, a value per position
    qsizetype m_rowCount = 0;
    QList<QSet<QString>> m_texts; // per position, the texts kept: an equal text shares their copy
    std::shared_ptr<RowPages> m_more;
    int m_pageSize = 0;
    std::function<QColor(const QVariantMap &)> m_colour;
};

} // namespace quorvel
