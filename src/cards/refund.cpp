/*
 * Refunds a member card in one transaction. It locks and reads the card row, then checks the
 * type's password need, the loss flag and the password. It then deletes the card and the rows tied
 * to it and logs the refund in tkb. The whole body runs under guarded with refundtext::failed().
 * Each refusal returns before commit, naming the password box where the password is at fault.
 */
#include "cards/refund.h"

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {
const QString kPasswordBox = QStringLiteral("Edit1");

Params byCard(const QString &khkh)
{
    return {{QStringLiteral("khkh"), khkh}};
}
} // namespace

Result<RefundDone> refundCard(Tdbhouse &db, const Session &session, const CardCipher &cipher, const RefundInput &input)
{
    const QString khkh = cardNumber(input.cardNumber);
    // Trimming makes a password of spaces count as empty.
    const QString password = input.password.trimmed();
    return guarded(refundtext::failed(), [&]() -> Result<RefundDone> {
        Transaction tx(db);
        const auto card = db.selectOne(
            QStringLiteral("select khmc, ye, mm, klx from fkb where khkh = :khkh") + db.forUpdate(), byCard(khkh));
        if (!card)
            return Outcome::refused(refundtext::noCard());
        const PasswordNeed need = passwordNeed(db, dbText(card->value(QStringLiteral("klx"))));
        if (need == PasswordNeed::Unknown)
            return Outcome::refused(cardtext::typeMissing());
        // The empty-password check comes before the loss check, but the password match comes after
        // it, so a lost card reports lost even with a wrong password.
        if (need == PasswordNeed::Needed && password.isEmpty())
            return Outcome::refused(refundtext::passwordEmpty(), kPasswordBox);
        if (isCardLost(db, khkh))
            return Outcome::refused(refundtext::lost());
        // Every card whose type asks for a password gives it, stored-value or not.
        if (need == PasswordNeed::Needed && cipher.lock(password) != dbText(card->value(QStringLiteral("mm"))))
            return Outcome::refused(refundtext::wrongPassword(), kPasswordBox);

        // The balance is captured before the row is deleted; it is the amount logged and shown.
        RefundDone done {
            khkh, dbText(card->value(QStringLiteral("khmc"))), Money::fromVariant(card->value(QStringLiteral("ye")))};
        // A delete that changes no row refuses the refund.
        if (db.exec(QStringLiteral("delete from fkb where khkh = :khkh"), byCard(khkh)) != 1)
            return Outcome::refused(refundtext::noCard());
        // A card with no gsb row deletes nothing here, and that is not a failure.
        db.exec(QStringLiteral("delete from gsb where khkh = :khkh"), byCard(khkh));
        // The issue voucher its record names: under the number the card was issued with, which
        // another card may hold now.
        db.exec(QStringLiteral("delete from czpzb where fkbz = :fkbz and czpzh in "
                               "(select czpzh from bkpzh where khkh = :khkh)"),
            {{QStringLiteral("khkh"), khkh}, {QStringLiteral("fkbz"), yesno::yes()}});
        // Runs after the czpzb delete, because that delete's subquery reads these bkpzh rows.
        db.exec(QStringLiteral("delete from bkpzh where khkh = :khkh"), byCard(khkh));
        // tkje is the balance read under the lock, and tkrq is today's date.
        db.exec(QStringLiteral("insert into tkb(khkh, khmc, tkje, tkrq, czy) values(:khkh, :khmc, :tkje, :tkrq, :czy)"),
            {{QStringLiteral("khkh"), khkh}, {QStringLiteral("khmc"), done.khmc},
                {QStringLiteral("tkje"), done.amount.toVariant()}, {QStringLiteral("tkrq"), dbDateText(Clock::today())},
                {QStringLiteral("czy"), session.CurrentOperatorName}});
        tx.commit();
        return {Outcome::done(refundtext::done(done.amount)), done};
    });
}

} // namespace quorvel
