#pragma once

#include <functional>
#include <memory>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include "core/griddef.h"
#include "core/outcome.h"
#include "core/report/reportlayout.h"
#include "core/rowpages.h"
#include "core/tdbhouse.h"

namespace quorvel {

// An entry of a criterion: the text shown and the value bound (or, for an
// ordering, the order by clause the definition gives).
struct QueryChoice {
    QString text;
    QString value;
    QString objectName; // orderings: the radio button's name
};

// A criterion beside the date range. By default a drop-down list whose first
// entry means "no condition"; any other entry adds "column = :name".
struct QueryCriterion {
    enum class Kind {
        List, // drop-down list; nothing chosen is refused
        EditableList, // editable drop-down; empty text adds nothing
        Text, // a text box; empty adds nothing
        Order, // radio buttons choosing how the rows are ordered
        Options, // radio buttons; the checked choice's value is matched
    };
    enum class Match {
        Equal,
        Prefix,
        Contains,
        // Contains, with the chosen fixed value written into the statement instead of bound, so
        // that a partial index on the same condition serves; a value of no fixed choice is refused.
        ContainsWritten,
    };

    QString name; // parameter name and the objectName of its box
    QString caption;
    QString column;
    QString pickSql; // the entries after the fixed ones: first column shown, second (if any) bound
    QString allEntry; // the first entry; empty: none
    QString noneChosen; // refusal when no entry is selected
    Kind kind = Kind::List;
    Match match = Match::Equal;
    QList<QueryChoice> choices; // fixed entries, before the picked ones
    bool typed = false; // List: the box takes typed text, which must be one of its entries
    // Prefix: while this List criterion has an entry other than its first
    // chosen, the whole typed text must match.
    QString wholeWith;
    // Nothing found while the rest of the conditions find rows: an empty list with its totals at
    // 0 and no message (the empty text is for a range without any row).
    bool narrowsOnly = false;
};

// One label/value pair of the status bar: the sum of a column.
struct QueryTotal {
    QString label; // empty: a blank, nearly invisible pair
    QString column;
    bool whole = false; // a count (persons), not money
};

// A manager query window described as data.
struct QueryDef {
    QString window; // registry name, e.g. "TFormmrcx"
    QString caption;
    QString fromCaption = QStringLiteral("日期从");
    QList<QueryCriterion> criteria;
    GridDef grid;
    QString gridHint;
    QString table;
    QString dateColumn = QStringLiteral("djrq");
    QString condition; // a fixed condition of the definition's own, without parameters
    bool datesOptional = false; // an empty date edit leaves that end open
    bool hasDates = true; // false: no date range at all, its edits hidden
    QString select; // the select list: the grid's columns or the aggregates
    QString tail; // group by / order by
    QList<QueryTotal> totals;
    QString emptyText; // empty: nothing is said
    QString emptyDateText; // empty: querytext::emptyDate()
    bool totalsWhenEmpty = false; // the totals of the range are shown after the empty message
    bool exportable = true;
    bool hasDetail = false; // "查看明细" and a double-click open the bill's lines
    QString detailColumn = QStringLiteral("reallsh"); // the row's bill number
    QString detailCaption = QStringLiteral("查看明细");
    QString printCaption = QStringLiteral("打印预览");
    // Columns that order the rows uniquely, as the tail's "order by" does: the
    // window then reads the grid's columns a page at a time (openQuery). Empty:
    // every row at once, as for a grouped query or one whose order is chosen.
    QStringList pageKey;
    // Pages by the key and orders the rows by it (the tail).
    void pageBy(const QStringList &key);
    // The page key has an index of its own, which the pages of a long range read in order.
    bool orderIndexed = false;
    // A column (or a scalar expression over the row) that grows with every row inserted: a paged
    // list stops at the last row there when its totals were read. Empty: the table has none.
    QString insertionOrder;
    // The paged rows' select list where a grid column is computed (it must give the page key
    // too). Empty: the grid's columns and the key, by name.
    QString pageSelect;
    std::function<ReportLayout()> layout;
};

struct QueryInput {
    QString from; // as typed
    QString to;
    QVariantMap criteria; // by criterion name: the chosen entry, empty when none is selected
};

struct QueryResult {
    Rows rows;
    QStringList totals; // one text per total, in order; empty when the window clears them
    bool ran = false; // the statements ran (the rows replace the shown ones, even when none)
};

struct DateRange {
    QDate from;
    QDate to;
};
// Both ends of a range as typed ("yyyy-MM-dd"): an empty end or one that is no
// date is refused, pointing at its box (Edit1, Edit2).
Result<DateRange> typedRange(const QString &from, const QString &to);

// Runs a query: refuses an empty or bad date and an unchosen criterion;
// an empty result is refused with the member's text and carries the totals
// only where the member shows them after the message.
Result<QueryResult> runQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input);

// Where a paged list stops, read together with its totals: a bill settled after them stays out.
struct PageBounds {
    bool keyBounded = false; // a single page key between these
    QVariant lowest;
    QVariant highest;
    bool capped = false; // the insertion order up to this
    QVariant cap;
};

// A query opened for a window: the totals, and the rows one page at a time.
struct QueryOpening {
    Rows first; // the first page (every row when the query has no page key)
    std::shared_ptr<RowPages> more; // the rows after the first page; null when there are none
    QStringList totals; // as in QueryResult
    bool ran = false;
    PageBounds bounds; // of a query with a page key
};

// As runQuery, but a query with a page key selects only the grid's columns
// and reads firstPage rows now, the rest through more. The totals come from
// their own statement over the same conditions.
Result<QueryOpening> openQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input, int firstPage);

// Every row of the query (its whole select list) without the totals: what a
// preview prints. A paged query reads within the bounds its opening read the
// totals with, so the printout holds the rows the grid and its totals hold.
// Refused as runQuery refuses a bad input.
Result<Rows> queryRows(Tdbhouse &db, const QueryDef &query, const QueryInput &input, const PageBounds &bounds = {});

// The entries of a criterion's list after its first entry.
QStringList pickEntries(Tdbhouse &db, const QueryCriterion &criterion);
// The same with the value each entry binds: the fixed choices, then the picked ones.
QList<QueryChoice> pickChoices(Tdbhouse &db, const QueryCriterion &criterion);

// The lines of one settled bill, for the lines view.
Rows billLines(Tdbhouse &db, const QString &reallsh);

// What the query engine and the shared query window say themselves.
namespace querytext {
inline QString emptyDate()
{
    return QStringLiteral("日期不能为空！");
}
inline QString badDate()
{
    return QStringLiteral("日期格式不对！");
}
inline QString noDataFound()
{
    return QStringLiteral("没有找到您需要的数据！");
}
} // namespace querytext

} // namespace quorvel
