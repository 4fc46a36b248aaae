#pragma once

#include <limits>

#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// How a cell is shown, edited and stored.
enum class CellKind {
    Text, // varchar, stored trimmed
    Money, // numeric(19,4), typed as a decimal number
    Number, // whole number
    Quantity, // numeric(19,4) that is not money: up to four decimals, trailing zeros dropped
    Flag, // 0/1, NULL when never touched
    Date, // shown as yyyy-MM-dd
    DateTime, // shown as yyyy-MM-dd HH:mm:ss
    PickList, // text chosen from a list (fixed values or the first column of a select)
};

// One column of a grid; the name is the column of the row set it shows.
struct GridColumn {
    QString name;
    QString caption;
    CellKind kind = CellKind::Text;
    int width = 100; // pixels
    int maxLength = 0; // Text and PickList: characters; 0 takes the schema's width when the grid edits a table
    bool readOnly = false; // shown only; a table's validator may still set it
    bool hidden = false; // kept with the row but not shown
    QString pickSql; // PickList: the values, read from the first column
    QStringList choices; // PickList: the values when there is no select
    qint64 maxValue = std::numeric_limits<int>::max(); // Number: the largest accepted value
};

// How a grid shows rows, for tables and queries alike.
struct GridDef {
    QList<GridColumn> columns;

    int indexOf(const QString &column) const; // -1 when absent
    const GridColumn *column(const QString &column) const;
};

} // namespace quorvel
