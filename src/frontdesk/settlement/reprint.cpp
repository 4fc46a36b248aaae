/*
 * Finds settled bills for the reprint window and rebuilds their slips. findSettledBills turns the
 * number and date boxes into a prefix-and-range query on ftxhhzb, and settledBillGridRows formats
 * the headers it finds for the grid. reprintListedBill reads a chosen header again, then
 * reprintedSlip fills the slip from that header, its ftxhmxb lines and the company row.
 * renderReprintedSlip picks the card or plain layout by the flag reprintedSlip set.
 */
#include "frontdesk/settlement/reprint.h"

#include <optional>

#include "core/dbvalue.h"
#include "core/money.h"
#include "frontdesk/settlement/paymentmethod.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Empty: no bound. A box holds a day, or a day and a time; anything else is bad.
std::optional<QDateTime> boundOf(const QString &text, bool &bad)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Formats are tried in order; a day alone parses as that day at 00:00, which the query
    // compares with djrq as it stands.
    for (const QString &format : {u"yyyy-MM-dd"_s, u"yyyy-MM-dd HH:mm:ss"_s, u"yyyy-MM-dd HH:mm"_s}) {
        const QDateTime parsed = QDateTime::fromString(t, format);
        if (parsed.isValid())
            return parsed;
    }
    // An unparsable box returns an invalid value rather than nothing, which lets the caller tell
    // which box was bad.
    bad = true;
    return QDateTime();
}

// The bill number as a LIKE prefix: the operator's % and _ are matched as themselves.
QString likePrefix(const QString &number)
{
    QString escaped = number;
    // The escape character is doubled first; doing it later would double the ! just put before %
    // and _. For example, A_1% becomes A!_1!% and then the pattern A!_1!%%.
    escaped.replace(u"!"_s, u"!!"_s).replace(u"%"_s, u"!%"_s).replace(u"_"_s, u"!_"_s);
    return escaped + u"%"_s;
}

QString methodText(int index)
{
    // Both callers pass paymentindex constants, 7 and 10, which the list holds.
    return paymentMethod(index)->text;
}

QString moneyText(const QVariant &v)
{
    return Money::fromVariant(v).toPlainString();
}

} // namespace

Result<Rows> findSettledBills(Tdbhouse &db, const SettledBillQuery &query)
{
    bool bad = false;
    // Both bounds share one flag, so the focus target is worked out from the from bound alone. A
    // bad from box is present and invalid and gets Edit2; otherwise the bad box must be the to
    // box, Edit3.
    const auto from = boundOf(query.from, bad);
    const auto to = boundOf(query.to, bad);
    if (bad)
        return Outcome::refused(reprinttext::badDate(), from && !from->isValid() ? u"Edit2"_s : u"Edit3"_s);

    QString sql = u"select * from ftxhhzb where reallsh like :reallsh escape '!'"_s;
    // The number is a prefix, so a shorter number lists more bills; the escape clause matches
    // likePrefix.
    Params params {{u"reallsh"_s, likePrefix(query.number.trimmed())}};
    if (from) {
        sql += u" and djrq>= :djrq0"_s;
        params.insert(u"djrq0"_s, *from);
    }
    if (to) {
        sql += u" and djrq<= :djrq1"_s;
        params.insert(u"djrq1"_s, *to);
    }
    Rows rows = db.select(sql + u" order by iid"_s, params);
    if (rows.isEmpty())
        return Outcome::refused(reprinttext::noData());
    return {Outcome::done(), std::move(rows)};
}

GridDef settledBillGridDef()
{
    GridDef g;
    const auto text = [](const char *name, const char *caption, int width) {
        return GridColumn {.name = QLatin1String(name), .caption = QString::fromUtf8(caption), .width = width};
    };
    const auto amount = [](const char *name, const char *caption) {
        return GridColumn {
            .name = QLatin1String(name), .caption = QString::fromUtf8(caption), .kind = CellKind::Money, .width = 80};
    };
    g.columns = {text("fjh", "台号", 70), text("djsj", "开始消费时间", 140), text("jzsj", "结帐时间", 140),
        amount("zkhje", "总金额"), amount("Btje", "吧台金额"), amount("cbje", "厨部金额"), amount("qtje", "其它金额"),
        text("rs", "人数", 50), amount("fpje", "发票金额"), text("zdlsh", "结帐单号", 140),
        text("jzfs", "结帐方式", 100), amount("zjje", "赠卷金额"), amount("sgsryhje", "其它优惠金额"),
        text("sgdh", "手工单号", 100)};
    return g;
}

