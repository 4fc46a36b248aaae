/*
 * Checks the text-length rules on the counter's write paths. Text one character over its column is
 * refused with a fixed message and changes nothing. Text exactly as long as its column is stored,
 * with length counted in characters rather than UTF-16 units. NUL characters are dropped before
 * storing. SetUp adds one boat type, boats A01 and A02 and one waiter, then opens A02 with one
 * line, so the guest-data, gift and return cases have a running bill and a line to act on. Each
 * refusal case pairs an operation with its message and a probe query whose value must not change.
 */
#include <functional>

#include <gtest/gtest.h>

#include "admin/operators.h"
#include "admin/parameters.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rental/returnsgifts.h"
#include "frontdesk/rentalfixture.h"
#include "masterdata/chargeitems.h"
#include "masterdata/tariffs.h"
#include "masterdata/waiters.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Text typed past the width of its column, on the way in through the operations the counter uses.
class TextLengthTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        // Stop when the fixture skipped the test or failed fatally, since every step below needs
        // its setup.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        addBoat(u"A02"_s, u"脚踏船"_s);
        addWaiter(u"小李"_s);
        // A02 is opened here so later cases can save guest data against m_bill and gift or return
        // its line, while A01 stays free for the opening cases.
        const Result<Opening> opened = openRental(db(), m_session, opening(u"A02"_s));
        ASSERT_TRUE(opened.ok()) << opened.text().toStdString();
        m_bill = opened.value.billNumber;
        // The test reads this line's id back as the largest iid in ftxhmxlsb.
        addLine(u"A02"_s, u"10"_s);
    }

    // Fixed guests 2 and deposit 50 keep every field but the stretched one within its limit, so a
    // refusal can only come from the slip or the waiter.
    OpeningInput opening(const QString &boat, const QString &slip = u"S001"_s, const QString &waiter = u"小李"_s)
    {
        OpeningInput in;
        in.boatNumber = boat;
        in.slipNo = slip;
        in.waiter = waiter;
        in.guests = u"2"_s;
        in.deposit = u"50"_s;
        return in;
    }

    static TableRow row(const QString &column, const QString &value)
    {
        TableRow r;
        r.set(column, value);
        return r;
    }

    // A charge item complete enough to be saved.
    static TableRow item(const QString &name)
    {
        // Only the name varies; the other three columns take fixed values so the name's length
        // alone decides the outcome.
        TableRow r = row(u"xmmc"_s, name);
        r.set(u"dl"_s, u"吧台"_s);
        r.set(u"xl"_s, u"饮料"_s);
        r.set(u"dw"_s, u"瓶"_s);
        return r;
    }

    // Bill number of the rental opened on A02 in SetUp.
    QString m_bill;
};

// n characters, each outside the ASCII range as names at the counter are.
QString chars(int n, QChar c = u'船')
{
    // The default character is in the BMP, one UTF-16 unit, so size() and the character count
    // agree for these strings.
    return QString(n, c);
}

