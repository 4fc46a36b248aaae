/*
 * Tests the password rules of the two operations that ask for a card's password: changing it and
 * refunding the card. A table of cases gives each case a fresh card from the CardCounterTest
 * fixture, runs one operation and checks the result. A refusal must leave the database snapshot
 * unchanged, a change must store the locked, trimmed new password, and a refund must remove the
 * card row. A second test races two connections changing one card's password from the same old
 * one.
 */
#include <gtest/gtest.h>

#include "cards/cardpassword.h"
#include "cards/refund.h"
#include "cards/refundpasswordfixture.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// An empty subclass gives the parameterized suite its own name.
class CardPasswordTest : public CardCounterTest { };

// The password rules of the two operations that ask a card's password: which
// cards must give it, how it is compared (trimmed, through the cipher) and
// which new passwords the change refuses before anything is written.
TEST_P(CardPasswordTest, PasswordRulesOfChangeAndRefund)
{
    enum class Op { Change, Refund };
    struct Case {
        const char *name;
        Op op;
        const char *type;
        const char *stored;
        const char *typedNumber; // empty: the card's own number
        const char *oldOrBox;
        const char *newPassword = "";
        const char *confirmation = "";
        QString refusal {}; // empty: done
    };
    const Case cases[] = {
        {"change: wrong old password", Op::Change, "金卡", "123", "", "124", "555", "555", passwordtext::wrongOld()},
        {"change: a card without a password type still gives the old one", Op::Change, "普通卡", "888", "", "", "555",
            "555", passwordtext::oldEmpty()},
        {"change: the typed number and passwords are trimmed", Op::Change, "普通卡", "888", " %1 ", " 888 ", " 555",
            " 555"},
        {"change: seven digits are the most", Op::Change, "金卡", "123", "", "123", "1234567", "1234567"},
        {"change: eight digits are refused", Op::Change, "金卡", "123", "", "123", "12345678", "12345678",
            passwordtext::tooLong()},
        {"change: letters are refused", Op::Change, "金卡", "123", "", "123", "12a", "12a", passwordtext::digitsOnly()},
        {"change: a point is taken, as at the issue", Op::Change, "金卡", "123", "", "123", "1.5", "1.5"},
        {"change: a comma is refused", Op::Change, "金卡", "123", "", "123", "1,5", "1,5", passwordtext::digitsOnly()},
        {"change: empty new password", Op::Change, "金卡", "123", "", "123", "", "555", passwordtext::newEmpty()},
        {"change: empty confirmation", Op::Change, "金卡", "123", "", "123", "555", "",
            passwordtext::confirmationEmpty()},
        {"change: confirmation differs", Op::Change, "金卡", "123", "", "123", "555", "556", passwordtext::mismatch()},
        {"change: unknown card", Op::Change, "金卡", "123", "X9", "123", "555", "555", passwordtext::wrongOld()},
        {"refund: stored-value card, wrong password", Op::Refund, "金卡", "123", "", "124", "", "",
            refundtext::wrongPassword()},
        {"refund: card that holds no value, wrong password", Op::Refund, "会员卡", "123", "", "124", "", "",
            refundtext::wrongPassword()},
        {"refund: password type, empty box", Op::Refund, "会员卡", "123", "", "", "", "", refundtext::passwordEmpty()},
        {"refund: right password, trimmed box and number", Op::Refund, "金卡", "123", " %1 ", " 123 "},
        {"refund: no password type, empty box", Op::Refund, "储值卡", "888", "", ""},
        {"refund: no password type, anything typed", Op::Refund, "普通卡", "888", "", "999"},
        {"refund: the card's type row is gone", Op::Refund, "已删除", "123", "", "123", "", "",
            cardtext::typeMissing()},
    };
    // The counter gives every case its own card, C1, C2 and so on, so no case sees another's
    // changes.
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString khkh = u"C%1"_s.arg(++n);
        addCard(khkh, QString::fromUtf8(c.type), QString::fromUtf8(c.stored));
        // When typedNumber is given, "%1" is filled with the card's number inside the padding, to
        // test trimming.
        const QString number = *c.typedNumber ? QString::fromUtf8(c.typedNumber).arg(khkh) : khkh;
        // The snapshot is taken after the card is added, so any difference after a refused call
        // means that call wrote something.
        const QStringList before = snapshot();

        Outcome o;
        if (c.op == Op::Change)
            o = changeCardPassword(db(), cipher(),
                {number, QString::fromUtf8(c.oldOrBox), QString::fromUtf8(c.newPassword),
                    QString::fromUtf8(c.confirmation)});
        else
            o = refundCard(db(), m_session, cipher(), {number, QString::fromUtf8(c.oldOrBox)});

        if (!c.refusal.isEmpty()) {
            EXPECT_FALSE(o.ok());
            EXPECT_EQ(o.text(), c.refusal);
            EXPECT_EQ(snapshot(), before);
        } else if (c.op == Op::Change) {
            ASSERT_TRUE(o.ok()) << o.text().toStdString();
            EXPECT_EQ(o.text(), passwordtext::changed());
            // The stored value must equal a fresh lock of the trimmed confirmation. For example, "
            // 555" is stored as lock("555").
            EXPECT_EQ(storedPassword(khkh), cipher().lock(QString::fromUtf8(c.confirmation).trimmed()));
        } else {
            ASSERT_TRUE(o.ok()) << o.text().toStdString();
            // A successful refund deletes the card's fkb row.
            EXPECT_EQ(count(u"select count(*) from fkb where khkh = :k"_s, {{u"k"_s, khkh}}), 0);
        }
    }
}

// Two PCs change the same card's password from the same old one at once: the
// second waits for the first and then finds the old password no longer valid.
TEST_P(CardPasswordTest, OfTwoPcsChangingOneCardOnlyOneSucceeds)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s);
    // The first change stays uncommitted while the second connection tries "123" and must wait for
    // it.
    Transaction first(db());
    ASSERT_TRUE(changeCardPassword(db(), cipher(), {u"C1"_s, u"123"_s, u"555"_s, u"555"_s}).ok());
    const Outcome second = secondPcWhileOpen(first, [this](Tdbhouse &pc2) {
        return changeCardPassword(pc2, cipher(), {u"C1"_s, u"123"_s, u"777"_s, u"777"_s});
    });
    // After the first commit the stored password is "555", so the second change is refused with
    // wrongOld and its "777" is never stored.
    EXPECT_FALSE(second.ok());
    EXPECT_EQ(second.text(), passwordtext::wrongOld());
    EXPECT_EQ(storedPassword(u"C1"_s), cipher().lock(u"555"_s));
}

QUORVEL_BACKENDS(CardPasswordTest);

} // namespace
