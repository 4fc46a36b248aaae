#pragma once

#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "core/tablerows.h"
#include "core/texport2excel.h"

namespace quorvel {

class Tdbhouse;

// The rules of a charge item (sfxmb) and of the stock row (cpkcb) that a stock-kept item
// keeps under its name. Every save of an item passes here, from the setup grid and from
// the boat-type operations alike.
class ChargeItemValidator : public RowValidator {
public:
    Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) override;
    void afterPost(Tdbhouse &db, const TableRow &row, const TableRow *old) override;
    // The name another item has.
    QString conflictMessage(Tdbhouse &db, const TableRow &row) override;

private:
    static bool nameTaken(Tdbhouse &db, const QString &name, qint64 iid); // by an item other than iid
    static Outcome rename(Tdbhouse &db, const QString &oldName, const QString &newName, qint64 iid);
    static void keepStockRow(Tdbhouse &db, const TableRow &row);
};

// The filter boxes of the item query and the batch price change.
struct ItemFilter {
    QString name; // prefix
    QString initials; // whole initials
    QString category; // dl
    QString itemClass; // xl
};

enum class PriceKind { Sales, Cost };

// What the batch price change window holds when "开始调整" is pressed.
struct BatchPriceChange {
    bool up = true; // "上调"; false: "下调"
    QString percent; // the box of the chosen direction, as typed
    std::optional<PriceKind> kind; // nullopt: no adjustment type chosen
    bool roundToWhole = true; // "取整数值"
};

// The charge items: the setup grid's table, the item query with its export and delete,
// and the batch price change.
class ChargeItems {
public:
    explicit ChargeItems(Tdbhouse &db);

    static TableRowsDef tableDef(); // the setup grid
    static GridDef batchGridDef(); // the grid of the batch price change
    TableRows &table() { return m_table; }

    static QString exportFileName();
    static QString findCaption();
    static QString findPrompt();

    // The values of the category and class filter boxes.
    QStringList categories();
    QStringList classes();

    // The item query, in entry order.
    QList<TableRow> query(const ItemFilter &filter);
    // Title row and one row per item, each 12 cells wide; empty when nothing matches.
    TRowDatas exportRows(const ItemFilter &filter);

    // "单条删除": the questions to ask, then the delete of the item and its stock row
    // in one transaction. A quantity that appeared in between asks again.
    Outcome checkDelete(const TableRow &item);
    Outcome deleteItem(qint64 iid, bool stockQuestionAnswered);

    // "开始调整": refusals and the confirming question, then every price of the rows in
    // one transaction.
    static Outcome checkBatch(const BatchPriceChange &change, int rowCount);
    Outcome applyBatch(const BatchPriceChange &change, const QList<qint64> &iids);
    // price raised (up) or lowered by percent, rounded once, half to even: to a whole
    // amount or to the currency's four decimals. Throws std::out_of_range past what a
    // money column holds.
    static Money adjustedPrice(const Money &price, const Money &percent, bool up, bool roundToWhole);

private:
    static QString stockQuestion(const QString &name);
    static std::optional<Money> percentOf(const BatchPriceChange &change);

    Tdbhouse &m_db;
    TableRows m_table;
};

} // namespace quorvel
