/*
 * A QTableView that edits the rows of a TableRows source through MasterDataModel, or shows rows
 * read-only when no table is set. MasterDataEditors builds an editor for each column kind and
 * hands it to the grid, whose event filter notes Enter. closeEditor and keyPressEvent turn Enter
 * into moveNext, which can append a row. Pending edits of a row are posted through postRow when
 * the cursor leaves the row, on saveCurrent and on appendRow; a failed post puts the cursor back.
 * m_busy, held by QScopedValueRollback during reload, append, cancel and removal, keeps
 * currentChanged and closeEditor from posting or moving while the grid changes itself.
 */
#include "widgets/masterdatagrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "core/commontext.h"
#include "core/messages.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatamodel.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"
#include "widgets/windowsizing.h"

namespace quorvel {

namespace {

// Column count and names alone decide equality; widths, kinds and hidden flags are not compared.
bool sameColumns(const GridDef &a, const GridDef &b)
{
    if (a.columns.size() != b.columns.size())
        return false;
    for (int i = 0; i < a.columns.size(); ++i) {
        if (a.columns.at(i).name != b.columns.at(i).name)
            return false;
    }
    return true;
}

} // namespace

// The cell editors, chosen by the column's kind.
class MasterDataEditors : public DisplayDelegate {
public:
    explicit MasterDataEditors(MasterDataGrid *grid)
        : DisplayDelegate(grid)
        , m_grid(grid)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The column's kind picks the editor. Flag columns get none, because they toggle on a
        // click or on Space.
        const GridColumn &c = m_grid->m_model->def().columns.at(index.column());
        QWidget *editor = nullptr;
        switch (c.kind) {
        case CellKind::Text: {
            auto *e = new QLineEdit(parent);
            if (c.maxLength > 0)
                e->setMaxLength(c.maxLength);
            editor = e;
            break;
        }
        case CellKind::Money:
        case CellKind::Number:
        case CellKind::Quantity: {
            auto *e = new QLineEdit(parent);
            e->setMaxLength(18);
            NumericKeyFilter::install(e);
            editor = e;
            break;
        }
        case CellKind::PickList: {
            auto *box = new QComboBox(parent);
            // The empty first entry lets the operator clear a pick value.
            box->addItem(QString());
            box->addItems(m_grid->pickValues(index.column()));
            editor = box;
            break;
        }
        case CellKind::Date:
        case CellKind::DateTime:
            editor = new QLineEdit(parent);
            break;
        case CellKind::Flag:
            return nullptr;
        }
        editor->setObjectName(QStringLiteral("editor_") + c.name);
        // The grid watches the editor's keys so closeEditor can tell Enter from a close caused by
        // leaving the cell.
        editor->installEventFilter(m_grid);
        m_grid->editorOpened(editor);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString value = index.data(Qt::EditRole).toString();
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            // A value no longer in the list is kept as it is.
            if (box->findText(value) < 0)
                box->addItem(value);
            box->setCurrentIndex(box->findText(value));
        } else if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(value);
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The text is stored as typed; the model does any conversion.
        if (auto *box = qobject_cast<QComboBox *>(editor))
            model->setData(index, box->currentText());
        else if (auto *e = qobject_cast<QLineEdit *>(editor))
            model->setData(index, e->text());
    }

private:
    MasterDataGrid *m_grid;
};

MasterDataGrid::MasterDataGrid(QWidget *parent)
    : QTableView(parent)
    , m_model(new MasterDataModel(this))
{
    setObjectName(QStringLiteral("DBGrid1"));
    setModel(m_model);
    setItemDelegate(new MasterDataEditors(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setDefaultSectionSize(24);
    verticalHeader()->hide(); // the rows carry their own sequence numbers
    fitColumnsToContents(this, ColumnFit::WidenOnly);
    // In table mode a single click on a flag cell toggles it and saves it at once.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_table && m_model->isFlag(index))
            toggleFlag(index);
    });
}

template<typename F> bool MasterDataGrid::guarded(F &&f)
{
    return showingDbErrors(std::forward<F>(f));
}

// Order matters: applyColumns and reload read the definition just set on the model.
void MasterDataGrid::setTable(TableRows *table)
{
    m_table = table;
    m_model->setEditable(true);
    m_model->setDef(table->def());
    applyColumns();
    reload();
}

