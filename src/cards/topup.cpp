/*
 * Searches and credits stored-value cards, and reads their top-up vouchers back for reprinting and
 * for the daily list. findTopUpCards lists the stored-value cards whose number starts with the
 * typed text, and the window fills its balance box from that list. topUp then rechecks the card
 * under a row lock and writes one czpzb voucher. It also raises the fkb balance and paid-in total,
 * all in one transaction. voucherNumber normalises a typed number before findVoucher reads a
 * stored voucher. dailyVouchers selects the vouchers of one business date.
 */
#include "cards/topup.h"

#include <QSqlRecord>

#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/docnumber.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

// Turns one fkb row into the card the window lists. cvalue and ye go through Money, so the stored
// decimals are kept; kzk stays a plain double.
TopUpCard cardFromRow(const Row &r)
{
    TopUpCard c;
    c.khkh = dbText(r.value(QStringLiteral("khkh")));
    c.khmc = dbText(r.value(QStringLiteral("khmc")));
    c.tell = dbText(r.value(QStringLiteral("tell")));
    c.cvalue = Money::fromVariant(r.value(QStringLiteral("cvalue")));
    c.ye = Money::fromVariant(r.value(QStringLiteral("ye")));
    c.kzk = dbDouble(r.value(QStringLiteral("kzk")));
    return c;
}

} // namespace

Result<QList<TopUpCard>> findTopUpCards(Tdbhouse &db, const QString &typed)
{
    // Matches the card number by prefix, without regard to case, and keeps only rows whose kbz is
    // the yes value. The rows come back in card-number order.
    const Rows rows = db.select(QStringLiteral("select khkh, khmc, tell, cvalue, ye, kzk from fkb where ")
            + db.likeNoCase(QStringLiteral("khkh"), QStringLiteral("khkh"))
            + QStringLiteral(" and kbz = :kbz order by khkh"),
        {{QStringLiteral("khkh"), Tdbhouse::likePrefix(cardNumber(typed))}, {QStringLiteral("kbz"), yesno::yes()}});
    // An empty list is never returned as success: no match is a refusal carrying the
    // no-stored-value-card text.
    if (rows.isEmpty())
        return Outcome::refused(topuptext::noStoredValueCard(), QStringLiteral("Edit6"));
    QList<TopUpCard> cards;
    for (const Row &r : rows)
        cards << cardFromRow(r);
    return {Outcome::done(), cards};
}

Result<TopUpDone> topUp(Tdbhouse &db, const Session &session, const TopUpInput &input)
{
    const QString khkh = cardNumber(input.cardNumber);
    // A number that is empty after cardNumber is refused before any transaction or lock is opened.
    if (khkh.isEmpty())
        return Outcome::refused(topuptext::findFirst(), QStringLiteral("Edit6"));
    return guarded(topuptext::failed(), [&]() -> Result<TopUpDone> {
        // The checks read what the writes depend on inside the one transaction,
        // with the card row locked: a payment or top-up from another PC either
        // lands before it or waits for it.
        Transaction tx(db);
        // The card row may be missing here. That case is only refused further down, after the
        // amounts have been parsed.
        const auto card = db.selectOne(
            QStringLiteral("select khkh, khmc, tell, ye, kbz from fkb where khkh = :khkh") + db.forUpdate(),
            {{QStringLiteral("khkh"), khkh}});
        // Read under the lock: a loss report committing meanwhile is seen, not overtaken.
        if (isCardLost(db, khkh))
            return Outcome::refused(topuptext::cardLost());
        // The credited amount is required, but an empty cash box counts as zero. A value that
        // Money::typedNonNegative does not accept is refused with the general failure text.
        if (input.credited.trimmed().isEmpty())
            return Outcome::refused(topuptext::amountMissing(), QStringLiteral("Edit5"));
        const auto credited = Money::typedNonNegative(input.credited);
        if (!credited)
            return Outcome::refused(topuptext::failed(), QStringLiteral("Edit5"));
        const auto cash = input.cash.trimmed().isEmpty() ? Money() : Money::typedNonNegative(input.cash);
        if (!cash)
            return Outcome::refused(topuptext::failed(), QStringLiteral("Edit7"));

        if (!card)
            return Outcome::refused(topuptext::noSuchCard());
        if (dbText(card->value(QStringLiteral("kbz"))) != yesno::yes())
            return Outcome::refused(topuptext::noStoredValueCard(), QStringLiteral("Edit6"));
        // The balance the window shows is the program's own figure, not typed: all four decimals.
        bool shownOk = false;
        const Money shown = Money::parse(input.shownBalance, &shownOk);
        if (!shownOk || shown.isNegative())
            return Outcome::refused(topuptext::findFirst(), QStringLiteral("Edit6"));
        const Money before = Money::fromVariant(card->value(QStringLiteral("ye")));
        // Only a shown balance well above the stored one counts as stale. For example, shown
        // 120.0000 against a stored 60.0000 is a gap of 60 and is refused, and shown 100.0000 is a
        // gap of 40 and passes. A shown balance below the stored one always passes.
        if (shown - before >= Money::fromString(u"50"))
            return Outcome::refused(topuptext::staleDisplay());

        TopUpDone done;
        done.khkh = khkh;
        done.khmc = dbText(card->value(QStringLiteral("khmc")));
        done.before = before;
        // The new balance adds the credited amount, not the cash. Cash only raises the paid-in
        // total cvalue and the voucher's xsje.
        done.after = before + *credited;
        done.cash = *cash;
        done.credited = *credited;
        done.czrq = Clock::now();
        // The voucher number is taken inside the transaction, after all refusals, so a refused
        // top-up reserves no number.
        done.czpzh = reserveNumber(db, DocKind::TopUp, session);
        // The voucher keeps the card's tell in sfzh. Its czrq is the clock time, and dczrq is the
        // session's business date, which is the column dailyVouchers filters on.
        db.exec(
            QStringLiteral("insert into czpzb(czpzh, khkh, khmc, sfzh, yye, xye, czrq, czje, jsr, dczrq, xsje, fd) "
                           "values(:czpzh, :khkh, :khmc, :sfzh, :yye, :xye, :czrq, :czje, :jsr, :dczrq, :xsje, :fd)"),
            {{QStringLiteral("czpzh"), done.czpzh}, {QStringLiteral("khkh"), khkh}, {QStringLiteral("khmc"), done.khmc},
                {QStringLiteral("sfzh"), dbText(card->value(QStringLiteral("tell")))},
                {QStringLiteral("yye"), done.before.toVariant()}, {QStringLiteral("xye"), done.after.toVariant()},
                {QStringLiteral("czrq"), dbDateText(done.czrq)}, {QStringLiteral("czje"), credited->toVariant()},
                {QStringLiteral("jsr"), session.CurrentOperatorName},
                {QStringLiteral("dczrq"), dbDateText(session.BusinessDate.date())},
                {QStringLiteral("xsje"), cash->toVariant()}, {QStringLiteral("fd"), input.branch}});
        // Relative to the stored values, so nothing written elsewhere is lost;
        // the card moves to this PC's branch.
        const int updated = db.exec(
            QStringLiteral("update fkb set ye = round(ye + :credited, 4), cvalue = round(cvalue + :cash, 4), fd = :fd "
                           "where khkh = :khkh"),
            {{QStringLiteral("credited"), credited->toVariant()}, {QStringLiteral("cash"), cash->toVariant()},
                {QStringLiteral("fd"), input.branch}, {QStringLiteral("khkh"), khkh}});
        // No row updated means the card vanished after the locked read. Returning here skips
        // tx.commit().
        if (updated != 1)
            return Outcome::refused(topuptext::failed());
        tx.commit();
        return {Outcome::done(), done};
    });
}

