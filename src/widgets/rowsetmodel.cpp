#include "widgets/rowsetmodel.h"

#include "core/tablerows.h"

namespace quorvel {

RowSetModel::RowSetModel(GridDef def, QObject *parent)
    : QAbstractTableModel(parent)
    , m_all(def)
{
    for (const GridColumn &c : def.columns) {
        if (!c.hidden)
            m_def.columns << c;
    }
}

void RowSetModel::setRows(QList<QVariantMap> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RowSetModel::setRecords(const Rows &records)
{
    QList<QVariantMap> rows;
    rows.reserve(records.size());
    for (const Row &r : records)
        rows << TableRows::fromRecord(m_all, r).values;
    setRows(std::move(rows));
}

int RowSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_def.columns.size());
}

QVariant RowSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_def.columns.size())
        return {};
    const QVariantMap &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return r.value(m_def.columns.at(index.column()).name);
    case Qt::ForegroundRole: {
        const QColor colour = m_colour ? m_colour(r) : QColor();
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags RowSetModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_def.columns.size())
        return m_def.columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvel
