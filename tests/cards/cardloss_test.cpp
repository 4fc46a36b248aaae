/*
 * Tests reporting a card lost, withdrawing the report and replacing a lost card, using the two
 * cards the fixture seeds. Lookups take a card number or identity number plus a password. The
 * check functions return the found card with the confirmation questions to ask. The write
 * functions (reportLoss, withdrawLoss, replaceCard) repeat the refusals themselves, so a card that
 * changed between check and write is still refused. Replacement renames the card's rows in six
 * tables and logs one gzkgs row. An injected insert failure must undo all of it, and of two
 * connections racing on one card only the first may succeed.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "cards/cardloss.h"
#include "cards/cardlossfixture.h"
#include "core/columnwidth.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// An empty subclass gives the parameterized suite its own name while sharing CardLossTest's
// seeding.
class CardLoss : public CardLossTest { };

TEST_P(CardLoss, FindsACardByNumberOrIdentityNumberAndItsPasswordOnlyWhereOneIsNeeded)
{
    // C003's type has no fyklxb row, because the fixture seeds only two types. So even its right
    // password "1" ends in typeMissing rather than a found card.
    seed::card(db(), {.khkh = u"C003"_s, .mm = cipher().lock(u"1"_s), .kbz = u"是"_s, .klx = u"已删除"_s});
    struct Case {
        QString typed;
        QString password;
        bool byIdNumber;
        QString found; // empty: refused with the text below
        QString refusal;
    };
    // The same text is handed to findCardWithPassword as its refusal, so a wrong password, an
    // unknown number and a blank entry all read exactly like a missing card.
    const QString none = losstext::noCard();
    const Case cases[] = {
        {u" A001 "_s, u"123"_s, true, u"A001"_s, {}},
        {u"A001"_s, u" 123 "_s, true, u"A001"_s, {}}, // the password box is trimmed too
        {u"A001"_s, u"124"_s, true, {}, none},
        {u"A001"_s, {}, true, {}, none},
        {u"110101"_s, u"123"_s, true, u"A001"_s, {}},
        // the identity-card number is no way around the password
        {u"110101"_s, u"999"_s, true, {}, none},
        {u"110101"_s, u"123"_s, false, {}, none},
        {u"B002"_s, u"whatever"_s, true, u"B002"_s, {}},
        {u"C003"_s, u"1"_s, true, {}, cardtext::typeMissing()},
        {u"Z999"_s, {}, true, {}, none},
        {u"   "_s, {}, true, {}, none},
    };
    // "110101" is A001's identity number. It finds the card only when byIdNumber is set and the
    // password matches. B002's type needs no password, so any typed one is accepted.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + "/" + c.password.toStdString());
        // The lookup trims both the typed number and the password box, as the first two cases
        // show.
        const Result<LossCard> r = findCardWithPassword(db(), cipher(), {c.typed, c.password, c.byIdNumber}, none);
        if (c.found.isEmpty()) {
            EXPECT_EQ(r.status, Outcome::Status::Refused);
            EXPECT_EQ(r.text(), c.refusal);
        } else {
            ASSERT_TRUE(r.ok()) << r.text().toStdString();
            EXPECT_EQ(r.value.khkh, c.found);
        }
    }
    // This lookup takes no password, still trims the input and matches the identity number. Its
    // refusal text (noCardOrPassword) differs from the one passed above.
    const Result<LossCard> a = findCardByNumberOrId(db(), u" 110101"_s);
    ASSERT_TRUE(a.ok());
    EXPECT_EQ(a.value.khkh, u"A001");
    EXPECT_EQ(a.value.khmc, u"张三");
    EXPECT_EQ(findCardByNumberOrId(db(), u"Z999"_s).text(), losstext::noCardOrPassword());
}

// Reporting sets gsflag to "Y" and withdrawing sets it to "N". Each write refuses on its own when
// the flag already has the target value, and then leaves the flag unchanged.
TEST_P(CardLoss, ReportAndWithdrawChangeTheFlagAndNeverClaimWhatDidNotHappen)
{
    // The trailing space is trimmed, and "123" matches A001's locked password.
    const CardLookup a {u"A001 "_s, u"123"_s};
    const Result<LossCard> check = checkReportLoss(db(), cipher(), a);
    ASSERT_TRUE(check.ok());
    // The check asks exactly one question, which the caller shows before calling reportLoss.
    EXPECT_EQ(check.questions, QStringList {losstext::askReport()});
    EXPECT_EQ(reportLoss(db(), check.value.khkh).text(), losstext::reported());
    EXPECT_EQ(flagOf(u"A001"_s), u"Y");

    EXPECT_EQ(checkReportLoss(db(), cipher(), a).text(), losstext::alreadyLost());
    // The write repeats the check's alreadyLost refusal and reports failure, so a second click
    // cannot claim a new report.
    const Outcome twice = reportLoss(db(), u"A001"_s);
    EXPECT_FALSE(twice.ok());
    EXPECT_EQ(twice.text(), losstext::alreadyLost());

    ASSERT_TRUE(checkWithdrawLoss(db(), cipher(), a).ok());
    EXPECT_EQ(withdrawLoss(db(), u"A001"_s).text(), losstext::withdrawn());
    EXPECT_EQ(flagOf(u"A001"_s), u"N");
    EXPECT_EQ(checkWithdrawLoss(db(), cipher(), a).text(), losstext::notLost());
    EXPECT_FALSE(withdrawLoss(db(), u"A001"_s).ok());
    EXPECT_EQ(flagOf(u"A001"_s), u"N");

    // A card gone meanwhile is not given a flag row.
    EXPECT_EQ(reportLoss(db(), u"Z999"_s).text(), losstext::noCardOrPassword());
    EXPECT_EQ(rowsOf(u"gsb"_s, u"khkh"_s, u"Z999"_s), 0);
}

// B002 was seeded without a gsb row. A missing row counts as not lost, so a withdrawal is refused
// and creates nothing, while a report inserts the row with flag "Y".
TEST_P(CardLoss, ACardWithoutItsFlagRowGetsOneWhenReportedAndIsNotLostBefore)
{
    const CardLookup b {u"B002"_s, {}};
    EXPECT_EQ(checkWithdrawLoss(db(), cipher(), b).text(), losstext::notLost());
    EXPECT_EQ(withdrawLoss(db(), u"B002"_s).text(), losstext::notLost());
    EXPECT_EQ(rowsOf(u"gsb"_s, u"khkh"_s, u"B002"_s), 0);

    ASSERT_TRUE(checkReportLoss(db(), cipher(), b).ok());
    EXPECT_TRUE(reportLoss(db(), u"B002"_s).ok());
    EXPECT_EQ(flagOf(u"B002"_s), u"Y");
    // The new flag row's sfzh column takes the card's khmc, just as seed::lossFlag wrote the name
    // for A001.
    EXPECT_EQ(dbText(db().scalar(u"select sfzh from gsb where khkh = 'B002'"_s)), u"李四");
}

TEST_P(CardLoss, ReplacementMovesTheCardAndItsHistoryToTheNewNumber)
{
    // Only a card reported lost can be replaced. B002's notLost refusal in the next test shows
    // this.
    ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
    // The new number " C003 " is trimmed. needsPassword is true because A001's type was seeded
    // with sfymm set.
    const Result<LossCard> check = checkReplaceCard(db(), cipher(), {u"A001"_s, u"123"_s}, u" C003 "_s);
    ASSERT_TRUE(check.ok()) << check.text().toStdString();
    EXPECT_TRUE(check.value.needsPassword);
    EXPECT_EQ(check.questions, QStringList {losstext::askReplace()});

    // The arguments are the old number, the new number (trimmed again here) and the new password,
    // which replaces the old "123".
    const Outcome done = replaceCard(db(), m_session, cipher(), {u"A001"_s, u" C003 "_s, u"456"_s});
    ASSERT_TRUE(done.ok()) << done.text().toStdString();
    EXPECT_EQ(done.text(), losstext::replaced());

    // Balance, stored value, points, type, branch and holder carry over unchanged. For example, ye
    // seeded as "88.5" reads back as "88.50". Only the password is re-locked from "456".
    const auto card
        = db().selectOne(u"select ye, cvalue, kdhzjf, mm, khmc, sfzh, klx, kbz, fd from fkb where khkh = 'C003'"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(Money::fromVariant(card->value(u"ye"_s)).toString(), u"88.50");
    EXPECT_EQ(Money::fromVariant(card->value(u"cvalue"_s)).toString(), u"100.00");
    EXPECT_DOUBLE_EQ(dbDouble(card->value(u"kdhzjf"_s)), 12.5);
    EXPECT_EQ(cipher().unlock(dbText(card->value(u"mm"_s))), u"456");
    EXPECT_EQ(dbText(card->value(u"khmc"_s)), u"张三");
    EXPECT_EQ(dbText(card->value(u"klx"_s)), u"金卡");
    EXPECT_EQ(dbText(card->value(u"fd"_s)), u"01");

    // The fixture gives A001 exactly one row in each of these six tables. So zero rows under A001
    // and one under C003 shows each row was renamed, not copied.
    for (const char *table : {"fkb", "gsb", "bkpzh", "xs_jfb", "xs_jfbbak", "xf_jfmxb"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsOf(QLatin1String(table), u"khkh"_s, u"A001"_s), 0);
        EXPECT_EQ(rowsOf(QLatin1String(table), u"khkh"_s, u"C003"_s), 1);
    }
    // The flag carried to the new number is reset to "N" even though the old card was reported
    // lost.
    EXPECT_EQ(flagOf(u"C003"_s), u"N");
    EXPECT_EQ(dbText(db().scalar(u"select sfzh from gsb where khkh = 'C003'"_s)), u"张三");

    // Exactly one log row is written. It holds the old and new numbers, the holder's details, the
    // new locked password, the fixed clock time as hkrq, the original issue time as bkrq and the
    // session operator as jsr.
    const auto log = db().selectOne(u"select * from gzkgs"_s);
    ASSERT_TRUE(log);
    EXPECT_EQ(count(u"select count(*) from gzkgs"_s), 1);
    EXPECT_EQ(dbText(log->value(u"ybh"_s)), u"A001");
    EXPECT_EQ(dbText(log->value(u"xbh"_s)), u"C003");
    EXPECT_EQ(dbText(log->value(u"khmc"_s)), u"张三");
    EXPECT_EQ(dbText(log->value(u"tell"_s)), u"5551234");
    EXPECT_EQ(dbText(log->value(u"xmm"_s)), dbText(card->value(u"mm"_s)));
    EXPECT_EQ(Money::fromVariant(log->value(u"ye"_s)).toString(), u"88.50");
    EXPECT_EQ(Money::fromVariant(log->value(u"cvalue"_s)).toString(), u"100.00");
    EXPECT_EQ(dbDateTime(log->value(u"hkrq"_s)), replacedAt());
    EXPECT_EQ(dbDateTime(log->value(u"bkrq"_s)), issuedAt());
    EXPECT_EQ(dbText(log->value(u"sfzh"_s)), u"110101");
    EXPECT_EQ(dbText(log->value(u"addr"_s)), u"湖滨路1号");
    EXPECT_EQ(dbText(log->value(u"bz"_s)), u"挂失");
    EXPECT_EQ(dbText(log->value(u"jsr"_s)), u"王五");

    // The old number no longer resolves by number or identity number alone. The new number opens
    // with the new password.
    EXPECT_FALSE(findCardByNumberOrId(db(), u"A001"_s).ok());
    EXPECT_TRUE(findCardWithPassword(db(), cipher(), {u"C003"_s, u"456"_s}, {}).ok());
    // holder returns the number that now holds the card that a number named at a given moment, or
    // an empty string when traceCard finds none.
    const auto holder = [&](const QString &number, const QDateTime &at) {
        const CardTrace t = traceCard(db(), number, at, EventTime::Exact);
        return t.held() ? t.number : QString();
    };
    EXPECT_EQ(holder(u"A001"_s, issuedAt()), u"C003");
    EXPECT_EQ(holder(u"B002"_s, issuedAt()), u"B002");
    // The old number issued again is a card of its own, from its issue on.
    seed::card(db(), {.khkh = u"A001"_s, .kbz = u"否"_s, .klx = u"普通卡"_s});
    EXPECT_EQ(holder(u"A001"_s, issuedAt()), u"C003");
    EXPECT_EQ(holder(u"A001"_s, replacedAt().addSecs(60)), u"A001");
}

TEST_P(CardLoss, ReplacementRefusesBeforeAnyWrite)
{
    // A001 is made lost first, so each case below fails for its own stated reason and not for
    // notLost.
    ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
    struct Case {
        QString old;
        QString password;
        QString newNumber;
        QString refusal;
    };
    // The cases cover a blank old number, a wrong password, lookup by identity number (not
    // accepted here), a card not lost, a blank new number and a new number that already exists,
    // including the old number itself. The last case uses 21 digits against a 20-character limit
    // on the new-number field.
    const Case cases[] = {
        {u" "_s, u"123"_s, u"C003"_s, losstext::enterOldCardNumber()},
        {u"A001"_s, u"999"_s, u"C003"_s, losstext::noCard()},
        {u"110101"_s, u"123"_s, u"C003"_s, losstext::noCard()}, // by number only
        {u"B002"_s, {}, u"C003"_s, losstext::notLost()},
        {u"A001"_s, u"123"_s, u"  "_s, losstext::enterNewCardNumber()},
        {u"A001"_s, u"123"_s, u"B002"_s, losstext::duplicateNumber()},
        {u"A001"_s, u"123"_s, u"A001"_s, losstext::duplicateNumber()},
        {u"A001"_s, u"123"_s, QString(21, u'9'), tooLongMessage(u"新卡号"_s, 20)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.old.toStdString() + "->" + c.newNumber.toStdString());
        EXPECT_EQ(checkReplaceCard(db(), cipher(), {c.old, c.password}, c.newNumber).text(), c.refusal);
    }
    // The same refusals hold when the card changed after the check.
    EXPECT_EQ(replaceCard(db(), m_session, cipher(), {u"B002"_s, u"C003"_s, u"1"_s}).text(), losstext::notLost());
    EXPECT_EQ(
        replaceCard(db(), m_session, cipher(), {u"A001"_s, u"B002"_s, u"1"_s}).text(), losstext::duplicateNumber());
    // After these refusals A001 keeps its row and no log row exists, so nothing was written.
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"A001"_s), 1);
    EXPECT_EQ(count(u"select count(*) from gzkgs"_s), 0);

    // A plain card needs no password and gets the default one.
    ASSERT_TRUE(reportLoss(db(), u"B002"_s).ok());
    // B002's type has sfymm false, so the check needs no password and reports needsPassword false.
    const Result<LossCard> plain = checkReplaceCard(db(), cipher(), {u"B002"_s, {}}, u"C003"_s);
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.value.needsPassword);
}

// failMatching makes any statement starting with "insert into gsb" fail partway through the
// replacement. The replacement must then be refused with replaceFailed and leave no partial
// rename.
TEST_P(CardLoss, AFailedReplacementLeavesEverythingAsItWas)
{
    ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
    db().failMatching(QRegularExpression(u"^insert into gsb"_s));
    const Outcome failed = replaceCard(db(), m_session, cipher(), {u"A001"_s, u"C003"_s, u"456"_s});
    // The injection is cleared before the checks below, so only replaceCard ran under it.
    db().clearFailure();
    EXPECT_EQ(failed.status, Outcome::Status::Refused);
    EXPECT_EQ(failed.text(), losstext::replaceFailed());
    // Every table still has A001's single row and none for C003. The flag stays "Y", no log row
    // exists and the stored password still unlocks to "123".
    for (const char *table : {"fkb", "gsb", "bkpzh", "xs_jfb", "xs_jfbbak", "xf_jfmxb"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(rowsOf(QLatin1String(table), u"khkh"_s, u"A001"_s), 1);
        EXPECT_EQ(rowsOf(QLatin1String(table), u"khkh"_s, u"C003"_s), 0);
    }
    EXPECT_EQ(flagOf(u"A001"_s), u"Y");
    EXPECT_EQ(count(u"select count(*) from gzkgs"_s), 0);
    EXPECT_EQ(cipher().unlock(dbText(db().scalar(u"select mm from fkb where khkh = 'A001'"_s))), u"123");
}

// Each block holds a Transaction open on the first connection after its write. secondPcWhileOpen
// runs the same call on a second connection, and per the comment that call waits for the first to
// finish.
TEST_P(CardLoss, TwoPcsActingOnOneCardAtOnceOnlyOneSucceeds)
{
    // Both PCs passed their checks; the first writes while the second waits.
    {
        Transaction first(db());
        ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
        // The second report sees the first's "Y" and is refused with alreadyLost.
        const Outcome second = secondPcWhileOpen(first, [](Tdbhouse &pc2) { return reportLoss(pc2, u"A001"_s); });
        EXPECT_EQ(second.text(), losstext::alreadyLost());
    }
    {
        Transaction first(db());
        ASSERT_TRUE(replaceCard(db(), m_session, cipher(), {u"A001"_s, u"C003"_s, u"456"_s}).ok());
        // By the time the second replacement reads, A001 has become C003, so it is refused with
        // noCard and D004 is never created.
        const Outcome second = secondPcWhileOpen(first, [this](Tdbhouse &pc2) {
            return replaceCard(pc2, m_session, cipher(), {u"A001"_s, u"D004"_s, u"789"_s});
        });
        EXPECT_EQ(second.status, Outcome::Status::Refused);
        EXPECT_EQ(second.text(), losstext::noCard());
    }
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"C003"_s), 1);
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"D004"_s), 0);
    EXPECT_EQ(count(u"select count(*) from gzkgs"_s), 1);

    // C003 is reported lost so the withdrawal race below starts from flag "Y".
    ASSERT_TRUE(reportLoss(db(), u"C003"_s).ok());
    {
        Transaction first(db());
        ASSERT_TRUE(withdrawLoss(db(), u"C003"_s).ok());
        // The second withdrawal finds "N" already written and is refused with notLost.
        const Outcome second = secondPcWhileOpen(first, [](Tdbhouse &pc2) { return withdrawLoss(pc2, u"C003"_s); });
        EXPECT_EQ(second.text(), losstext::notLost());
    }
    EXPECT_EQ(flagOf(u"C003"_s), u"N");
}

QUORVEL_BACKENDS(CardLoss);

} // namespace