QString topUpSummary(const TopUpDone &done)
{
    // Each figure sits on its own line, with a blank line between two figures.
    const QString gap = QStringLiteral("\n\r\n\r");
    return QStringLiteral("卡原余额为:") + done.before.toPlainString() + gap + QStringLiteral("本次充值:")
        + done.cash.toPlainString() + gap + QStringLiteral("本次可消费金额:") + done.credited.toPlainString() + gap
        + QStringLiteral("现余额:") + done.after.toPlainString() + gap + QStringLiteral("     充值成功!");
}

QString voucherNumber(const QString &typed)
{
    const QString number = typed.trimmed().toUpper();
    // Only the upper-cased text is checked for the prefix. " cz12 " and "12" both become "CZ12",
    // and an empty answer becomes "CZ".
    return number.startsWith(QStringLiteral("CZ")) ? number : QStringLiteral("CZ") + number;
}

std::optional<StoredVoucher> findVoucher(Tdbhouse &db, const QString &typed)
{
    const auto r = db.selectOne(
        QStringLiteral("select czpzh, khkh, khmc, yye, xye, czje, xsje, czrq, jsr from czpzb where czpzh = :czpzh"),
        {{QStringLiteral("czpzh"), voucherNumber(typed)}});
    if (!r)
        return std::nullopt;
    StoredVoucher v;
    v.czpzh = dbText(r->value(QStringLiteral("czpzh")));
    v.khkh = dbText(r->value(QStringLiteral("khkh")));
    v.khmc = dbText(r->value(QStringLiteral("khmc")));
    v.yye = Money::fromVariant(r->value(QStringLiteral("yye")));
    v.xye = Money::fromVariant(r->value(QStringLiteral("xye")));
    v.czje = Money::fromVariant(r->value(QStringLiteral("czje")));
    v.xsje = Money::fromVariant(r->value(QStringLiteral("xsje")));
    v.czrq = dbDateTime(r->value(QStringLiteral("czrq")));
    v.jsr = dbText(r->value(QStringLiteral("jsr")));
    return v;
}

Rows dailyVouchers(Tdbhouse &db, const QDate &businessDate)
{
    // Rows are taken from the start of the business date up to, but not including, the start of
    // the next day. A dczrq that carries a time part on that day still matches.
    return db.select(QStringLiteral("select czpzh, khmc, yye, czje, xye, khkh, jsr, xsje, fd from czpzb "
                                    "where dczrq >= :day and dczrq < :next order by czpzh"),
        {{QStringLiteral("day"), dbDateText(businessDate)},
            {QStringLiteral("next"), dbDateText(businessDate.addDays(1))}});
}

} // namespace quorvel