QList<QVariantMap> settledBillGridRows(const Rows &bills)
{
    const GridDef def = settledBillGridDef();
    QList<QVariantMap> out;
    out.reserve(bills.size());
    for (const Row &r : bills) {
        QVariantMap row;
        for (const GridColumn &c : def.columns) {
            const QVariant v = r.value(c.name);
            // Money columns go through Money so amounts print as plain money text; every other
            // value is stored as text under its column name.
            row.insert(c.name, c.kind == CellKind::Money ? moneyText(v) : dbText(v));
        }
        out << row;
    }
    return out;
}

ReprintedSlip reprintedSlip(Tdbhouse &db, const Row &header)
{
    const auto h = [&](const char *column) { return header.value(QLatin1String(column)); };
    const QString reallsh = dbText(h("reallsh"));
    const QString method = dbText(h("jzfs"));

    ReprintedSlip r;
    // Only a jzfs equal to entry 7's text selects the card layout.
    r.card = method == methodText(paymentindex::Card);
    // Lines are ordered by xl before iid, so the slip groups them by class.
    r.lines = db.select(u"select * from ftxhmxb where reallsh= :reallsh order by xl,iid"_s, {{u"reallsh"_s, reallsh}});
    SettlementSlip &s = r.slip;
    if (const auto company = db.selectOne(u"select * from dycsb "_s)) {
        s.qgsmc = dbText(company->value(u"gsmc"_s));
        s.qrbz = dbText(company->value(u"dz"_s));
    }

    // The header lines come from the first line; a bill whose lines are gone prints them empty.
    const auto f = [&](const char *column) {
        return r.lines.isEmpty() ? QVariant() : r.lines.front().value(QLatin1String(column));
    };
    const auto timeText = [](const QVariant &v) { return dbDateText(dbDateTime(v)); };
    s.qrfjh = dbText(f("fjh"));
    s.qrsj = timeText(f("djsj"));
    s.qrzt = dbText(f("jzfs"));
    s.qzdlsh = dbText(f("reallsh"));
    s.qjzr = dbText(f("jzr"));
    s.qsgdh = dbText(f("sgdh"));
    s.qsdje = moneyText(h("zkhje"));

    // One deduction line: the voucher part of a voucher bill, else the bill's own discount.
    const bool voucher = !r.card && method == methodText(paymentindex::CashAndVoucher);
    // For example, a cash-and-voucher bill with zjje 20 prints 其中赠卷金额 20. Any other bill prints
    // its sgsryhje as 优惠金额, and a zero amount leaves the line out.
    const Money deduction = Money::fromVariant(voucher ? h("zjje") : h("sgsryhje"));
    if (!deduction.isZero()) {
        s.QRLabel22 = voucher ? u"其中赠卷金额"_s : u"优惠金额："_s;
        s.qyfje = deduction.toPlainString();
    }

    if (r.card) {
        s.qfwy = dbText(f("fwy"));
        // Without lines, rs is left blank rather than printed as a number.
        s.qrs = r.lines.isEmpty() ? QString() : QString::number(dbInt(f("rs")));
        s.qfykh = dbText(h("khkh"));
        // The bill's own voucher: a card pays many bills, each with its balances.
        if (const auto own
            = db.selectOne(u"select yye,xye from xhpzhhz where xhpzh= :xhpzh"_s, {{u"xhpzh"_s, reallsh}})) {
            s.qyye = moneyText(own->value(u"yye"_s));
            s.qxye = moneyText(own->value(u"xye"_s));
        }
    } else {
        // The plain layout reuses qfwy for the settlement time.
        s.qfwy = timeText(f("jzsj"));
    }
    return r;
}

Result<ReprintedSlip> reprintListedBill(Tdbhouse &db, const Row &listed)
{
    // The header is read again so that a bill reopened since it was listed, whose header
    // reopenBill deletes, is refused as no data.
    const auto header = db.selectOne(
        u"select * from ftxhhzb where reallsh= :reallsh"_s, {{u"reallsh"_s, dbText(listed.value(u"reallsh"_s))}});
    if (!header)
        return Outcome::refused(reprinttext::noData());
    return {Outcome::done(), reprintedSlip(db, *header)};
}

PageModel renderReprintedSlip(const ReprintedSlip &reprint, const QString &strleft, const QDateTime &printTime)
{
    return reprint.card ? renderCardSettlementSlip(reprint.slip, reprint.lines, strleft, printTime)
                        : renderPlainSettlementSlip(reprint.slip, reprint.lines, strleft, printTime);
}

} // namespace quorvel