void MasterDataGrid::setReadOnlyRows(const GridDef &def, const QList<TableRow> &rows)
{
    m_table = nullptr;
    // The layout is applied again only for a new column set, so widths changed by the operator
    // survive a refill with the same columns.
    const bool fresh = !sameColumns(m_model->def(), def);
    m_model->setEditable(false);
    if (fresh) {
        m_model->setDef(def);
        applyColumns();
    }
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    m_model->setRows(rows);
    if (!rows.isEmpty())
        setCurrentIndex(m_model->index(0, 0));
}

void MasterDataGrid::applyColumns()
{
    const auto &columns = m_model->def().columns;
    for (int i = 0; i < columns.size(); ++i) {
        setColumnWidth(i, columns.at(i).width);
        setColumnHidden(i, columns.at(i).hidden);
    }
}

int MasterDataGrid::rowCount() const
{
    return m_model->rowCount();
}

std::optional<TableRow> MasterDataGrid::currentRow() const
{
    const int row = currentIndex().row();
    // No current index gives row -1, and the result is nullopt.
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return m_model->row(row);
}

QList<qint64> MasterDataGrid::iids() const
{
    QList<qint64> ids;
    for (const TableRow &r : m_model->rows()) {
        // An iid of 0 marks a row that is not stored yet; such rows are skipped.
        if (r.iid != 0)
            ids << r.iid;
    }
    return ids;
}

void MasterDataGrid::reload()
{
    if (!m_table)
        return;
    // Busy, so the current-index changes caused by refilling the rows do not post or drop rows in
    // currentChanged.
    const QScopedValueRollback busy(m_busy, true);
    if (m_editor)
        QTableView::closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    const auto current = currentRow();
    // The cursor is found again by iid, not by position. Example: a row with iid 42 at row 5 that
    // comes back at row 3 puts the cursor on row 3, in the same column. A new or vanished row
    // falls back to row 0.
    const qint64 keep = current ? current->iid : 0;
    const int column = qMax(0, currentIndex().column());
    guarded([&] {
        m_picks.clear();
        const auto &columns = m_table->def().columns;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).kind == CellKind::PickList)
                m_picks.insert(i, m_table->pickValues(columns.at(i)));
        }
        m_model->setRows(m_table->load());
    });
    if (m_model->rowCount() == 0)
        return;
    const int row = keep != 0 && m_model->rowOf(keep) >= 0 ? m_model->rowOf(keep) : 0;
    setCurrentIndex(m_model->index(row, column));
}

void MasterDataGrid::commitEditor()
{
    // Only an open editor is committed; commitData runs setModelData, and the NoHint close does
    // not trigger the Enter move.
    if (m_editor && state() == QAbstractItemView::EditingState) {
        QWidget *editor = m_editor;
        commitData(editor);
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool MasterDataGrid::postRow(int row)
{
    // True when there is nothing to post; false only when the save fails. The row is refreshed
    // with values as save left them.
    if (!m_table || !m_model->isPending(row))
        return true;
    TableRow values = m_model->row(row);
    const Outcome result = m_table->save(values);
    if (result.ok()) {
        m_model->replaceRow(row, values);
        return true;
    }
    if (result.status == Outcome::Status::Refused)
        outcome::show(result, this, outcome::Box::Plain);
    return false;
}

bool MasterDataGrid::appendRow()
{
    if (!m_table)
        return false;
    const QScopedValueRollback busy(m_busy, true);
    commitEditor();
    const int current = currentIndex().row();
    // An untouched new row under the cursor needs no posting; any other current row must post
    // before a new one is added.
    if (!m_model->isUntouchedNew(current) && !postRow(current))
        return false;
    int row = -1;
    // The last untouched new row is reused, so repeated appends never pile up empty rows.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (m_model->isUntouchedNew(i))
            row = i;
    }
    if (row < 0)
        row = m_model->appendNewRow(m_newRowValues ? m_newRowValues() : QVariantMap());
    // The cursor lands in the table's name column, or in column 0 when the name is not among the
    // model's columns.
    const int nameColumn = m_table ? qMax(0, m_model->def().indexOf(m_table->def().nameColumn)) : 0;
    setCurrentIndex(m_model->index(row, nameColumn));
    setFocus();
    return true;
}

bool MasterDataGrid::saveCurrent()
{
    commitEditor();
    const int row = currentIndex().row();
    if (!m_model->isPending(row))
        return true;
    return postRow(row);
}

void MasterDataGrid::cancelCurrent()
{
    const QScopedValueRollback busy(m_busy, true);
    if (m_editor)
        QTableView::closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
    const int row = currentIndex().row();
    if (!m_table || !m_model->isPending(row))
        return;
    const qint64 iid = m_model->row(row).iid;
    // A row never stored is simply dropped. A stored row is read again from the table, and if
    // loadRow finds nothing the row is left as it is.
    if (iid == 0) {
        m_model->removeRowAt(row);
        return;
    }
    guarded([&] {
        if (const auto stored = m_table->loadRow(iid))
            m_model->replaceRow(row, *stored);
    });
}

void MasterDataGrid::removeCurrent()
{
    if (!m_table || m_model->rowCount() == 0)
        return;
    commitEditor();
    const int row = currentIndex().row();
    if (row < 0)
        return;
    const TableRow values = m_model->row(row);
    if (!Messages::instance().question(m_table->deleteQuestion(values)))
        return;
    // An unsaved row leaves only the model; busy keeps currentChanged from posting the row that
    // becomes current.
    if (values.iid == 0) {
        const QScopedValueRollback busy(m_busy, true);
        m_model->removeRowAt(row);
        return;
    }
    const Outcome result = m_table->remove(values.iid);
    if (!result.ok())
        outcome::show(result, this, outcome::Box::Plain);
    // The grid is reloaded even when the removal failed, so it shows the table's state.
    reload();
}

bool MasterDataGrid::locate(const QString &column, const QString &value)
{
    const int c = m_model->def().indexOf(column);
    if (c < 0)
        return false;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        // The first row whose text in that column equals value wins.
        if (m_model->row(i).text(column) == value) {
            setCurrentIndex(m_model->index(i, c));
            setFocus();
            return true;
        }
    }
    return false;
}

