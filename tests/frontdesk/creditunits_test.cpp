/*
 * Tests the table editor of credit units: which new units save, when an existing unit may change
 * its code, and when a unit may be deleted. The fixture reaches the editor's TableRows through
 * table(), and add builds a row from a code and a name and saves it. units and iidOf read qddwb
 * directly to check what was kept.
 */
#include <optional>

#include <gtest/gtest.h>

#include "frontdesk/creditfixture.h"
#include "frontdesk/settlement/creditunits.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CreditUnitsTest : public CreditFixture {
protected:
    Outcome add(const QString &code, const QString &name)
    {
        TableRow row;
        row.set(u"dwbh"_s, code);
        row.set(u"dwmc"_s, name);
        return table().save(row);
    }
    // count() here reads back the single iid that the query returns.
    qint64 iidOf(const QString &code) { return count(u"select iid from qddwb where dwbh= :c"_s, {{u"c"_s, code}}); }
    qint64 units() { return count(u"select count(*) from qddwb"_s); }

    TableRows &table()
    {
        // Built on first use, so it opens on the fixture's db() only after SetUp has run.
        if (!m_units)
            m_units.emplace(db());
        return m_units->table();
    }

    std::optional<CreditUnits> m_units;
};

TEST_P(CreditUnitsTest, ANewUnitNeedsACodeAndANameOfItsOwn)
{
    const struct {
        QString code, name;
        Outcome::Status status;
        QString message;
    } cases[] = {
        {u""_s, u"丙单位"_s, Outcome::Status::Silent, {}},
        {u"D03"_s, u""_s, Outcome::Status::Silent, {}},
        {u"D03"_s, u"甲单位"_s, Outcome::Status::Refused, u"签单单位名称相同不能保存！"_s},
        {u"D01"_s, u"丙单位"_s, Outcome::Status::Refused, u"签单单位编号相同不能保存！"_s},
    };
    // An empty code or name is refused without a message, and a name or code already used by D01
    // is refused with its own message. None of these adds a row, so two units remain.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code.toStdString() + "/" + c.name.toStdString());
        const Outcome r = add(c.code, c.name);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(units(), 2);
    }
    EXPECT_TRUE(add(u"D03"_s, u"丙单位"_s).ok());
    EXPECT_EQ(units(), 3);
}

// A unit with unpaid bills may be renamed, but its code stays while the bills name it: a new code
// would leave them without a unit, as a delete would. Paid, the code may change.
TEST_P(CreditUnitsTest, AnExistingUnitMayTakeAnotherNameButNotAnotherCode)
{
    signedBill(u"B2"_s, u"D02"_s);
    auto row = table().loadRow(iidOf(u"D02"_s));
    ASSERT_TRUE(row);
    // D02 takes D01's name; for an existing unit this is accepted, unlike the same name on a new
    // unit.
    row->set(u"dwmc"_s, u"甲单位"_s);
    EXPECT_TRUE(table().save(*row).ok());
    row->set(u"dwbh"_s, u"D01"_s);
    EXPECT_EQ(table().save(*row).text(), u"签单单位编号相同不能保存！");
    row->set(u"dwbh"_s, u""_s);
    EXPECT_FALSE(table().save(*row).ok());
    // A fresh code is refused with the delete message while B2 still names D02.
    row->set(u"dwbh"_s, u"D09"_s);
    EXPECT_EQ(table().save(*row).text(), u"该单位还有未补交的签单，不能删除！");
    EXPECT_EQ(count(u"select count(*) from qddwb where dwbh='D02' and dwmc='甲单位'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from qddwb where dwbh='D09'"_s), 0);

    ASSERT_TRUE(payCreditLater(db(), m_session, {.reallsh = u"B2"_s, .unitCode = u"D02"_s, .methodIndex = 0}).ok());
    // Once B2 is paid, the same row with D09 saves and replaces D02.
    EXPECT_TRUE(table().save(*row).ok());
    EXPECT_EQ(count(u"select count(*) from qddwb where dwbh='D09'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from qddwb where dwbh='D02'"_s), 0);
}

TEST_P(CreditUnitsTest, AUnitStaysWhileItHasUnpaidBills)
{
    signedBill(u"B1"_s);
    signedBill(u"B2"_s, u"D02"_s);
    // D01 still has B1 unpaid.
    const Outcome refused = table().remove(iidOf(u"D01"_s));
    EXPECT_EQ(refused.text(), u"该单位还有未补交的签单，不能删除！");
    EXPECT_EQ(units(), 2);

    ASSERT_TRUE(payCreditLater(db(), m_session, {.reallsh = u"B1"_s, .unitCode = u"D01"_s, .methodIndex = 0}).ok());
    EXPECT_TRUE(table().remove(iidOf(u"D01"_s)).ok());
    EXPECT_EQ(units(), 1);
}

QUORVEL_BACKENDS(CreditUnitsTest);

} // namespace
