/*
 * Checks the rendered pages of the top-up voucher and the daily top-up list. A fresh voucher comes
 * from voucherOfTopUp() with a TopUpDone and the session, a reprint comes from voucherForReprint()
 * with a StoredVoucher, and the daily list comes from result rows. Each result is read back by the
 * label of each text on the page. The voucher must fit on one JIS B5 page. The printed amount
 * differs by path: a fresh voucher shows the cash taken, and a reprint shows the credited amount.
 */
#include <gtest/gtest.h>

#include "cards/topup.h"
#include "cards/topupvoucher.h"
#include "core/report/reportengine.h"
#include "core/session.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// A fixed print time makes the daily list's zbrq text predictable: it reads "2024-05-06 10:31:05".
const QDateTime printTime {QDate(2024, 5, 6), QTime(10, 31, 5)};

// Describes a top-up of 100 cash credited as 120, which moves the balance from 30 to 150.
TopUpDone aTopUp()
{
    TopUpDone d;
    d.czpzh = u"CZ2405060010001"_s;
    d.khkh = u"8001"_s;
    d.khmc = u"张三"_s;
    d.before = Money::fromString(u"30");
    d.after = Money::fromString(u"150");
    d.cash = Money::fromString(u"100");
    d.credited = Money::fromString(u"120");
    d.czrq = QDateTime(QDate(2024, 5, 6), QTime(10, 30));
    return d;
}

// Flags any label that appears other than exactly once; when the label is missing, it returns an
// empty string through QStringList::value.
QString only(const ReportPage &page, const QString &label)
{
    const QStringList texts = page.textsFrom(label);
    EXPECT_EQ(texts.size(), 1) << label.toStdString();
    return texts.value(0);
}

TEST(TopUpVoucherTest, PrintsTheCashAndTheStoredBalancesOnOneB5Page)
{
    Session session;
    session.CurrentOperatorName = u"李四"_s;
    // An empty left-margin setting gives the reference position for the shift checked at the end.
    const PageModel pages = renderTopUpVoucher(voucherOfTopUp(aTopUp(), session), {}, printTime);
    ASSERT_EQ(pages.pageCount(), 1);
    EXPECT_EQ(pages.pageSize.id(), QPageSize::JisB5);
    const ReportPage &p = pages.pages.first();
    const struct {
        QString label;
        QString text;
    } expected[] = {{u"title"_s, u"充值凭证表"_s}, {u"czpzh"_s, u"CZ2405060010001"_s}, {u"khkh"_s, u"8001"_s},
        {u"khmc"_s, u"张三"_s}, {u"czrq"_s, u"2024-05-06"_s}, {u"bcczje"_s, u"充值金额"_s}, {u"bccz"_s, u"100"_s},
        {u"yye"_s, u"30"_s}, {u"xye"_s, u"150"_s}, {u"dx"_s, u"壹佰伍拾元整"_s}, {u"jz"_s, u"李四"_s}};
    // bccz shows the cash of 100, not the credited 120, under the caption 充值金额; dx spells out the
    // new balance of 150.
    for (const auto &e : expected)
        EXPECT_EQ(only(p, e.label), e.text) << e.label.toStdString();
    // These captions are fixed texts with no label, so they are looked up by their text.
    for (const QString &caption : {u"NO:"_s, u"原余额"_s, u"人民币"_s, u"(大写)"_s, u"记帐:"_s, u"持卡人签名:"_s})
        EXPECT_TRUE(p.find(caption)) << caption.toStdString();

    // The left-margin setting moves the whole voucher.
    const PageModel moved = renderTopUpVoucher(voucherOfTopUp(aTopUp(), session), u"30"_s, printTime);
    // A margin setting of "30" places the voucher number 20 units right of where the empty setting
    // puts it.
    EXPECT_DOUBLE_EQ(
        moved.pages.first().find(u"CZ2405060010001"_s)->rect.left(), p.find(u"CZ2405060010001"_s)->rect.left() + 20);
}