void MasterDataGrid::toggleFlag(const QModelIndex &index)
{
    if (!m_table || !index.isValid())
        return;
    commitEditor();
    // The flag is toggled in the model first. A new row only keeps the value until the whole row
    // is posted.
    m_model->toggleFlag(index);
    const int row = index.row();
    if (m_model->row(row).iid == 0)
        return; // a new row is posted with its other columns
    TableRow values = m_model->row(row);
    const Outcome result = m_table->save(values);
    if (result.ok()) {
        m_model->replaceRow(row, values);
        reload();
        return;
    }
    // A failed save toggles the flag back, so the cell shows the stored value again.
    m_model->toggleFlag(index);
    Messages::instance().message(result.status == Outcome::Status::Refused ? result.text() : commontext::saveFailed());
}

void MasterDataGrid::moveNext()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // Moves to the next visible column on the right; past the last one it appends a row when
    // m_appendAtEnd is set.
    for (int c = current.column() + 1; c < m_model->columnCount(); ++c) {
        if (!isColumnHidden(c)) {
            setCurrentIndex(m_model->index(current.row(), c));
            return;
        }
    }
    if (m_appendAtEnd)
        appendRow();
}

void MasterDataGrid::keyPressEvent(QKeyEvent *event)
{
    // Only in table mode and outside editing; while an editor is open, keys go to it.
    if (m_table && state() != QAbstractItemView::EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            moveNext();
            return;
        case Qt::Key_Space:
            if (m_model->isFlag(currentIndex())) {
                toggleFlag(currentIndex());
                return;
            }
            break;
        case Qt::Key_Escape:
            cancelCurrent();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

bool MasterDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Records whether the last key in the current editor was Enter; closeEditor reads it and
        // clears it.
        m_enterPressed = key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    return QTableView::eventFilter(watched, event);
}

void MasterDataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Leaving the row also closes the editor with a submit; only Enter moves on.
    const bool enter = m_enterPressed && hint == QAbstractItemDelegate::SubmitModelCache;
    m_enterPressed = false;
    QTableView::closeEditor(editor, hint);
    // Not while busy, so closing an editor inside reload, append or cancel never moves the cursor.
    if (enter && m_table && !m_busy)
        moveNext();
}

void MasterDataGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Acts only on a change of row in table mode, and only when the grid is not changing itself.
    if (m_busy || !m_table || !previous.isValid() || current.row() == previous.row())
        return;
    const QScopedValueRollback busy(m_busy, true);
    const int row = previous.row();
    if (m_model->isUntouchedNew(row)) {
        // An appended row left without typing is dropped.
        m_model->removeRowAt(row);
        return;
    }
    // If the post fails, the cursor goes back to the row; busy keeps that setCurrentIndex from
    // running this code again.
    if (!postRow(row))
        setCurrentIndex(previous);
}

} // namespace quorvel
