#pragma once

#include <QString>
#include <QStringList>

#include "core/docnumber.h"
#include "core/griddef.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"

namespace quorvel {

struct Session;

// Stock receipts (入库) and issues (出库): lines typed into a working table,
// each operator's own, archived and applied to the stock on hand at save.
enum class StockDoc { Receipt, Issue };

// Where a kind of document lives and how its boxes are called.
struct StockDocDef {
    StockDoc doc;
    DocKind numbers;
    QString working; // cprkb / cpckb
    QString archive; // cprkbbak / cpckbbak
    QString quantity; // rksl / cksl
    QString price; // jhdj / ckdj
    QString amount; // rkje / ckje
    QString date; // rkrq / ckrq
    int sign; // +1 raises the stock, -1 lowers it
    QString quantityBox; // "入库数量"
    QString priceBox; // "购进单价"
    QString dateBox; // "入库日期"
    QString zeroQuantity; // the line validator's refusal
};
const StockDocDef &stockDocDef(StockDoc doc);

// The working rows' owner: the operator code of the session that typed them.
inline const QString StockLineOwner = QStringLiteral("czydm");

// One line as the window's boxes hold it when "添加" is pressed.
struct StockLineEntry {
    QString xmmc; // from the item list's current row
    QString pyjsm;
    QString cplb;
    QString dw;
    QString quantity; // as typed
    QString price;
    QString operatorName;
    QString date; // yyyy-mm-dd; empty: today
};

// The class box: "所有类别", then the classes of stock-kept items.
QStringList stockClasses(Tdbhouse &db);
// Removes the stock rows whose item has gone; a failure is not reported.
void removeOrphanStock(Tdbhouse &db);
// Stock rows whose initials or name begin with text (empty: all), of one
// class unless it is "所有类别", by item name.
Rows findStock(Tdbhouse &db, const QString &text, const QString &itemClass);
GridDef stockListGrid();

// The number the next save would reserve; reads only.
QString previewNumber(Tdbhouse &db, const Session &session, StockDoc doc);
// The session's working lines in entry order.
Rows documentLines(Tdbhouse &db, const Session &session, StockDoc doc);
GridDef documentLinesGrid(StockDoc doc);

// Checks and posts one line; focus names the box a refusal points at
// ("Edit2" quantity, "Edit3" price, "Edit6" date).
Outcome addLine(Tdbhouse &db, const Session &session, StockDoc doc, const StockLineEntry &entry);
Outcome deleteLine(Tdbhouse &db, const Session &session, StockDoc doc, qint64 iid);
// Archives the session's working lines under a newly reserved number and
// moves the stock by exactly those lines, all or nothing. Silent when there
// is no line; the value is the number the document was saved under.
Result<QString> saveDocument(Tdbhouse &db, const Session &session, StockDoc doc);

} // namespace quorvel
