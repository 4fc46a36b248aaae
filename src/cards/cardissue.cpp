/*
 * Checks and performs the issue of a member card, finds a card to show, saves edits to it and
 * rebuilds its issue voucher. Issue and save each take two steps. checkIssue and checkSave
 * validate a copy of the form against the database and return a plan holding the normalised form.
 * issueCard and saveCard then take that plan plus any passwords and write everything in one
 * transaction inside guarded. A refusal carries its text and the name of the box to focus, while
 * Outcome::silent stops without a message when a needed password was not given.
 */
#include "cards/cardissue.h"

#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/docnumber.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/tablerows.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

// Limits on the card number as cardNumber returns it, and on the plain password before it is
// enciphered.
constexpr int MaxCardNumber = 20;
constexpr int MaxPassword = 7;

// Boxes a refusal points at.
namespace box {
const QString type = QStringLiteral("ComboBox1");
const QString number = QStringLiteral("Edit1");
const QString name = QStringLiteral("Edit2");
const QString cash = QStringLiteral("Edit7");
const QString spendable = QStringLiteral("Edit8");
const QString phone = QStringLiteral("Edit5");
const QString birthday = QStringLiteral("Edit10");
const QString remark = QStringLiteral("Edit11");
} // namespace box

QString zeroIfEmpty(const QString &text)
{
    // Blank or whitespace-only text becomes "0"; any other text is returned untrimmed, so " 5 "
    // stays " 5 ".
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

bool cardExists(Tdbhouse &db, const QString &number)
{
    // Only a pre-check for a clear message; between two PCs, the conflict clause of the insert in
    // issueCard decides.
    return db.selectOne(QStringLiteral("select khkh from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), number}})
        .has_value();
}

// The checks the issue and the save share once the card number and type are in
// place: both amounts are numbers, the texts fit their columns, the birthday has
// its form. Empty when the boxes pass; otherwise the refusal.
Outcome checkBoxes(CardForm &f)
{
    // Both amounts are tested before any text, so a bad amount is reported ahead of a name that is
    // too long.
    if (!Money::typedNonNegative(f.cash))
        return Outcome::refused(issuetext::badAmount(), box::cash);
    if (!Money::typedNonNegative(f.spendable))
        return Outcome::refused(issuetext::badAmount(), box::spendable);
    // Each text box is checked against the width of its fkb column in this order, and the first
    // refusal stops the check; fitText returns empty text when the value fits.
    const struct {
        QString *value;
        const char *column;
        const char *field;
        const QString &focus;
    } texts[] = {
        {&f.khmc, "khmc", "客户名称", box::name},
        {&f.tell, "tell", "电话", box::phone},
        {&f.bzsm, "bzsm", "备注", box::remark},
    };
    for (const auto &t : texts) {
        const QString refusal
            = fitText(*t.value, QStringLiteral("fkb"), QString::fromLatin1(t.column), QString::fromUtf8(t.field));
        if (!refusal.isEmpty())
            return Outcome::refused(refusal, t.focus);
    }
    if (const QString refusal = birthdayRefusal(f.csrq); !refusal.isEmpty())
        return Outcome::refused(refusal, box::birthday);
    return Outcome::done();
}

// The refusal of a type whose row is missing, as every password check gives it.
Outcome typeMissing()
{
    return Outcome::refused(cardtext::typeMissing(), box::type);
}

// The values an issue or a save writes from the checked boxes.
struct Written {
    QString number; // trimmed
    QString name; // trimmed
    Money cash;
    Money spendable;
    QDateTime bkrq; // the issue-date box

    // Built only from forms that passed checkBoxes, so the value_or fallbacks do not apply there.
    // An invalid issue-date box falls back to the current time.
    explicit Written(const CardForm &f)
        : number(cardNumber(f.khkh))
        , name(f.khmc.trimmed())
        , cash(Money::typedNonNegative(f.cash).value_or(Money()))
        , spendable(Money::typedNonNegative(f.spendable).value_or(Money()))
        , bkrq(f.bkrq.isValid() ? f.bkrq : Clock::now())
    {
    }
};

} // namespace

QStringList cardTypeNames(Tdbhouse &db)
{
    return firstColumnTexts(db, QStringLiteral("select klx from fyklxb order by iid"));
}

bool isStoredValueType(Tdbhouse &db, const QString &klx)
{
    // False both for a type with no row and for a type that is not stored-value.
    const auto type = findCardType(db, klx);
    return type && type->sfczk;
}

QString birthdayRefusal(const QString &csrq)
{
    return isBirthdayText(csrq) ? QString() : cardtext::badBirthday();
}

// Works on a copy of the form. Every refusal returns the plan with the edits made so far, so the
// caller gets values such as cash reset to "0" together with the refusal.
Result<IssuePlan> checkIssue(Tdbhouse &db, const CardForm &form)
{
    IssuePlan plan;
    plan.form = form;
    CardForm &f = plan.form;
    // An empty type counts as not stored-value, so that branch is the one that asks for a type.
    plan.storedValue = !f.klx.isEmpty() && isStoredValueType(db, f.klx);
    const auto refuse = [&](const QString &text, const QString &focus) {
        return Result<IssuePlan>(Outcome::refused(text, focus), plan);
    };
    const auto refuseWith = [&](Outcome o) { return Result<IssuePlan>(std::move(o), plan); };

    const QString number = cardNumber(f.khkh);
    // The length check comes before the empty check, for both kinds of card.
    if (number.size() > MaxCardNumber)
        return refuse(issuetext::numberTooLong(), box::number);
    if (plan.storedValue) {
        // A blank spendable amount copies cash. Example: cash "100" and spendable "" give
        // spendable "100".
        if (f.spendable.trimmed().isEmpty())
            f.spendable = f.cash;
        if (number.isEmpty())
            return refuse(issuetext::numberEmpty(), box::number);
        if (f.cash.trimmed().isEmpty()) {
            f.cash = QStringLiteral("0");
            return refuse(issuetext::cashEmpty(), box::cash);
        }
    } else {
        // Cards that are not stored-value carry no money: both amounts become "0" whatever was
        // typed.
        f.cash = f.spendable = QStringLiteral("0");
        if (number.isEmpty())
            return refuse(issuetext::numberEmpty(), box::number);
        if (f.klx.isEmpty())
            return refuse(issuetext::chooseType(), box::type);
    }
    if (cardExists(db, number))
        return refuse(issuetext::duplicate(), box::number);
    f.khkh = number;
    // A blank name defaults to the card number.
    if (f.khmc.trimmed().isEmpty())
        f.khmc = number;
    if (Outcome o = checkBoxes(f); !o.ok())
        return refuseWith(std::move(o));
    // checkBoxes has already accepted spendable, so the optional holds a value here. A
    // stored-value card with spendable 0 is refused.
    if (plan.storedValue && Money::typedNonNegative(f.spendable)->isZero())
        return refuse(issuetext::spendableZero(), box::spendable);

    // Unknown means the type's row is missing; Needed makes issueCard require a typed password.
    switch (passwordNeed(db, f.klx)) {
    case PasswordNeed::Unknown:
        return refuseWith(typeMissing());
    case PasswordNeed::Needed:
        plan.needsPassword = true;
        break;
    case PasswordNeed::NotNeeded:
        break;
    }
    return Result<IssuePlan>(Outcome::done(), plan);
}

Result<IssuedCard> issueCard(
    Tdbhouse &db, const Session &session, const TGlobal &settings, const IssuePlan &plan, const QString &password)
{
    // A needed password that was not given stops the issue without a message.
    if (plan.needsPassword && password.isEmpty())
        return Outcome::silent();
    // Without a need, the default card password is stored. The limit of 7 applies to the plain
    // text.
    const QString plain = plan.needsPassword ? password : defaultCardPassword();
    if (plain.size() > MaxPassword)
        return Outcome::refused(issuetext::passwordTooLong());
    const QString enciphered = cardCipher(settings).lock(plain);

    const CardForm &f = plan.form;
    const Written w(f);
    // The business day comes from the session, while bkrq comes from the issue-date box.
    const QDate businessDay = session.BusinessDate.date();
    // The hidden identity and address boxes may still hold the card "单个会员查询" showed:
    // a new card starts without either.
    const QString noText = QStringLiteral("");

    const QString failed = plan.storedValue ? issuetext::issueFailedStoredValue() : issuetext::issueFailed();
    // Every early return inside leaves tx uncommitted.
    return guarded(failed, [&]() -> Result<IssuedCard> {
        Transaction tx(db);
        // The unique keys decide between two PCs issuing one number at the same moment.
        const int cards = db.exec(
            QStringLiteral(
                "insert into fkb(khkh,khmc,sfzh,addr,tell,bkrq,cvalue,mm,ye,dbkrq,jsr,csrq,kzk,fd,kbz,bzsm,klx) "
                "values(:khkh,:khmc,:sfzh,:addr,:tell,:bkrq,:cvalue,:mm,:ye,:dbkrq,:jsr,:csrq,0,:fd,:kbz,"
                ":bzsm,:klx) on conflict (khkh) do nothing"),
            {{QStringLiteral("khkh"), w.number}, {QStringLiteral("khmc"), w.name}, {QStringLiteral("sfzh"), noText},
                {QStringLiteral("addr"), noText}, {QStringLiteral("tell"), f.tell.trimmed()},
                {QStringLiteral("bkrq"), w.bkrq}, {QStringLiteral("cvalue"), w.cash.toVariant()},
                {QStringLiteral("mm"), enciphered}, {QStringLiteral("ye"), w.spendable.toVariant()},
                {QStringLiteral("dbkrq"), businessDay}, {QStringLiteral("jsr"), session.CurrentOperatorName},
                {QStringLiteral("csrq"), f.csrq}, {QStringLiteral("fd"), settings.strfd},
                {QStringLiteral("kbz"), yesno::of(plan.storedValue)}, {QStringLiteral("bzsm"), f.bzsm},
                {QStringLiteral("klx"), f.klx}});
        // Zero rows means another PC took the number after checkIssue; it is refused as a
        // duplicate rather than raised as an error.
        if (cards != 1)
            return Outcome::refused(issuetext::duplicate(), box::number);
        // The card's name goes into gsb's sfzh column; saveCard later updates that column the same
        // way.
        const int flags = db.exec(QStringLiteral("insert into gsb(khkh,sfzh,gsflag) values(:khkh,:sfzh,:gsflag) "
                                                 "on conflict (khkh) do nothing"),
            {{QStringLiteral("khkh"), w.number}, {QStringLiteral("sfzh"), w.name},
                {QStringLiteral("gsflag"), lossflag::notLost()}});
        if (flags != 1)
            return Outcome::refused(issuetext::duplicate(), box::number);
        Result<IssuedCard> r;
        // A voucher number is reserved only for stored-value cards, and only inside this
        // transaction.
        if (plan.storedValue)
            r.value.voucherNumber = reserveNumber(db, DocKind::TopUp, session);
        // The record names the voucher: the voucher keeps this number when the card is replaced,
        // and the number may be issued again.
        db.exec(QStringLiteral("insert into bkpzh(khkh,bkrq,khmc,jbr,cvalue,ye,czpzh) "
                               "values(:khkh,:bkrq,:khmc,:jbr,:cvalue,:ye,:czpzh)"),
            {{QStringLiteral("khkh"), w.number}, {QStringLiteral("bkrq"), w.bkrq}, {QStringLiteral("khmc"), w.name},
                {QStringLiteral("jbr"), session.CurrentOperatorName}, {QStringLiteral("cvalue"), w.cash.toVariant()},
                {QStringLiteral("ye"), w.spendable.toVariant()},
                {QStringLiteral("czpzh"), plan.storedValue ? QVariant(r.value.voucherNumber) : QVariant()}});
        // The top-up record puts spendable into yye, xye and czje, and cash into xsje. Example:
        // cash 100 and spendable 120 give czje 120 and xsje 100.
        if (plan.storedValue) {
            db.exec(
                QStringLiteral("insert into czpzb(czpzh,khkh,khmc,sfzh,yye,xye,czrq,czje,jsr,dczrq,xsje,fkbz,fd) "
                               "values(:czpzh,:khkh,:khmc,:sfzh,:yye,:xye,:czrq,:czje,:jsr,:dczrq,:xsje,:fkbz,:fd)"),
                {{QStringLiteral("czpzh"), r.value.voucherNumber}, {QStringLiteral("khkh"), w.number},
                    {QStringLiteral("khmc"), w.name}, {QStringLiteral("sfzh"), noText},
                    {QStringLiteral("yye"), w.spendable.toVariant()}, {QStringLiteral("xye"), w.spendable.toVariant()},
                    {QStringLiteral("czrq"), Clock::now()}, {QStringLiteral("czje"), w.spendable.toVariant()},
                    {QStringLiteral("jsr"), session.CurrentOperatorName}, {QStringLiteral("dczrq"), businessDay},
                    {QStringLiteral("xsje"), w.cash.toVariant()}, {QStringLiteral("fkbz"), yesno::yes()},
                    {QStringLiteral("fd"), settings.strfd}});
        }
        tx.commit();

        // Built after the commit; the voucher prints today's date, not bkrq.
        r.texts = {plan.storedValue ? issuetext::issuedStoredValue(f.spendable.trimmed()) : issuetext::issued()};
        r.value.voucher = makeIssueVoucher(w.number, w.name, Clock::today().toString(QStringLiteral("yyyy-MM-dd")),
            session.CurrentOperatorName, w.cash, w.spendable);
        return r;
    });
}

Result<ShownCard> findCard(Tdbhouse &db, const QString &typedNumber, const QString &klx)
{
    // The number is checked before the type.
    const QString number = cardNumber(typedNumber);
    if (number.isEmpty())
        return Outcome::refused(issuetext::findNumberEmpty(), box::number);
    if (klx.isEmpty())
        return Outcome::refused(issuetext::typeEmpty(), box::type);
    const auto row
        = db.selectOne(QStringLiteral("select khkh,khmc,sfzh,addr,tell,cvalue,ye,csrq from fkb where khkh= :khkh and "
                                      "kbz= :kbz"),
            {{QStringLiteral("khkh"), number}, {QStringLiteral("kbz"), yesno::of(isStoredValueType(db, klx))}});
    if (!row)
        return Outcome::refused(issuetext::notFound(), box::name);
    const auto v = [&](const char *column) { return row->value(QLatin1String(column)); };
    ShownCard c;
    c.khkh = dbText(v("khkh"));
    c.khmc = dbText(v("khmc"));
    c.sfzh = dbText(v("sfzh"));
    c.addr = dbText(v("addr"));
    c.tell = dbText(v("tell"));
    c.cvalue = Money::fromVariant(v("cvalue"));
    c.ye = Money::fromVariant(v("ye"));
    c.csrq = dbText(v("csrq"));
    return Result<ShownCard>(Outcome::done(), c);
}

Result<SavePlan> checkSave(Tdbhouse &db, const std::optional<ShownCard> &loaded, const CardForm &form)
{
    SavePlan plan;
    plan.form = form;
    CardForm &f = plan.form;
    const auto refuseWith = [&](Outcome o) { return Result<SavePlan>(std::move(o), plan); };

    const QString number = cardNumber(f.khkh);
    // A lost card is refused before any other check, but only when a number was typed.
    if (!number.isEmpty() && isCardLost(db, number))
        return refuseWith(Outcome::refused(issuetext::lost()));
    if (number.isEmpty())
        return refuseWith(Outcome::refused(issuetext::numberEmpty(), box::number));
    if (f.klx.isEmpty())
        return refuseWith(Outcome::refused(issuetext::typeEmpty(), box::type));
    // Only the card on show: its hidden boxes hold its own data, so nothing of another card is blanked.
    if (!loaded || loaded->khkh != number)
        return refuseWith(Outcome::refused(issuetext::notLoaded(), box::number));
    f.khkh = number;
    // Blank amounts become "0" before checkBoxes, so a blank box is not refused as a bad amount.
    f.cash = zeroIfEmpty(f.cash);
    f.spendable = zeroIfEmpty(f.spendable);
    if (Outcome o = checkBoxes(f); !o.ok())
        return refuseWith(std::move(o));

    const auto chosen = findCardType(db, f.klx);
    if (!chosen)
        return refuseWith(typeMissing());
    const auto stored
        = db.selectOne(QStringLiteral("select klx from fkb where khkh= :khkh"), {{QStringLiteral("khkh"), number}});
    if (!stored)
        return refuseWith(Outcome::refused(issuetext::notFound(), box::number));
    const PasswordNeed storedNeed = passwordNeed(db, dbText(stored->value(0)));
    if (storedNeed == PasswordNeed::Unknown)
        return refuseWith(typeMissing());
    plan.storedValue = chosen->sfczk;
    // The stored type decides whether the old password is asked: switching the
    // type in the window must not open a protected card.
    plan.askPasswords = chosen->sfymm || storedNeed == PasswordNeed::Needed;
    return Result<SavePlan>(Outcome::done(), plan);
}

Result<IssueVoucher> saveCard(Tdbhouse &db, const Session &session, const TGlobal &settings, const SavePlan &plan,
    const std::optional<CardPasswords> &passwords)
{
    // Any missing password stops the save without a message.
    if (plan.askPasswords && (!passwords || passwords->oldPassword.isEmpty() || passwords->newPassword.isEmpty()))
        return Outcome::silent();
    const CardPasswords given
        = plan.askPasswords ? *passwords : CardPasswords {defaultCardPassword(), defaultCardPassword()};
    if (given.oldPassword.size() > MaxPassword || given.newPassword.size() > MaxPassword)
        return Outcome::refused(issuetext::passwordTooLong());
    const CardCipher cipher = cardCipher(settings);

    const CardForm &f = plan.form;
    const Written w(f);

    return guarded(issuetext::saveFailed(), [&]() -> Result<IssueVoucher> {
        Transaction tx(db);
        const auto card
            = db.selectOne(QStringLiteral("select klx, mm, sfzh, bkrq from fkb where khkh= :khkh") + db.forUpdate(),
                {{QStringLiteral("khkh"), w.number}});
        if (!card)
            return Outcome::refused(issuetext::notFound(), box::number);
        if (isCardLost(db, w.number))
            return Outcome::refused(issuetext::lost());
        // Decided again under the lock: another PC may have changed the card or the types since the check.
        const auto chosen = findCardType(db, f.klx);
        const PasswordNeed storedNeed = passwordNeed(db, dbText(card->value(0)));
        if (!chosen || storedNeed == PasswordNeed::Unknown)
            return typeMissing();
        if (chosen->sfymm || storedNeed == PasswordNeed::Needed) {
            // If a password became needed after checkSave ran without asking, the save is refused
            // as a wrong old password. Otherwise the enciphered old password is compared with the
            // stored mm.
            if (!plan.askPasswords || cipher.lock(given.oldPassword) != dbText(card->value(1)))
                return Outcome::refused(issuetext::wrongOldPassword());
        }
        // The issue date is the card's history: an edit keeps it.
        db.exec(QStringLiteral("update fkb set khmc= :khmc,tell= :tell,mm= :mm,csrq= :csrq,kzk=0,"
                               "bzsm= :bzsm,kbz= :kbz,klx= :klx where khkh= :khkh"),
            {{QStringLiteral("khmc"), w.name}, {QStringLiteral("tell"), f.tell.trimmed()},
                {QStringLiteral("mm"), cipher.lock(given.newPassword)}, {QStringLiteral("csrq"), f.csrq},
                {QStringLiteral("bzsm"), f.bzsm}, {QStringLiteral("kbz"), yesno::of(chosen->sfczk)},
                {QStringLiteral("klx"), f.klx}, {QStringLiteral("khkh"), w.number}});
        // The loss flag is reset to not lost, and the name is copied into sfzh as in issueCard.
        db.exec(QStringLiteral("update gsb set sfzh= :sfzh,gsflag= :gsflag where khkh= :khkh"),
            {{QStringLiteral("sfzh"), w.name}, {QStringLiteral("gsflag"), lossflag::notLost()},
                {QStringLiteral("khkh"), w.number}});
        db.exec(QStringLiteral("update bkpzh set khmc= :khmc,jbr= :jbr,cvalue= :cvalue,ye= :ye where khkh= :khkh"),
            {{QStringLiteral("khmc"), w.name}, {QStringLiteral("jbr"), session.CurrentOperatorName},
                {QStringLiteral("cvalue"), w.cash.toVariant()}, {QStringLiteral("ye"), w.spendable.toVariant()},
                {QStringLiteral("khkh"), w.number}});
        // Only top-up records flagged as made at issue and linked to this card through bkpzh are
        // renamed. Their sfzh takes the value stored on the card row.
        db.exec(QStringLiteral("update czpzb set khmc= :khmc,sfzh= :sfzh where fkbz= :fkbz and czpzh in "
                               "(select czpzh from bkpzh where khkh= :khkh)"),
            {{QStringLiteral("khmc"), w.name}, {QStringLiteral("sfzh"), dbText(card->value(2))},
                {QStringLiteral("khkh"), w.number}, {QStringLiteral("fkbz"), yesno::yes()}});
        tx.commit();
        return Result<IssueVoucher>(Outcome::done(issuetext::saved()),
            makeIssueVoucher(
                w.number, w.name, dbText(card->value(3)), session.CurrentOperatorName, w.cash, w.spendable));
    });
}

std::optional<IssueVoucher> reprintVoucher(Tdbhouse &db, const Session &session, const QString &typedNumber)
{
    const QString number = cardNumber(typedNumber);
    // An empty number or a missing card gives no voucher and no message. The voucher names the
    // current operator, not the one who issued the card.
    if (number.isEmpty())
        return std::nullopt;
    const auto row = db.selectOne(QStringLiteral("select khkh,khmc,bkrq,cvalue,ye from fkb where khkh= :khkh"),
        {{QStringLiteral("khkh"), number}});
    if (!row)
        return std::nullopt;
    return makeIssueVoucher(dbText(row->value(0)), dbText(row->value(1)), dbText(row->value(2)),
        session.CurrentOperatorName, Money::fromVariant(row->value(3)), Money::fromVariant(row->value(4)));
}

} // namespace quorvel
