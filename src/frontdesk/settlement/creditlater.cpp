/*
 * Pays later a bill that checkout filed under the credit method, with the unit's code in khkh.
 * creditUnitItems fills a picker with "code name" entries, and creditUnitCodeOf turns a chosen
 * entry back into the code. creditBills feeds creditBillGrid with the unit's open bills, and
 * creditHandover reads one bill for the dialog. payCreditLater then rewrites that header in place
 * and returns a SettledBill, which renderCreditLaterSlip prints without reading the database. A
 * bill is open only while reallsh, khkh and jzfs (still the credit method) all match, so a paid
 * bill drops out of every query here.
 */
#include "frontdesk/settlement/creditlater.h"

#include "core/clock.h"
#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"
#include "frontdesk/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Thrown inside payCreditLater's transaction and turned into a refused outcome with its message,
// so nothing gets committed.
struct Refusal {
    QString message;
};

// Empty reads as 0; a refusal for text that is not an amount.
Money amountOrRefuse(const QString &text)
{
    if (const auto m = Money::fromTyped(text))
        return *m;
    throw Refusal {credittext::failed()};
}

// A credit bill settled by checkout and not yet paid later.
const QString kOpenBillSql = u"select * from ftxhhzb where reallsh= :reallsh and khkh= :khkh and jzfs= :jzfs"_s;

// The parameters of kOpenBillSql; jzfs is fixed to the credit method, so a bill already paid under
// another method never matches.
Params openBill(const QString &reallsh, const QString &unitCode)
{
    return {{u"reallsh"_s, reallsh}, {u"khkh"_s, unitCode}, {u"jzfs"_s, creditMethod()}};
}

} // namespace

QStringList creditUnitItems(Tdbhouse &db)
{
    QStringList items;
    // Units come in entry order (iid), and each item is the code, one space, then the name.
    for (const Row &r : db.select(u"select dwbh,dwmc from qddwb order by iid"_s))
        items << dbText(r.value(u"dwbh"_s)) + u' ' + dbText(r.value(u"dwmc"_s));
    return items;
}

QString creditUnitCodeOf(const QString &item)
{
    // Everything before the first space, e.g. "A01 Harbour Co" gives "A01"; an item without a
    // space is taken whole.
    return item.section(u' ', 0, 0).trimmed();
}

Rows creditBills(Tdbhouse &db, const QString &unitCode)
{
    return db.select(u"select h.*,u.dwmc from ftxhhzb h join qddwb u on h.khkh=u.dwbh "
                     "where h.khkh= :khkh and h.jzfs= :jzfs order by h.iid"_s,
        {{u"khkh"_s, unitCode}, {u"jzfs"_s, creditMethod()}});
}

