#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "cards/texts.h"
#include "core/griddef.h"
#include "core/outcome.h"
#include "core/rowpages.h"
#include "core/tdbhouse.h"
#include "core/texport2excel.h"

namespace quorvel {

// The seven read-only card queries share one window; each is a row of the
// table cardQueryDefs() gives.
enum class CardQueryKind { Issued, TopUps, Balances, Birthdays, Refunds, Lost, Replacements };

// The criteria boxes a query may show, in the order of its Enter chain.
enum class CardCriterion { Card, Name, From, To, Operator, Birthday, Branch };

struct CardCriterionBox {
    CardCriterion criterion;
    QString label;
};

// What the boxes hold, as typed.
struct CardQueryCriteria {
    QString card;
    QString name;
    QString from;
    QString to;
    QString operatorName;
    QString birthday;
    QString branch;
    int order = 0; // balances: 卡号, 总充值, 余额, 办卡日期
};

struct CardQueryDef {
    CardQueryKind kind;
    QString objectName; // the window's
    QString caption;
    bool maximised = false;
    QList<CardCriterionBox> boxes;
    GridDef grid;
    QStringList totalLabels; // status-bar labels, each followed by its value
    QString emptyText;
    QString exportFile; // the proposed file name; empty: no export
    QString exportEmptyText;
    QString printCaption; // the preview button's caption; empty: no preview
};

const QList<CardQueryDef> &cardQueryDefs();
const CardQueryDef &cardQueryDef(CardQueryKind kind);

// The rows and the status-bar values, one per total label.
struct CardQueryResult {
    Rows rows;
    QStringList totals;
};

// A query opened for the window: the totals from their own statement, and the
// rows a page at a time in the query's order.
struct CardQueryOpening {
    Rows first; // the first page: the grid's columns only, unless complete
    std::shared_ptr<RowPages> more; // the rows after the first page; null when there are none
    QStringList totals;
    bool complete = false; // first holds every row with every column (the small logs)
};

// Runs a query. Nothing found refuses with the query's empty text; unusable
// criteria refuse too, and a birthday query missing a bound is silent.
Result<CardQueryResult> runCardQuery(Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria);

// As runCardQuery, reading firstPage rows now and the rest through more.
Result<CardQueryOpening> openCardQuery(
    Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria, int firstPage);

// The export table of a query with an export: titles, then one row per record.
Result<TRowDatas> cardQueryExport(Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria);

} // namespace quorvel
