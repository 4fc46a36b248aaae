/*
 * Holds the rows of one grid description in m_rows, with a parallel m_changed list of the same
 * length, and serves them to a table view. Every method that adds, removes or resets rows updates
 * both lists together inside the matching begin/end calls, so isPending and isUntouchedNew can
 * index m_changed by row. Flag columns are read as check states and changed only through
 * toggleFlag, because flags() never makes them editable. Other cells go through setData, which
 * compares the typed text with the same text the editor started from.
 */
#include "widgets/masterdatamodel.h"

#include "core/money.h"

namespace quorvel {

namespace {

// The text an editor starts from and gives back.
QString editText(const GridColumn &column, const QVariant &v)
{
    // An invalid or null value edits as empty text, so setData treats an empty typed text on such
    // a cell as no change.
    if (!v.isValid() || v.isNull())
        return {};
    // Only a Money value in a Money column becomes its plain string; every other value uses
    // QVariant::toString.
    if (column.kind == CellKind::Money && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString();
    return v.toString();
}

} // namespace

MasterDataModel::MasterDataModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void MasterDataModel::setDef(const GridDef &def)
{
    beginResetModel();
    m_def = def;
    // The old rows are cleared with the old description, so setRows must follow before any row
    // shows.
    m_rows.clear();
    m_changed.clear();
    endResetModel();
}

void MasterDataModel::setRows(const QList<TableRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    // Every loaded row starts clean, and the list is sized to the rows so that it stays parallel
    // to them.
    m_changed = QList<bool>(rows.size(), false);
    endResetModel();
}

void MasterDataModel::replaceRow(int row, const TableRow &values)
{
    // Row must be a valid index. Clearing the change mark makes isPending false again for a stored
    // row whose iid is nonzero.
    m_rows[row] = values;
    m_changed[row] = false;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int MasterDataModel::appendNewRow(const QVariantMap &values)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    TableRow fresh;
    fresh.values = values;
    m_rows.append(fresh);
    // The change mark starts false, so the row counts as untouched until something is typed or
    // toggled, even when it starts with values.
    m_changed.append(false);
    endInsertRows();
    return row;
}

void MasterDataModel::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    m_changed.removeAt(row);
    endRemoveRows();
}

int MasterDataModel::rowOf(qint64 iid) const
{
    // This is a linear search, and with duplicate iids the first matching row wins.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).iid == iid)
            return i;
    }
    return -1;
}

bool MasterDataModel::isPending(int row) const
{
    // Out-of-range rows, including the -1 that rowOf returns, are never pending.
    return row >= 0 && row < m_rows.size() && (m_rows.at(row).iid == 0 || m_changed.at(row));
}

bool MasterDataModel::isUntouchedNew(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).iid == 0 && !m_changed.at(row);
}

bool MasterDataModel::isFlag(const QModelIndex &index) const
{
    return index.isValid() && index.column() < m_def.columns.size()
        && m_def.columns.at(index.column()).kind == CellKind::Flag;
}

void MasterDataModel::toggleFlag(const QModelIndex &index)
{
    // Flags change here rather than through setData; a read-only column or a model that is not
    // editable ignores the toggle.
    if (!isFlag(index) || !m_editable || m_def.columns.at(index.column()).readOnly)
        return;
    TableRow &r = m_rows[index.row()];
    const QString &name = m_def.columns.at(index.column()).name;
    // For example, a flag reading true is set to 0 and one reading false is set to 1, and the row
    // is then marked changed.
    r.set(name, r.flag(name) ? 0 : 1);
    m_changed[index.row()] = true;
    emit dataChanged(index, index);
}

int MasterDataModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int MasterDataModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_def.columns.size());
}

QVariant MasterDataModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const GridColumn &c = m_def.columns.at(index.column());
    const TableRow &r = m_rows.at(index.row());
    const QVariant v = r.value(c.name);
    // Flag cells give only a check state and no display text, so the check box shows without a
    // value beside it.
    if (c.kind == CellKind::Flag) {
        if (role == Qt::CheckStateRole)
            return r.flag(c.name) ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return v;
    case Qt::EditRole:
        // The editor receives text (the plain string for a Money value), while DisplayRole hands
        // the raw value to the delegate.
        return editText(c, v);
    default:
        return {};
    }
}

bool MasterDataModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Flag and read-only cells fail the flags() test, so an editor can never write them.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const GridColumn &c = m_def.columns.at(index.column());
    TableRow &r = m_rows[index.row()];
    const QString typed = value.toString();
    // An editor closed without a change leaves the row as it was.
    if (typed == editText(c, r.value(c.name)))
        return false;
    // The typed string itself is stored. For example, if a cell's edit text is "12.50", typing
    // "12.50" is no change, but "12.5" counts as one and marks the row.
    r.set(c.name, typed);
    m_changed[index.row()] = true;
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags MasterDataModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const GridColumn &c = m_def.columns.at(index.column());
    // A cell is editable only when the model is editable, the column is writable and the column is
    // not a Flag.
    if (m_editable && !c.readOnly && c.kind != CellKind::Flag)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant MasterDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display captions come from the description; row headers and other roles fall
    // back to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_def.columns.size())
        return m_def.columns.at(section).caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace quorvel
