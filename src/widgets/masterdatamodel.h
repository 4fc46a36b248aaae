#pragma once

#include <QAbstractTableModel>
#include <QList>

#include "core/tablerows.h"

namespace quorvel {

// The rows of a master-data table as a grid edits them: one column per
// column of the description; flags as check states; which rows carry changes
// not saved yet.
class MasterDataModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit MasterDataModel(QObject *parent = nullptr);

    void setDef(const GridDef &def);
    const GridDef &def() const { return m_def; }
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }

    void setRows(const QList<TableRow> &rows);
    const QList<TableRow> &rows() const { return m_rows; }
    const TableRow &row(int row) const { return m_rows.at(row); }
    void replaceRow(int row, const TableRow &values); // stored values: the row is clean again
    int appendNewRow(const QVariantMap &values = {}); // values: what a new row starts with
    void removeRowAt(int row);
    int rowOf(qint64 iid) const; // -1 when absent

    bool isPending(int row) const; // new, or changed since loaded
    bool isUntouchedNew(int row) const; // appended and nothing typed yet
    bool isFlag(const QModelIndex &index) const;
    void toggleFlag(const QModelIndex &index);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    GridDef m_def;
    QList<TableRow> m_rows;
    QList<bool> m_changed;
    bool m_editable = true;
};

} // namespace quorvel