TEST(TopUpVoucherTest, AReprintShowsTheCreditedAmountUnderItsOwnTitle)
{
    StoredVoucher s;
    s.czpzh = u"CZ2405060010001"_s;
    s.khkh = u"8001"_s;
    s.khmc = u"张三"_s;
    s.yye = Money::fromString(u"30");
    s.xye = Money::fromString(u"150.5");
    s.czje = Money::fromString(u"120.5");
    s.xsje = Money::fromString(u"100");
    s.czrq = QDateTime(QDate(2024, 5, 6), QTime(10, 30, 2));
    s.jsr = u"王五"_s;
    const ReportPage p = renderTopUpVoucher(voucherForReprint(s), {}, printTime).pages.value(0);
    // A reprint has its own title and shows czje (120.5), the credited amount, rather than xsje
    // (100), the cash.
    EXPECT_EQ(only(p, u"title"_s), u"Lumaro充值凭证表"_s);
    EXPECT_EQ(only(p, u"bccz"_s), u"120.5"_s);
    EXPECT_EQ(only(p, u"xye"_s), u"150.5"_s);
    // The amount in words follows the new balance 150.5, so the 0.5 becomes 伍角.
    EXPECT_EQ(only(p, u"dx"_s), u"壹佰伍拾元伍角整"_s);
    // A reprint shows the top-up time to the second, while a fresh voucher shows only the date.
    EXPECT_EQ(only(p, u"czrq"_s), u"2024-05-06 10:30:02"_s);
    // The operator printed is the stored jsr, not the session's operator.
    EXPECT_EQ(only(p, u"jz"_s), u"王五"_s);
}

TEST(TopUpVoucherTest, DailyListHasALinePerVoucherAndTheCashTotal)
{
    const QStringList columns {
        u"czpzh"_s, u"khmc"_s, u"yye"_s, u"czje"_s, u"xye"_s, u"khkh"_s, u"jsr"_s, u"xsje"_s, u"fd"_s};
    // Two vouchers from different branches and operators; the second has a fractional cash amount
    // of 80.25.
    const Rows rows = makeReportRows(columns,
        {{u"CZ2405060010001"_s, u"张三"_s, 30.0, 120.0, 150.0, u"8001"_s, u"李四"_s, 100.0, u"01"_s},
            {u"CZ2405060020001"_s, u"王五"_s, 0.0, 80.5, 80.5, u"8002"_s, u"赵六"_s, 80.25, u"02"_s}});
    const PageModel pages = renderDailyTopUpList(rows, printTime);
    ASSERT_EQ(pages.pageCount(), 1);
    const ReportPage &p = pages.pages.first();
    EXPECT_EQ(p.textsFrom(u"czpzh"_s), (QStringList {u"CZ2405060010001"_s, u"CZ2405060020001"_s}));
    // Amounts are printed with two decimals, so 120.0 becomes "120.00".
    EXPECT_EQ(p.textsFrom(u"czje"_s), (QStringList {u"120.00"_s, u"80.50"_s}));
    // The cash total is 100 + 80.25 = 180.25.
    EXPECT_EQ(p.textsFrom(u"SUM(xsje)"_s), QStringList {u"180.25"_s});
    EXPECT_EQ(only(p, u"jbr"_s), u"李四"_s); // the first voucher's operator
    EXPECT_EQ(only(p, u"zbrq"_s), u"2024-05-06 10:31:05"_s);
    for (const QString &caption : {u"充值日报表"_s, u"凭证号"_s, u"姓 名"_s, u"可消费金额"_s, u"收现"_s, u"分店号"_s,
             u"合计:"_s, u"制表日期:"_s, u"经手人:"_s})
        EXPECT_TRUE(p.find(caption)) << caption.toStdString();

    // With no rows, nothing is rendered at all, not even a page with only headings.
    EXPECT_TRUE(renderDailyTopUpList({}, printTime).isEmpty());
}

} // namespace