TEST_P(TextLengthTest, TooLongTextIsRefusedAndNothingIsStored)
{
    // Id of the line added in SetUp, taken as the largest iid, for the gift and return cases.
    const qint64 line = count(u"select max(iid) from ftxhmxlsb"_s);
    // Each case uses a value one character over its limit, e.g. 31 characters for a slip limited
    // to 30, and names the exact message expected.
    const struct {
        const char *what;
        std::function<QString()> run; // the operation's message
        QString message;
        QString probe; // a value the refusal must leave as it was
    } cases[] = {
        {"opening: slip number", [&] { return openRental(db(), m_session, opening(u"A01"_s, chars(31))).text(); },
            u"手工单号长度不能超过30个字符！"_s, u"select fjzt from ftb where fjh = 'A01'"_s},
        {"opening: waiter", [&] { return openRental(db(), m_session, opening(u"A01"_s, u"S1"_s, chars(41))).text(); },
            u"服务员长度不能超过40个字符！"_s, u"select count(*) from zdlshb"_s},
        {"guest data: slip number",
            [&] {
                return saveGuestData(db(), {u"A02"_s, m_bill, chars(31), u"小李"_s, u"3"_s}).text();
            },
            u"手工单号长度不能超过30个字符！"_s, u"select sgdh from ftb where fjh = 'A02'"_s},
        {"gift reason",
            [&] {
                // The gift probe joins tdyy and xmmcbz, with coalesce so a null tdyy does not make
                // the whole probe null; a change to either column shows.
                return performGift(db(), {u"A02"_s, line, chars(101)}).text();
            },
            u"赠送原因长度不能超过100个字符！"_s, u"select coalesce(tdyy, '') || xmmcbz from ftxhmxlsb"_s},
        {"return reason",
            [&] {
                // The return probe counts lines, so a refused return must add no reversing line.
                return performReturn(db(), m_session, {u"A02"_s, line, u"1"_s, chars(101)}).text();
            },
            u"退单原因长度不能超过100个字符！"_s, u"select count(*) from ftxhmxlsb"_s},
        {"waiter row",
            [&] {
                TableRow r = row(u"Ygxm"_s, chars(41));
                // Master-data rows are saved through their table, and the refusal comes back as
                // the Outcome's text.
                return Waiters(db()).table().save(r).text();
            },
            u"姓名长度不能超过40个字符！"_s, u"select count(*) from fwydjb"_s},
        {"waiter row, picked department",
            [&] {
                TableRow r = row(u"Ygxm"_s, u"小张"_s);
                // 小张 is within the name limit, so only the 81-character Bmmc can cause this
                // refusal.
                r.set(u"Bmmc"_s, chars(81));
                return Waiters(db()).table().save(r).text();
            },
            u"部门名称长度不能超过80个字符！"_s, u"select count(*) from fwydjb"_s},
        {"item name",
            [&] {
                TableRow r = item(chars(81));
                return ChargeItems(db()).table().save(r).text();
            },
            u"项目名称长度不能超过80个字符！"_s, u"select count(*) from sfxmb"_s},
        {"tariff boat type",
            [&] {
                return Tariffs(db()).add({u"否"_s, chars(81), u"60"_s, u"30"_s, u"30"_s, u"20"_s, u"0"_s}).text();
            },
            u"船类型长度不能超过80个字符！"_s, u"select count(*) from x_csb"_s},
        {"unit list entry", [&] { return Parameters(db()).addEntry(PickList::Units, chars(51)).texts.join(u'\n'); },
            u"数量单位长度不能超过50个字符！"_s, u"select count(*) from dwb"_s},
        {"company name on slips",
            [&] {
                // The probe joins gsmc and dz, so neither column may change when the 101-character
                // company name is refused.
                return Parameters(db()).savePrintInfo(chars(101), u"欢迎光临"_s, u"1"_s, *m_settings).texts.join(u'\n');
            },
            u"公司名称长度不能超过100个字符！"_s, u"select coalesce(gsmc, '') || coalesce(dz, '') from dycsb"_s},
        {"operator name",
            [&] {
                return OperatorService(db()).save({u"u9"_s, chars(11), u"009"_s}, u"123"_s, std::nullopt).text();
            },
            u"用户姓名长度不能超过10个字符！"_s, u"select count(*) from userk"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The probe is read before the operation so that any write the refusal should have
        // prevented shows as a changed value.
        const QString before = dbText(db().scalar(c.probe));
        EXPECT_EQ(c.run(), c.message);
        EXPECT_EQ(dbText(db().scalar(c.probe)), before);
    }
}

TEST_P(TextLengthTest, TextAsLongAsItsColumnIsStoredCountedInCharacters)
{
    // A character outside the BMP is two UTF-16 units but one character of varchar(30).
    const QString slip = chars(29) + QString::fromUcs4(U"\U00020000");
    // 29 one-unit characters plus one surrogate pair make 31 UTF-16 units but 30 characters,
    // exactly the slip limit, so the opening succeeds only when length is counted in characters.
    ASSERT_EQ(slip.size(), 31);
    // 40 characters, exactly the waiter limit that the refusal case exceeds by one.
    const QString waiter = chars(40, u'李');
    const Result<Opening> r = openRental(db(), m_session, opening(u"A01"_s, slip, waiter));
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(text(u"A01"_s, "sgdh"), slip);
    EXPECT_EQ(text(u"A01"_s, "fwy"), waiter);

    // 80 characters is the item-name limit; the save must succeed, and exactly one row with the
    // full name must exist afterwards.
    TableRow longest = item(chars(80));
    const Outcome saved = ChargeItems(db()).table().save(longest);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = :n"_s, {{u"n"_s, chars(80)}}), 1);
}

TEST_P(TextLengthTest, NulCharactersAreDroppedBeforeStoring)
{
    // Each NUL sits inside a value, e.g. S0, NUL, 1, and must be removed so that S01 is stored.
    const QChar nul(u'\0');
    const Result<Opening> r
        = openRental(db(), m_session, opening(u"A01"_s, u"S0"_s + nul + u"1"_s, u"小"_s + nul + u"李"_s));
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_EQ(text(u"A01"_s, "sgdh"), u"S01");
    EXPECT_EQ(text(u"A01"_s, "fwy"), u"小李");

    TableRow waiter = row(u"Ygxm"_s, u"张"_s + nul + u"三"_s);
    const Outcome saved = Waiters(db()).table().save(waiter);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    // The name is matched with the NUL gone, and pyjsm must come out as zs, so the derived column
    // is also built from 张三.
    EXPECT_EQ(count(u"select count(*) from fwydjb where ygxm = '张三' and pyjsm = 'zs'"_s), 1);

    // A trailing NUL on a unit entry is dropped, leaving 瓶.
    ASSERT_TRUE(Parameters(db()).addEntry(PickList::Units, u"瓶"_s + nul).ok());
    EXPECT_EQ(count(u"select count(*) from dwb where dwmc = '瓶'"_s), 1);
}

QUORVEL_BACKENDS(TextLengthTest);

} // namespace
