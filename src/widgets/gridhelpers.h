#pragma once

#include <QColor>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QStandardItem;
class QTableView;
class QWidget;

namespace quorvel {

// A grid the operator reads and picks whole rows from, one at a time; cells
// are shown through DisplayDelegate, without row numbers, in columns as wide
// as their contents.
QTableView *makeReadOnlyGrid(QWidget *parent, const QString &name, QAbstractItemModel *model, int rowHeight);

// The same for a grid laid out in a Designer form, which sets the selection, the row height
// and the hidden row numbers: its model, shown through DisplayDelegate, in fitted columns.
void setReadOnlyGridModel(QTableView *view, QAbstractItemModel *model);

// Makes the first row the grid's current one, as a freshly read list has it:
// the commands on "the row under the cursor" act on it without a click.
void selectFirstRow(QTableView *view);

// A cell that shows value, in colour when one is given, and cannot be edited.
QStandardItem *makeReadOnlyCell(const QVariant &value, const QColor &colour = QColor());

} // namespace quorvel
