#include "widgets/rowsetmodel.h"

#include "core/tablerows.h"
#include "widgets/formhelpers.h"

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
    reset(std::move(rows), nullptr, 0);
}

void RowSetModel::reset(QList<QVariantMap> rows, std::shared_ptr<RowPages> more, int pageSize)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_more = std::move(more); // pages of an earlier result never join these rows
    m_pageSize = pageSize;
    endResetModel();
}

void RowSetModel::setRecords(const Rows &records)
{
    setRecords(records, nullptr, 0);
}

void RowSetModel::setRecords(const Rows &first, std::shared_ptr<RowPages> more, int pageSize)
{
    QList<QVariantMap> rows;
    rows.reserve(first.size());
    for (const Row &r : first)
        rows << TableRows::fromRecord(m_all, r).values;
    reset(std::move(rows), std::move(more), pageSize);
}

bool RowSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_more && !m_more->atEnd();
}

void RowSetModel::fetchAll()
{
    if (canFetchMore({}))
        append(&RowPages::rest);
}

void RowSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    append([this](RowPages &pages) { return pages.next(std::max(m_pageSize, 1)); });
}

void RowSetModel::append(const std::function<Rows(RowPages &)> &read)
{
    Rows page;
    // The view asks from its event handling: a failed read ends the list there.
    if (!showingDbErrors([&] { page = read(*m_more); }))
        m_more.reset();
    if (page.isEmpty())
        return;
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + page.size() - 1));
    for (const Row &r : std::as_const(page))
        m_rows << TableRows::fromRecord(m_all, r).values;
    endInsertRows();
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
