#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include "core/tablerows.h"

namespace quorvel {

class MasterDataModel;

// The grid of the master-data windows, built from a table description: a line
// edit for text, a numeric box for money and numbers, a drop-down for pick
// lists, a check box for flags, amounts through the display delegate.
//
// Editing a table: "新增" appends, leaving a changed row or "保存" posts it
// through the table's validator, a click or Space on a flag toggles and posts
// it at once, Enter moves to the next column, Esc drops the row's changes.
// Refusals are shown through Messages.
class MasterDataGrid : public QTableView {
    Q_OBJECT
public:
    explicit MasterDataGrid(QWidget *parent = nullptr);

    // Edits the rows of table (not owned).
    void setTable(TableRows *table);
    // Shows rows read elsewhere: read-only, whole rows selected.
    void setReadOnlyRows(const GridDef &def, const QList<TableRow> &rows);
    // Enter in the last column appends a row.
    void setAppendOnEnterAtEnd(bool on) { m_appendAtEnd = on; }
    // The values a row appended by appendRow() starts with (it still counts as untouched).
    void setNewRowValues(std::function<QVariantMap()> values) { m_newRowValues = std::move(values); }

    MasterDataModel *rowsModel() const { return m_model; }
    TableRows *table() const { return m_table; }
    int rowCount() const;
    std::optional<TableRow> currentRow() const;
    QList<qint64> iids() const;
    QStringList pickValues(int column) const { return m_picks.value(column); }

    // Reads the pick lists and the rows again; the cursor stays on its row.
    void reload();
    // Posts the changed row first; false when that was refused.
    bool appendRow();
    // Posts the current row when it is new or changed; false when refused.
    bool saveCurrent();
    // Asks, deletes the current row and renumbers; a row not stored yet is just dropped.
    void removeCurrent();
    void cancelCurrent();
    // Puts the cursor into the cell of the first row whose column holds value.
    bool locate(const QString &column, const QString &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class MasterDataEditors;

    void editorOpened(QWidget *editor) { m_editor = editor; }
    void commitEditor();
    bool postRow(int row);
    void toggleFlag(const QModelIndex &index);
    void moveNext();
    void applyColumns();
    template<typename F> bool guarded(F &&f);

    MasterDataModel *m_model = nullptr;
    TableRows *m_table = nullptr;
    QHash<int, QStringList> m_picks;
    QPointer<QWidget> m_editor;
    bool m_appendAtEnd = false;
    std::function<QVariantMap()> m_newRowValues;
    bool m_busy = false; // the cursor is moved by the grid itself
    bool m_enterPressed = false; // the open editor is being closed by Enter
};

} // namespace quorvel
