/*
 * Tests card issue, editing, loss replacement, refund and voucher printing against the database
 * prepared by CardIssueFixture. Each test goes through the same path the window takes: checkIssue
 * or checkSave turns a CardForm into a plan or a refusal, then issueCard or saveCard writes fkb,
 * gsb, bkpzh and, for stored-value cards, a numbered czpzb voucher. The test then reads those
 * tables back. A refusal carries a text and the object name of the box to focus, and the tests
 * check that it leaves the tables unchanged. A final plain test renders the issue voucher page.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cards/cardissuefixture.h"
#include "cards/cardloss.h"
#include "cards/issuevoucher.h"
#include "cards/refund.h"
#include "core/columnwidth.h"
#include "core/money.h"
#include "core/schema.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CardIssueTest : public CardIssueFixture {
protected:
    // Dereferences the optional from selectOne, so it may only be used where the statement surely
    // returns a row.
    Row row(const QString &sql) { return *db().selectOne(sql); }
    static Money money(const QVariant &v) { return Money::fromVariant(v); }

    // A card as "单个会员查询" would show it, ready to be saved with changes.
    std::optional<ShownCard> shown(const QString &number, const QString &klx)
    {
        // Reports a failed lookup as a test failure and returns nullopt, which the save checks
        // then treat as "nothing loaded".
        const Result<ShownCard> found = findCard(db(), number, klx);
        EXPECT_TRUE(found.ok()) << found.text().toStdString();
        return found.ok() ? std::optional(found.value) : std::nullopt;
    }
    Result<IssueVoucher> save(const std::optional<ShownCard> &loaded, const CardForm &f,
        const std::optional<CardPasswords> &passwords = std::nullopt)
    {
        // A refusal from checkSave is returned as it stands, and saveCard is never reached.
        const Result<SavePlan> plan = checkSave(db(), loaded, f);
        if (!plan.ok())
            return Outcome(plan);
        return saveCard(db(), m_session, *m_settings, plan.value, passwords);
    }
    // Reports the card lost and replaces it by the new number.
    void replace(const QString &oldNumber, const QString &newNumber)
    {
        // The loss must be reported before replaceCard accepts the old number. The new card gets
        // the default card password.
        ASSERT_TRUE(reportLoss(db(), oldNumber).ok());
        const Outcome replaced
            = replaceCard(db(), m_session, cardCipher(*m_settings), {oldNumber, newNumber, defaultCardPassword()});
        ASSERT_TRUE(replaced.ok()) << replaced.text().toStdString();
    }
    // Refunds with an empty second field in the request.
    Outcome refund(const QString &number) { return refundCard(db(), m_session, cardCipher(*m_settings), {number, {}}); }
    // Each row of the statement as its cells joined by a blank.
    QStringList lines(const QString &sql)
    {
        QStringList out;
        for (const Row &r : db().select(sql)) {
            QStringList cells;
            // Every cell is read through dbText, so the lines compare the same on each backend.
            for (int i = 0; i < r.count(); ++i)
                cells << dbText(r.value(i));
            out << cells.join(u' ');
        }
        return out;
    }
    // The issue vouchers, "number card holder" each, in number order.
    QStringList issueVouchers()
    {
        // Only vouchers with fkbz '是', which the issue test shows set on issue vouchers.
        return lines(u"select czpzh, khkh, khmc from czpzb where fkbz = '是' order by czpzh"_s);
    }
    // The voucher each card's issue record names, "card voucher", in card order.
    QStringList links() { return lines(u"select khkh, czpzh from bkpzh order by khkh"_s); }
};

TEST_P(CardIssueTest, StoredValueCardWritesCardFlagRecordAndNumberedVoucher)
{
    // The number is typed with blanks, with cash 100 and spendable 120. The name is left empty.
    CardForm f = form(stored(), u"  A001 "_s, u"100"_s, u"120"_s);
    const Result<IssuedCard> issued = issue(f);
    ASSERT_TRUE(issued.ok()) << issued.text().toStdString();
    // A stored-value issue reports the spendable amount inside its success text.
    EXPECT_EQ(issued.texts, QStringList {u"您的卡存金额为:120\n\r\n\r     发卡成功!"_s});

    // Trimmed once; an empty name takes the number.
    const Row card = row(u"select * from fkb"_s);
    EXPECT_EQ(dbText(card.value(u"khkh"_s)), u"A001");
    EXPECT_EQ(dbText(card.value(u"khmc"_s)), u"A001");
    EXPECT_EQ(money(card.value(u"cvalue"_s)), Money::fromString(u"100"));
    EXPECT_EQ(money(card.value(u"ye"_s)), Money::fromString(u"120"));
    // The card password is stored in its locked form, and the default password is used because
    // this type asks for none.
    EXPECT_EQ(dbText(card.value(u"mm"_s)), locked(defaultCardPassword()));
    EXPECT_EQ(dbDateTime(card.value(u"bkrq"_s)), f.bkrq);
    EXPECT_EQ(dbText(card.value(u"dbkrq"_s)), u"2026-07-13 00:00:00");
    EXPECT_EQ(dbText(card.value(u"jsr"_s)), u"张三");
    EXPECT_EQ(dbText(card.value(u"kbz"_s)), u"是");
    EXPECT_EQ(dbText(card.value(u"fd"_s)), u"01");
    EXPECT_EQ(dbText(card.value(u"klx"_s)), stored());
    EXPECT_EQ(dbText(card.value(u"csrq"_s)), u"12-20");
    // A new card starts with no kdhzjf.
    EXPECT_EQ(dbDouble(card.value(u"kdhzjf"_s)), 0);

    const Row flag = row(u"select * from gsb"_s);
    EXPECT_EQ(dbText(flag.value(u"khkh"_s)), u"A001");
    // The gsb row takes the card's name in sfzh, and its gsflag starts at N.
    EXPECT_EQ(dbText(flag.value(u"sfzh"_s)), u"A001");
    EXPECT_EQ(dbText(flag.value(u"gsflag"_s)), u"N");

    const Row record = row(u"select * from bkpzh"_s);
    EXPECT_EQ(dbText(record.value(u"jbr"_s)), u"张三");
    EXPECT_EQ(money(record.value(u"cvalue"_s)), Money::fromString(u"100"));
    EXPECT_EQ(money(record.value(u"ye"_s)), Money::fromString(u"120"));

    // Numbered from the business date, not the clock's day.
    EXPECT_EQ(issued.value.voucherNumber, u"CZ2607130010001");
    const Row voucher = row(u"select * from czpzb"_s);
    EXPECT_EQ(dbText(voucher.value(u"czpzh"_s)), u"CZ2607130010001");
    EXPECT_EQ(dbText(voucher.value(u"khkh"_s)), u"A001");
    // The voucher keeps the cash (100) in xsje. The loop below checks that czje, yye and xye all
    // hold the spendable amount (120).
    EXPECT_EQ(money(voucher.value(u"xsje"_s)), Money::fromString(u"100"));
    for (const char *column : {"czje", "yye", "xye"})
        EXPECT_EQ(money(voucher.value(QLatin1String(column))), Money::fromString(u"120")) << column;
    EXPECT_EQ(dbText(voucher.value(u"fkbz"_s)), u"是");
    EXPECT_EQ(dbDateTime(voucher.value(u"czrq"_s)), now());
    // czrq keeps the clock time, while dczrq and fkb.dbkrq hold the business date at midnight,
    // which is a different day here.
    EXPECT_EQ(dbText(voucher.value(u"dczrq"_s)), u"2026-07-13 00:00:00");

    // The printable voucher shows both amounts with two decimals and in capital words.
    const IssueVoucher &v = issued.value.voucher;
    EXPECT_EQ(v.kh, u"A001");
    EXPECT_EQ(v.bkrq, u"2026-07-14");
    EXPECT_EQ(v.cxx, u"100.00");
    EXPECT_EQ(v.cxd, u"壹佰元整");
    EXPECT_EQ(v.gzxx, u"120.00");
    EXPECT_EQ(v.gzdx, u"壹佰贰拾元整");
}

TEST_P(CardIssueTest, PlainCardStoresNoBalanceAndGetsNoVoucher)
{
    // Cash and spendable are typed for a plain card. They must be discarded: both are stored as
    // zero, and no czpzb row is written.
    const Result<IssuedCard> issued = issue(form(plain(), u"P01"_s, u"50"_s, u"60"_s));
    ASSERT_TRUE(issued.ok()) << issued.text().toStdString();
    EXPECT_EQ(issued.texts, QStringList {u"发卡成功!"_s});
    EXPECT_TRUE(issued.value.voucherNumber.isEmpty());
    const Row card = row(u"select * from fkb"_s);
    EXPECT_EQ(dbText(card.value(u"kbz"_s)), u"否");
    EXPECT_TRUE(money(card.value(u"cvalue"_s)).isZero());
    EXPECT_TRUE(money(card.value(u"ye"_s)).isZero());
    // A plain card still gets its bkpzh record.
    EXPECT_EQ(count(u"select count(*) from bkpzh where khkh='P01'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
}

TEST_P(CardIssueTest, IssueRefusalsComeInOrderAndWriteNothing)
{
    // Issues DUP first, so that the duplicate case below has a card to collide with.
    ASSERT_TRUE(issue(form(plain(), u"DUP"_s)).ok());
    const qint64 before = issueRows();
    struct Case {
        CardForm form;
        QString text;
        QString focus;
    };
    CardForm longName = form(plain(), u"N01"_s);
    // One character longer than the khmc column allows.
    longName.khmc = QString(columnWidth(u"fkb"_s, u"khmc"_s) + 1, u'名');
    CardForm badBirthday = form(plain(), u"N02"_s);
    badBirthday.csrq = u"13-45"_s; // five characters, but no day
    const Case cases[] = {
        // the length comes before everything, even before a type is chosen
        {form({}, QString(21, u'9')), issuetext::numberTooLong(), u"Edit1"_s},
        {form(stored(), u" "_s, u"10"_s), issuetext::numberEmpty(), u"Edit1"_s},
        {form(stored(), u"S01"_s, u""_s, u"10"_s), issuetext::cashEmpty(), u"Edit7"_s},
        {form(plain(), {}), issuetext::numberEmpty(), u"Edit1"_s},
        {form({}, u"N03"_s), issuetext::chooseType(), u"ComboBox1"_s},
        // typed with blanks, compared trimmed and exactly
        {form(plain(), u" DUP "_s), issuetext::duplicate(), u"Edit1"_s},
        {form(stored(), u"S02"_s, u"10"_s, u"0.00"_s), issuetext::spendableZero(), u"Edit8"_s},
        {form(stored(), u"S03"_s, u"1.2.3"_s), issuetext::badAmount(), u"Edit7"_s},
        {form(u"已删除"_s, u"N04"_s), cardtext::typeMissing(), u"ComboBox1"_s},
        {badBirthday, cardtext::badBirthday(), u"Edit10"_s},
        {longName, tooLongMessage(u"客户名称"_s, columnWidth(u"fkb"_s, u"khmc"_s)), u"Edit2"_s},
    };
    // Each case must fail with exactly its own text and focus. For example, 21 nines with no type
    // chosen give numberTooLong rather than chooseType, which shows the length check runs first.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const Result<IssuedCard> r = issue(c.form);
        EXPECT_EQ(r.status, Outcome::Status::Refused);
        EXPECT_EQ(r.texts, QStringList {c.text});
        EXPECT_EQ(r.focus, c.focus);
    }
    // No refused case may add a row to any of the issue tables.
    EXPECT_EQ(issueRows(), before);

    // The window shows the boxes as the checks left them.
    const Result<IssuePlan> noCash = checkIssue(db(), form(stored(), u"S01"_s));
    // A stored-value form with no cash comes back with cash "0".
    EXPECT_EQ(noCash.value.form.cash, u"0");
    const Result<IssuePlan> plainBoxes = checkIssue(db(), form(plain(), u"N05"_s, u"30"_s, u"30"_s));
    EXPECT_EQ(plainBoxes.value.form.cash, u"0");
    // A plain card's two amount boxes are both reset to "0".
    EXPECT_EQ(plainBoxes.value.form.spendable, u"0");
    const Result<IssuePlan> copied = checkIssue(db(), form(stored(), u"S04"_s, u"80"_s));
    // With cash 80 and no spendable amount, spendable is copied from cash.
    EXPECT_EQ(copied.value.form.spendable, u"80");
}

TEST_P(CardIssueTest, IssuePasswordFollowsTheChosenType)
{
    struct Case {
        QString klx;
        QString typed; // the dialog's confirmed entry; empty: the dialog was left
        Outcome::Status status;
        QString text;
        QString stored; // the password the card keeps
    };
    // The two locked types ask for a password. Seven characters are accepted and eight are refused
    // with passwordTooLong. An empty entry means the dialog was left: the result is Silent and no
    // card is written.
    const Case cases[] = {
        {storedLocked(), u"123"_s, Outcome::Status::Done, {}, u"123"_s},
        {plainLocked(), u"1234567"_s, Outcome::Status::Done, {}, u"1234567"_s},
        {storedLocked(), {}, Outcome::Status::Silent, {}, {}},
        {plainLocked(), u"12345678"_s, Outcome::Status::Refused, issuetext::passwordTooLong(), {}},
        // no password asked: whatever the window passes, the card gets the default
        {stored(), u"999"_s, Outcome::Status::Done, {}, defaultCardPassword()},
        {plain(), {}, Outcome::Status::Done, {}, defaultCardPassword()},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString number = u"K%1"_s.arg(++n);
        SCOPED_TRACE(number.toStdString());
        const Result<IssuePlan> plan = checkIssue(db(), form(c.klx, number, u"10"_s));
        ASSERT_TRUE(plan.ok());
        // checkIssue flags a password only for storedLocked and plainLocked.
        EXPECT_EQ(plan.value.needsPassword, c.klx == storedLocked() || c.klx == plainLocked());
        const Result<IssuedCard> r = issueCard(db(), m_session, *m_settings, plan.value, c.typed);
        EXPECT_EQ(r.status, c.status);
        if (c.status == Outcome::Status::Done) {
            EXPECT_EQ(storedPassword(number), locked(c.stored));
        } else {
            EXPECT_EQ(r.text(), c.text);
            // Neither a refused nor a silent issue may leave the card behind.
            EXPECT_EQ(count(u"select count(*) from fkb where khkh= :k"_s, {{u"k"_s, number}}), 0);
        }
    }
}

TEST_P(CardIssueTest, EditAsksTheOldPasswordWhenTheStoredOrTheChosenTypeNeedsOne)
{
    struct Case {
        const char *name;
        QString storedType; // the card's type when issued
        QString storedPassword; // its password then (ignored for types that need none)
        QString chosenType; // the type chosen in the window
        bool asks;
        std::optional<CardPasswords> entered;
        Outcome::Status status;
        QString text;
        QString after; // the password the card keeps
    };
    const QString dflt = defaultCardPassword();
    // Each case issues a fresh card under the stored type, then saves it with a new name under the
    // chosen type. The old password is asked for whenever either type needs one, and a wrong old
    // password keeps the stored password unchanged.
    const Case cases[] = {
        {"plain stays plain", plain(), {}, plain(), false, std::nullopt, Outcome::Status::Done, {}, dflt},
        {"moved to a protected type: old is the default", plain(), {}, plainLocked(), true,
            CardPasswords {dflt, u"555"_s}, Outcome::Status::Done, {}, u"555"_s},
        {"moved to a protected type, wrong old", plain(), {}, plainLocked(), true, CardPasswords {u"1"_s, u"555"_s},
            Outcome::Status::Refused, issuetext::wrongOldPassword(), dflt},
        // switching a protected card to a type without password must not open it
        {"protected switched to plain, wrong old", plainLocked(), u"321"_s, plain(), true,
            CardPasswords {u"000"_s, u"777"_s}, Outcome::Status::Refused, issuetext::wrongOldPassword(), u"321"_s},
        {"protected switched to plain, right old", plainLocked(), u"321"_s, plain(), true,
            CardPasswords {u"321"_s, u"777"_s}, Outcome::Status::Done, {}, u"777"_s},
        {"protected, dialog left", storedLocked(), u"321"_s, storedLocked(), true, std::nullopt,
            Outcome::Status::Silent, {}, u"321"_s},
        {"protected, new too long", storedLocked(), u"321"_s, storedLocked(), true,
            CardPasswords {u"321"_s, u"12345678"_s}, Outcome::Status::Refused, issuetext::passwordTooLong(), u"321"_s},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString number = u"E%1"_s.arg(++n);
        // The stored password is passed to the issue. For types that need none, it is ignored and
        // the default is kept.
        ASSERT_TRUE(issue(form(c.storedType, number, u"10"_s), c.storedPassword).ok());
        CardForm edit = form(c.chosenType, number, u"10"_s, u"10"_s);
        edit.khmc = u"李四"_s;
        const auto loaded = shown(number, c.storedType);
        const Result<SavePlan> plan = checkSave(db(), loaded, edit);
        ASSERT_TRUE(plan.ok()) << plan.text().toStdString();
        EXPECT_EQ(plan.value.askPasswords, c.asks);
        const Result<IssueVoucher> r = saveCard(db(), m_session, *m_settings, plan.value, c.entered);
        EXPECT_EQ(r.status, c.status);
        if (c.status == Outcome::Status::Refused) {
            EXPECT_EQ(r.texts, QStringList {c.text});
        }
        // Whatever the outcome, the password must be the case's `after`. The rename counts only
        // when the status is Done.
        EXPECT_EQ(storedPassword(number), locked(c.after));
        EXPECT_EQ(count(u"select count(*) from fkb where khkh= :k and khmc='李四'"_s, {{u"k"_s, number}}),
            c.status == Outcome::Status::Done ? 1 : 0);
    }
}

TEST_P(CardIssueTest, CardWhoseTypeRowIsMissingIsRefused)
{
    ASSERT_TRUE(issue(form(plain(), u"M01"_s)).ok());
    const auto loaded = shown(u"M01"_s, plain());
    // The card's own type is gone: no "no password needed" for it.
    db().exec(u"update fkb set klx='已删除' where khkh='M01'"_s);
    const Result<SavePlan> storedGone = checkSave(db(), loaded, form(plain(), u"M01"_s));
    EXPECT_EQ(storedGone.texts, QStringList {cardtext::typeMissing()});
    // The chosen type is gone (deleted on another PC after the window listed it).
    db().exec(u"update fkb set klx= :k where khkh='M01'"_s, {{u"k"_s, plain()}});
    const Result<SavePlan> chosenGone = checkSave(db(), loaded, form(u"已删除"_s, u"M01"_s));
    EXPECT_EQ(chosenGone.texts, QStringList {cardtext::typeMissing()});
    // And the type deleted between the check and the save.
    const Result<SavePlan> plan = checkSave(db(), loaded, form(plain(), u"M01"_s));
    ASSERT_TRUE(plan.ok());
    // Deletes the type after checkSave passed, so saveCard must check the type again itself.
    db().exec(u"delete from fyklxb where klx= :k"_s, {{u"k"_s, plain()}});
    EXPECT_EQ(
        saveCard(db(), m_session, *m_settings, plan.value, std::nullopt).texts, QStringList {cardtext::typeMissing()});
}

TEST_P(CardIssueTest, SaveWritesOnlyTheLoadedCardsEditableFields)
{
    CardForm issued = form(stored(), u"A001"_s, u"100"_s, u"120"_s);
    issued.khmc = u"王五"_s;
    ASSERT_TRUE(issue(issued).ok());
    ASSERT_TRUE(issue(form(stored(), u"A002"_s, u"50"_s)).ok());
    // Data the window cannot edit, written elsewhere (a replacement, top-ups).
    db().exec(u"update fkb set sfzh='110101', addr='湖滨路1号', ye=90, cvalue=150 where khkh='A001'"_s);

    CardForm edit = form(stored(), u"A001"_s);
    edit.khmc = u" 王小五 "_s;
    edit.tell = u"139"_s;
    edit.csrq = u"01-02"_s;
    edit.bzsm = u"改"_s;
    // A later issue date in the form must not replace the stored one.
    edit.bkrq = QDateTime(QDate(2026, 8, 1), QTime(11, 45, 0)); // the window was opened later

    // Nothing loaded, or another card loaded: refused, nothing blanked.
    EXPECT_EQ(save(std::nullopt, edit).texts, QStringList {issuetext::notLoaded()});
    EXPECT_EQ(save(shown(u"A002"_s, stored()), edit).texts, QStringList {issuetext::notLoaded()});
    EXPECT_EQ(dbText(db().scalar(u"select khmc from fkb where khkh='A001'"_s)), u"王五");

    // The number is found with its leading blank trimmed. The loaded card carries the values
    // changed above.
    auto loaded = shown(u" A001"_s, stored());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->sfzh, u"110101");
    EXPECT_EQ(loaded->ye, Money::fromString(u"90"));
    // The hidden boxes of the window are empty: the save must not write them back.
    edit.cash = loaded->cvalue.toString(2);
    edit.spendable = loaded->ye.toString(2);
    const Result<IssueVoucher> saved = save(loaded, edit);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    EXPECT_EQ(saved.texts, QStringList {u"修改成功"_s});
    // The card keeps its issue date, and the voucher shows it.
    EXPECT_EQ(saved.value.bkrq, u"2026-07-14 09:00:00");
    // The voucher shows the current balance (90), not the balance at issue (120).
    EXPECT_EQ(saved.value.gzxx, u"90.00");

    const Row card = row(u"select * from fkb where khkh='A001'"_s);
    EXPECT_EQ(dbText(card.value(u"khmc"_s)), u"王小五");
    EXPECT_EQ(dbText(card.value(u"tell"_s)), u"139");
    EXPECT_EQ(dbText(card.value(u"csrq"_s)), u"01-02");
    EXPECT_EQ(dbText(card.value(u"bzsm"_s)), u"改");
    EXPECT_EQ(dbText(card.value(u"sfzh"_s)), u"110101");
    EXPECT_EQ(dbText(card.value(u"addr"_s)), u"湖滨路1号");
    EXPECT_EQ(dbText(card.value(u"bkrq"_s)), u"2026-07-14 09:00:00");
    EXPECT_EQ(dbText(db().scalar(u"select bkrq from bkpzh where khkh='A001'"_s)), u"2026-07-14 09:00:00");
    EXPECT_EQ(money(card.value(u"ye"_s)), Money::fromString(u"90"));
    EXPECT_EQ(money(card.value(u"cvalue"_s)), Money::fromString(u"150"));
    // gsb.sfzh follows the card's name, as it did at issue, and so do the names in bkpzh and
    // czpzb.
    EXPECT_EQ(dbText(db().scalar(u"select sfzh from gsb where khkh='A001'"_s)), u"王小五");
    EXPECT_EQ(dbText(db().scalar(u"select khmc from bkpzh where khkh='A001'"_s)), u"王小五");
    EXPECT_EQ(money(db().scalar(u"select ye from bkpzh where khkh='A001'"_s)), Money::fromString(u"90"));
    EXPECT_EQ(dbText(db().scalar(u"select khmc from czpzb where khkh='A001'"_s)), u"王小五");
    // The other card keeps the name it was issued with.
    EXPECT_EQ(dbText(db().scalar(u"select khmc from fkb where khkh='A002'"_s)), u"A002");

    // A lost card cannot be edited.
    db().exec(u"update gsb set gsflag='Y' where khkh='A001'"_s);
    EXPECT_EQ(save(loaded, edit).texts, QStringList {issuetext::lost()});
}

// A replaced card's issue voucher keeps the old number, which is issued again: editing or
// refunding either card touches its own voucher only.
TEST_P(CardIssueTest, EditAndRefundTouchOnlyTheCardsOwnIssueVoucher)
{
    CardForm first = form(stored(), u"A001"_s, u"100"_s);
    first.khmc = u"王五"_s;
    const Result<IssuedCard> replaced = issue(first);
    ASSERT_TRUE(replaced.ok());
    // After the replacement, A001 is free and is issued again. Both issue vouchers then name A001,
    // and each card must reach only its own.
    replace(u"A001"_s, u"B001"_s);
    CardForm second = form(stored(), u"A001"_s, u"50"_s);
    second.khmc = u"赵六"_s;
    const Result<IssuedCard> reissued = issue(second);
    ASSERT_TRUE(reissued.ok()) << reissued.text().toStdString();
    const QString v1 = replaced.value.voucherNumber;
    const QString v2 = reissued.value.voucherNumber;
    ASSERT_EQ(issueVouchers(), (QStringList {v1 + u" A001 王五"_s, v2 + u" A001 赵六"_s}));

    CardForm rename = form(stored(), u"A001"_s, u"50"_s, u"50"_s);
    rename.khmc = u"赵小六"_s;
    ASSERT_TRUE(save(shown(u"A001"_s, stored()), rename).ok());
    EXPECT_EQ(issueVouchers(), (QStringList {v1 + u" A001 王五"_s, v2 + u" A001 赵小六"_s}));

    ASSERT_TRUE(refund(u"A001"_s).ok());
    // Refunding the reissued A001 removes only its voucher. Refunding B001 then removes the
    // voucher kept from the first issue.
    EXPECT_EQ(issueVouchers(), QStringList {v1 + u" A001 王五"_s});
    ASSERT_TRUE(refund(u"B001"_s).ok());
    EXPECT_TRUE(issueVouchers().isEmpty());
    EXPECT_EQ(count(u"select count(*) from bkpzh"_s), 0);
}

// Cards issued before each record named its voucher get the name where it is certain.
TEST_P(CardIssueTest, AnUpgradeNamesTheIssueVouchersOfEarlierCards)
{
    // Sets the clock the given number of minutes past now(), so that every step happens at its own
    // time.
    const auto at = [](int minutes) { Clock::set(now().addSecs(60 * minutes)); };
    const auto voucher = [&](const CardForm &f) {
        const Result<IssuedCard> r = issue(f);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        return r.value.voucherNumber;
    };
    at(1);
    const QString replacedOnce = voucher(form(stored(), u"A001"_s, u"100"_s));
    at(2);
    replace(u"A001"_s, u"B001"_s);
    at(3);
    const QString reissued = voucher(form(stored(), u"A001"_s, u"50"_s));
    const QString plainCard = voucher(form(plain(), u"P001"_s));
    const QString twice = voucher(form(stored(), u"C001"_s, u"20"_s));
    at(4);
    replace(u"C001"_s, u"D001"_s);
    at(5);
    replace(u"D001"_s, u"E001"_s);
    const QString refunded = voucher(form(stored(), u"F001"_s, u"10"_s));
    at(6);
    replace(u"F001"_s, u"G001"_s);
    ASSERT_TRUE(refund(u"G001"_s).ok());
    at(7);
    voucher(form(plain(), u"G001"_s)); // the number issued again, without a voucher
    EXPECT_TRUE(plainCard.isEmpty());
    // Before the upgrade, each record names its voucher. E001 inherits the voucher through two
    // replacements. G001 and the plain card P001 have none.
    const QStringList named = links();
    EXPECT_EQ(named,
        (QStringList {u"A001 "_s + reissued, u"B001 "_s + replacedOnce, u"E001 "_s + twice, u"G001 "_s, u"P001 "_s}));

    // As an earlier version left them: the issue record has no voucher column, and the refund of
    // G001 took none of the vouchers under F001.
    db().exec(u"alter table bkpzh drop column czpzh"_s);
    db().exec(u"insert into czpzb(czpzh, khkh, fkbz, czrq) values(:n, 'F001', '是', :t)"_s,
        {{u"n"_s, refunded}, {u"t"_s, dbDateText(now().addSecs(300))}});
    db().exec(u"update schema_version set version = 8"_s);
    Schema::ensure(db());
    // Replaced twice, the card's voucher is not certain: it stays unnamed and untouched.
    EXPECT_EQ(
        links(), (QStringList {u"A001 "_s + reissued, u"B001 "_s + replacedOnce, u"E001 "_s, u"G001 "_s, u"P001 "_s}));
    // The upgrade ends at Schema::currentVersion().
    EXPECT_EQ(count(u"select max(version) from schema_version"_s), Schema::currentVersion());
}

TEST_P(CardIssueTest, FindCardNeedsNumberTypeAndMatchingKind)
{
    ASSERT_TRUE(issue(form(stored(), u"A001"_s, u"100"_s)).ok());
    // A blank number and an empty type each have their own refusal.
    EXPECT_EQ(findCard(db(), u" "_s, stored()).texts, QStringList {issuetext::findNumberEmpty()});
    EXPECT_EQ(findCard(db(), u"A001"_s, {}).texts, QStringList {issuetext::typeEmpty()});
    const Result<ShownCard> wrongKind = findCard(db(), u"A001"_s, plain());
    EXPECT_EQ(wrongKind.texts, QStringList {issuetext::notFound()});
    EXPECT_EQ(wrongKind.focus, u"Edit2");
    // A stored card is found under plain() as not found, with focus on Edit2, but it is found
    // under storedLocked(), so the lookup goes by the kind of card rather than the exact type.
    EXPECT_TRUE(findCard(db(), u"A001"_s, storedLocked()).ok());
}

TEST_P(CardIssueTest, TwoPcsIssuingOneNumberGiveOneCard)
{
    const Result<IssuePlan> plan = checkIssue(db(), form(stored(), u"R01"_s, u"100"_s));
    ASSERT_TRUE(plan.ok());
    // Keeps the first PC's transaction open while the second PC issues the same checked plan on
    // its own connection.
    Transaction first(db());
    ASSERT_TRUE(issueCard(db(), m_session, *m_settings, plan.value, {}).ok());
    Session pc2 = m_session;
    pc2.CurrentUserId = u"002"_s;
    const auto second = secondPcWhileOpen(first, [&](Tdbhouse &other) {
        // The second PC passed its own check before the first committed.
        return issueCard(other, pc2, *m_settings, plan.value, {});
    });
    // The second issue is refused as a duplicate, and only one fkb, czpzb and bkpzh row exists for
    // the number.
    EXPECT_EQ(second.status, Outcome::Status::Refused);
    EXPECT_EQ(second.texts, QStringList {issuetext::duplicate()});
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='R01'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from czpzb where khkh='R01'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from bkpzh where khkh='R01'"_s), 1);
}

TEST_P(CardIssueTest, FailureAtTheLastWriteLeavesNothing)
{
    // Makes the voucher insert fail. The issue must roll back every earlier write, including the
    // docnum row used for numbering.
    db().failMatching(QRegularExpression(u"insert into czpzb"_s));
    const Result<IssuedCard> stored_ = issue(form(stored(), u"F01"_s, u"100"_s));
    EXPECT_EQ(stored_.texts, QStringList {issuetext::issueFailedStoredValue()});
    EXPECT_EQ(issueRows(), 0);
    EXPECT_EQ(count(u"select count(*) from docnum"_s), 0);

    // A plain card fails at its bkpzh insert and reports the plain failure text.
    db().failMatching(QRegularExpression(u"insert into bkpzh"_s));
    EXPECT_EQ(issue(form(plain(), u"F02"_s)).texts, QStringList {issuetext::issueFailed()});
    EXPECT_EQ(issueRows(), 0);

    db().clearFailure();
    ASSERT_TRUE(issue(form(stored(), u"F03"_s, u"100"_s)).ok());
    CardForm edit = form(stored(), u"F03"_s, u"100"_s, u"100"_s);
    edit.khmc = u"改名"_s;
    // A failing czpzb update during a save must also undo the renames already made in fkb, gsb and
    // bkpzh.
    db().failMatching(QRegularExpression(u"update czpzb"_s));
    EXPECT_EQ(save(shown(u"F03"_s, stored()), edit).texts, QStringList {issuetext::saveFailed()});
    EXPECT_EQ(count(u"select count(*) from fkb where khmc='改名'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from gsb where sfzh='改名'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from bkpzh where khmc='改名'"_s), 0);
}

TEST_P(CardIssueTest, ReprintShowsTheStoredCard)
{
    ASSERT_TRUE(issue(form(stored(), u"V01"_s, u"100"_s, u"120.5"_s)).ok());
    m_session.CurrentOperatorName = u"李四"_s;
    // An unknown number and an empty number both yield nothing.
    EXPECT_FALSE(reprintVoucher(db(), m_session, u"V99"_s));
    EXPECT_FALSE(reprintVoucher(db(), m_session, {}));
    const auto v = reprintVoucher(db(), m_session, u" V01 "_s);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->kh, u"V01");
    EXPECT_EQ(v->bkrq, u"2026-07-14 09:00:00");
    // The handler is the current session operator, not the operator who issued the card. The
    // spendable amount 120.5 prints as 120.50 and in capital words.
    EXPECT_EQ(v->jbr, u"李四");
    EXPECT_EQ(v->cxx, u"100.00");
    EXPECT_EQ(v->gzxx, u"120.50");
    EXPECT_EQ(v->gzdx, u"壹佰贰拾元伍角整");
}

QUORVEL_BACKENDS(CardIssueTest);

TEST(IssueVoucherTest, PageHoldsEveryValueBesideItsCaptionAndMovesWithTheMargin)
{
    const IssueVoucher v = makeIssueVoucher(
        u"A001"_s, u"王五"_s, u"2026-07-14"_s, u"张三"_s, Money::fromString(u"100"), Money::fromString(u"120"));
    const QDateTime printed(QDate(2026, 7, 14), QTime(10, 30));
    // An empty margin gives the base layout. The page is one JisB5 page in portrait, with the
    // title as its first text.
    const PageModel page = renderIssueVoucher(v, {}, printed);
    ASSERT_EQ(page.pageCount(), 1);
    EXPECT_EQ(page.pageSize.id(), QPageSize::JisB5);
    EXPECT_EQ(page.orientation, QPageLayout::Portrait);
    const ReportPage &p = page.pages[0];
    EXPECT_EQ(p.textList().first(), u"办卡凭证表");
    const struct {
        const char *name;
        QString text;
    } values[] = {{"kh", u"A001"_s}, {"bkrq", u"2026-07-14"_s}, {"ckr", u"王五"_s}, {"jbr", u"张三"_s},
        {"cxx", u"100.00"_s}, {"cxd", u"壹佰元整"_s}, {"gzxx", u"120.00"_s}, {"gzdx", u"壹佰贰拾元整"_s}};
    // Each named value appears exactly once on the page.
    for (const auto &value : values)
        EXPECT_EQ(p.textsFrom(QLatin1String(value.name)), QStringList {value.text}) << value.name;
    for (const QString &caption :
        {u"卡号"_s, u"日期:"_s, u"姓名"_s, u"经办人:"_s, u"充值金额:"_s, u"(大写)"_s, u"余额:"_s, u"签名"_s})
        EXPECT_TRUE(p.find(caption)) << caption.toStdString();
    // Each value sits on its caption's line, to the right of it.
    const PageText *caption = p.find(u"充值金额:"_s);
    const PageText *amount = p.find(u"100.00"_s);
    // Same top edge and a larger left edge: the amount is on its caption's line, to the right of
    // it.
    EXPECT_DOUBLE_EQ(caption->rect.top(), amount->rect.top());
    EXPECT_LT(caption->rect.left(), amount->rect.left());

    const PageModel moved = renderIssueVoucher(v, u"30"_s, printed);
    // A margin of "30" moves the card number's left edge by exactly 20 compared with the empty
    // margin.
    EXPECT_DOUBLE_EQ(moved.pages[0].find(u"A001"_s)->rect.left() - p.find(u"A001"_s)->rect.left(), 20);
}

} // namespace
