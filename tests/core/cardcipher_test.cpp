/*
 * Tests CardCipher, which locks card passwords into text for fkb.mm and unlocks them with the same
 * key. Locking is deterministic, so the database test finds a card by locking the typed password
 * and comparing it to the stored text through a query parameter. Wrong keys, bad text, tampering
 * and an empty key all surface as CardCipherError.
 */
#include <gtest/gtest.h>

#include "core/cardcipher.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

TEST(CardCipherTest, RoundTripIsDeterministicAndKeyed)
{
    const CardCipher cipher(QStringLiteral("qrv"));
    // The empty string is included, and even it must lock to something other than itself; the CJK
    // password checks that non-ASCII text round-trips.
    for (const QString &plain : {QString(), QStringLiteral("888"), QStringLiteral("1234567"), QStringLiteral("密码")}) {
        SCOPED_TRACE(plain.toStdString());
        const QString locked = cipher.lock(plain);
        EXPECT_NE(locked, plain);
        EXPECT_EQ(cipher.lock(plain), locked);
        EXPECT_EQ(cipher.unlock(locked), plain);
        EXPECT_LE(locked.size(), 100); // fits fkb.mm and gzkgs.xmm
    }
    EXPECT_NE(cipher.lock(QStringLiteral("123")), cipher.lock(QStringLiteral("124")));
    EXPECT_NE(CardCipher(QStringLiteral("abc")).lock(QStringLiteral("123")), cipher.lock(QStringLiteral("123")));
}

TEST(CardCipherTest, WrongKeyBadTextAndEmptyKeyAreErrors)
{
    const CardCipher cipher(QStringLiteral("qrv"));
    const QString locked = cipher.lock(QStringLiteral("123"));
    EXPECT_THROW(CardCipher(QStringLiteral("abc")).unlock(locked), CardCipherError);
    EXPECT_THROW(cipher.unlock(QStringLiteral("123")), CardCipherError);
    EXPECT_THROW(cipher.unlock(QStringLiteral("not base64 at all!")), CardCipherError);
    QString tampered = locked;
    // The third character from the end is flipped between 'A' and 'B', so it changes whatever it
    // was, and unlock must throw.
    tampered[tampered.size() - 3] = tampered[tampered.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_THROW(cipher.unlock(tampered), CardCipherError);
    // A cipher cannot be built with an empty key.
    EXPECT_THROW(CardCipher {QString()}, CardCipherError);
}

class CardCipherDbTest : public DbTest { };

TEST_P(CardCipherDbTest, StoredPasswordMatchesThroughAQueryParameter)
{
    const CardCipher cipher(QStringLiteral("qrv"));
    db().exec(QStringLiteral("insert into fkb(khkh, mm) values('C1', :mm)"),
        {{QStringLiteral("mm"), cipher.lock(QStringLiteral("123"))}});
    // Equality on the locked text finds the card because lock is deterministic: "123" matches one
    // row and "1234" none.
    auto count = [&](const QString &typed) {
        return db()
            .select(QStringLiteral("select khkh from fkb where khkh = 'C1' and mm = :mm"),
                {{QStringLiteral("mm"), cipher.lock(typed)}})
            .size();
    };
    EXPECT_EQ(count(QStringLiteral("123")), 1);
    EXPECT_EQ(count(QStringLiteral("1234")), 0);
    const Rows rows = db().select(QStringLiteral("select mm from fkb where khkh = 'C1'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(cipher.unlock(rows.first().value(0).toString()), QStringLiteral("123"));
}

QUORVEL_BACKENDS(CardCipherDbTest);

} // namespace
