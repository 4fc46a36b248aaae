#include <gtest/gtest.h>

#include "core/columnwidth.h"
#include "core/money.h"
#include "core/tdbhouse.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// What an amount or quantity box accepts: digits with at most one point, below the
// ceiling, with the decimals the box allows. nullptr: refused.
TEST(TypedNumber, DigitsAndOnePointBelowTheCeiling)
{
    struct Case {
        const char *typed;
        int decimals;
        const char *read; // toPlainString, or nullptr when refused
    };
    const Case cases[] = {
        {"12.5", 2, "12.5"},
        {"  7 ", 2, "7"}, // outer blanks are trimmed
        {"", 2, "0"}, // an empty box reads as 0
        {".5", 2, "0.5"},
        {"5.", 2, "5"},
        {"12.34", 2, "12.34"},
        {"0.005", 2, nullptr}, // fractions of a cent
        {"12.345678", 2, nullptr},
        {"12.3456", 4, "12.3456"}, // stock prices keep four decimals
        {"12.34567", 4, nullptr},
        {"-5", 2, "-5"}, // read, so a caller can give its own range text
        {"+5", 2, nullptr},
        {"--5", 2, nullptr},
        {"-+5", 2, nullptr},
        {"1e3", 2, nullptr},
        {"1,000", 2, nullptr},
        {"1 000", 2, nullptr},
        {"- 5", 2, nullptr},
        {"5\u00a0", 2, "5"},
        {"1.2.3", 2, nullptr},
        {".", 2, nullptr},
        {"１２", 2, nullptr}, // full-width digits
        {"999999.99", 2, "999999.99"},
        {"999999.9999", 4, "999999.9999"},
        {"1000000", 2, nullptr}, // the ceiling itself
        {"1000000000", 4, nullptr},
        {"-1000000000", 2, nullptr},
        {"99999999999999999999", 2, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const auto m = Money::fromTyped(QString::fromUtf8(c.typed), c.decimals);
        if (c.read) {
            ASSERT_TRUE(m.has_value());
            EXPECT_EQ(m->toPlainString(), QString::fromLatin1(c.read));
        } else {
            EXPECT_FALSE(m.has_value()) << m->toPlainString().toStdString();
        }
    }
    EXPECT_EQ(Money::TypedCeiling, 1000000);
}

TEST(TypedNumber, NonNegativeRefusesEmptyAndEverySign)
{
    for (const char *refused : {"", "  ", "-5", "-0", "-0.01", "+1", "0.001", "1000000"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(Money::typedNonNegative(QString::fromLatin1(refused)).has_value());
    }
    EXPECT_EQ(Money::typedNonNegative(u" 0 "_s)->raw(), 0);
    EXPECT_EQ(Money::typedNonNegative(u"0.0001"_s, 4)->raw(), 1);
}

TEST(TypedText, ControlCharactersAreDroppedOnce)
{
    const QChar nul(u'\0');
    EXPECT_EQ(withoutControls(u"12"_s + nul + u"34"_s), u"1234");
    EXPECT_EQ(withoutControls(u"a\u0001b\u001fc\u007fd\u0085e"_s), u"abcde");
    EXPECT_EQ(withoutControls(u"行一\n行二\t\r"_s), u"行一\n行二\t\r"); // tab and line breaks stay
    EXPECT_EQ(typedKey(u" \u0000 C001\u0007 "_s), u"C001");
}

class BoundTextTest : public DbTest { };

// No statement can get a control character, so both backends store the same text.
TEST_P(BoundTextTest, TextIsStoredWithoutControlCharactersOnBothBackends)
{
    db().exec(u"create table scratch (k integer primary key, v varchar(20))"_s);
    const QString typed = u"C0"_s + QChar(u'\0') + u"01\u0001 张\t三"_s;
    db().exec(u"insert into scratch(k, v) values(1, :v)"_s, {{u"v"_s, typed}});
    EXPECT_EQ(dbText(db().scalar(u"select v from scratch where k = 1"_s)), u"C001 张\t三");
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from scratch where v = :v"_s, {{u"v"_s, typed}})), 1);
}

QUORVEL_BACKENDS(BoundTextTest);

} // namespace