GridDef creditBillGrid()
{
    GridDef g;
    g.columns = {
        {.name = u"fjh"_s, .caption = u"餐台号"_s, .width = 70},
        {.name = u"djsj"_s, .caption = u"就餐时间"_s, .kind = CellKind::DateTime, .width = 140},
        {.name = u"jzsj"_s, .caption = u"挂帐时间"_s, .kind = CellKind::DateTime, .width = 140},
        {.name = u"xsje"_s, .caption = u"消费金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"zkhje"_s, .caption = u"打折后金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"btje"_s, .caption = u"吧台金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"cbje"_s, .caption = u"厨部金额"_s, .kind = CellKind::Money, .width = 80, .hidden = true},
        {.name = u"qtje"_s, .caption = u"其它金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"rs"_s, .caption = u"人数"_s, .kind = CellKind::Number, .width = 50},
        {.name = u"fpje"_s, .caption = u"发票金额"_s, .kind = CellKind::Money, .width = 80},
        {.name = u"reallsh"_s, .caption = u"结帐单号"_s, .width = 120},
        {.name = u"sgdh"_s, .caption = u"手工单号"_s, .width = 90},
    };
    return g;
}

Result<CreditHandover> creditHandover(Tdbhouse &db, const QString &unitCode, const QString &reallsh)
{
    return guarded(credittext::failed(), [&]() -> Result<CreditHandover> {
        // Not found means it was paid meanwhile, or the number and unit don't go together; either
        // way the operator is told it is already paid.
        const auto bill = db.selectOne(kOpenBillSql, openBill(reallsh, unitCode));
        if (!bill)
            return Outcome::refused(credittext::alreadyPaid());
        CreditHandover h;
        h.reallsh = reallsh;
        h.unitCode = unitCode;
        h.boatNumber = dbText(bill->value(u"fjh"_s));
        h.boatName = laterBoatName(db, h.boatNumber, dbText(bill->value(u"fjmc"_s)));
        // The amount due is the header's discounted amount (zkhje), as text with two decimals.
        h.amountDue = Money::fromVariant(bill->value(u"zkhje"_s)).toString(2);
        return {Outcome::done(), h};
    });
}

SettlementSlip creditSlipOf(const SettledBill &bill)
{
    SettlementSlip s = plainSlipOf(bill);
    // The time line shows the first line's dining date instead of the boarding time plainSlipOf
    // put there.
    if (!bill.lines.isEmpty())
        s.qrsj = dbDateText(dbDateTime(bill.lines.front().value(u"djsj"_s)));
    // plainSlipOf leaves the deduction lines out when the text is "0"; a voucher bill in that case
    // still gets label 24, with that "0" as its figure.
    if (bill.method.path == PaymentPath::Voucher && bill.deductionText == u"0") {
        s.QRLabel24 = u"其中赠卷金额:"_s;
        s.qzl = bill.deductionText;
    }
    return s;
}

PageModel renderCreditLaterSlip(const SettledBill &bill, const QString &strleft, const QDateTime &printTime)
{
    return renderPlainSettlementSlip(creditSlipOf(bill), bill.lines, strleft, printTime);
}

Result<SettledBill> payCreditLater(Tdbhouse &db, const Session &, const CreditPayment &input)
{
    const auto chosen = laterMethod(input.methodIndex);
    // The plain card index is refused like an unchosen method.
    if (!chosen || input.methodIndex == laterindex::PlainCard)
        return Outcome::refused(checkouttext::chooseMethod());
    const LaterMethod method = *chosen;
    // An arrears bill marked paid would never reach the arrears list.
    if (input.methodIndex == laterindex::Arrears)
        return Outcome::refused(credittext::methodNotAllowed());
    if (method.path != LaterPath::Standard && method.path != LaterPath::Voucher)
        return Outcome::refused(credittext::methodNotForCredit());

    SettledBill bill;
    bill.method.index = method.index;
    bill.method.text = method.text;
    bill.method.path = method.path == LaterPath::Voucher ? PaymentPath::Voucher : PaymentPath::Common;
    bill.reallsh = input.reallsh;
    try {
        Transaction tx(db);
        // Locked, so that a second PC paying the same bill waits and then finds it paid.
        const auto header = db.selectOne(kOpenBillSql + db.forUpdate(), openBill(input.reallsh, input.unitCode));
        if (!header)
            throw Refusal {credittext::alreadyPaid()};
        const Money due = Money::fromVariant(header->value(u"zkhje"_s));
        const Money typed = amountOrRefuse(input.deduction);
        // The deduction may be 0 up to the whole amount due; empty text counts as 0.
        if (typed < Money() || typed > due)
            throw Refusal {checkouttext::deductionOutOfRange()};
        const Money invoice = input.invoiceWanted ? amountOrRefuse(input.invoiceAmount) : Money();
        // An empty invoice box reads as 0 in amountOrRefuse, so it is refused here explicitly when
        // an invoice is wanted.
        if (input.invoiceWanted && (input.invoiceAmount.trimmed().isEmpty() || invoice.isNegative()))
            throw Refusal {credittext::failed()};

        const Params byBill {{u"reallsh"_s, input.reallsh}};
        stampLaterLines(db, input.reallsh, creditMethod(), method.text);
        bill.lines = db.select(u"select * from ftxhmxb where reallsh= :reallsh order by xl,iid"_s, byBill);

        // The class sums are taken over the lines' xsje, whatever the checkout's path summed
        // before.
        const Money bar = sumOfLines(bill.lines, u"xsje"_s, u"吧台"_s);
        const Money kitchen = sumOfLines(bill.lines, u"xsje"_s, u"厨部"_s);
        const Money other = sumOfLines(bill.lines, u"xsje"_s, u"其它"_s);
        const bool voucher = method.path == LaterPath::Voucher;
        const QDateTime now = Clock::now();
        bill.boatNumber = dbText(header->value(u"fjh"_s));
        bill.boatName = laterBoatName(db, bill.boatNumber, dbText(header->value(u"fjmc"_s)));
        bill.total = due;
        bill.deduction = typed;
        // Empty becomes "0" because the slip decides on this text, not on the amount.
        bill.deductionText = input.deduction.trimmed().isEmpty() ? u"0"_s : input.deduction.trimmed();
        bill.invoice = invoice;

        // In place: the bill keeps its id, number, boarding time and business date.
        Params h = byBill;
        h.insert(u"fjmc"_s, bill.boatName);
        // Only the three classes add up to the new xsje, so a line of any other class is not
        // counted.
        h.insert(u"xsje"_s, QVariant::fromValue(bar + kitchen + other));
        h.insert(u"zkd"_s, 10);
        // With due 200 and 30 typed: a voucher keeps zkhje 200 and books zjje 30, while the other
        // methods write zkhje 170 and sgsryhje 30.
        h.insert(u"zkhje"_s, QVariant::fromValue(voucher ? due : due - typed));
        h.insert(u"btje"_s, QVariant::fromValue(bar));
        h.insert(u"cbje"_s, QVariant::fromValue(kitchen));
        h.insert(u"qtje"_s, QVariant::fromValue(other));
        h.insert(u"zjje"_s, QVariant::fromValue(voucher ? typed : Money()));
        h.insert(u"sgsryhje"_s, QVariant::fromValue(voucher ? Money() : typed));
        h.insert(u"fpje"_s, QVariant::fromValue(invoice));
        h.insert(u"jzfs"_s, method.text);
        h.insert(u"jzsj"_s, now);
        h.insert(u"nyf"_s, now.date().toString(u"yyyyMM"_s));
        h.insert(u"khkh"_s, input.unitCode);
        h.insert(u"sfybz"_s, yesno::yes());
        h.insert(u"credit"_s, creditMethod());
        // jzfs is matched against the credit method and then overwritten, so a second run on the
        // same bill changes no row.
        const int written = db.exec(u"update ftxhhzb set fjmc= :fjmc,xsje= :xsje,zkd= :zkd,zkhje= :zkhje,"
                                    "btje= :btje,cbje= :cbje,qtje= :qtje,lsxje=0,zjje= :zjje,Sgsryhje= :sgsryhje,"
                                    "fpje= :fpje,jzfs= :jzfs,jzsj= :jzsj,nyf= :nyf,khkh= :khkh,sfybz= :sfybz "
                                    "where reallsh= :reallsh and jzfs= :credit"_s,
            h);
        // Any count but 1 means the bill is no longer open under credit, so it is refused and the
        // transaction left uncommitted.
        if (written != 1)
            throw Refusal {credittext::alreadyPaid()};
        // The heading is copied before the commit, so that printing the slip needs no further
        // reads.
        const SlipHeading heading = slipHeading(db);
        bill.companyName = heading.name;
        bill.companyRemark = heading.remark;
        tx.commit();
    } catch (const Refusal &r) {
        return Outcome::refused(r.message);
    } catch (const DbError &e) {
        return Outcome::refused(e.operatorText(credittext::failed()));
    }
    return {Outcome::done(), bill};
}

} // namespace quorvel
