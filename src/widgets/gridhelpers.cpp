/*
 * Builds read-only QTableViews that show cells through DisplayDelegate, and small helpers for the
 * first row and for non-editable QStandardItem cells. makeReadOnlyGrid sets the selection, row
 * height and hidden row numbers, then hands the model to setReadOnlyGridModel, which a grid from a
 * Designer form calls directly.
 */
#include "widgets/gridhelpers.h"

#include <QHeaderView>
#include <QStandardItem>
#include <QTableView>

#include "widgets/displaydelegate.h"
#include "widgets/windowsizing.h"

namespace quorvel {

QTableView *makeReadOnlyGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, int rowHeight)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(rowHeight);
    setReadOnlyGridModel(view, model);
    return view;
}

void setReadOnlyGridModel(QTableView *view, QAbstractItemModel *model)
{
    view->setModel(model);
    // The delegate is parented to the view and deleted with it. Columns are fitted only after the
    // model is set, because their contents decide the widths.
    view->setItemDelegate(new DisplayDelegate(view));
    fitColumnsToContents(view, ColumnFit::Contents);
}

void selectFirstRow(QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    if (model && model->rowCount() > 0)
        view->setCurrentIndex(model->index(0, 0));
}

QStandardItem *makeReadOnlyCell(const QVariant &value, const QColor &colour)
{
    auto *item = new QStandardItem;
    item->setData(value, Qt::DisplayRole);
    item->setEditable(false);
    if (colour.isValid())
        item->setForeground(colour);
    return item;
}

} // namespace quorvel
