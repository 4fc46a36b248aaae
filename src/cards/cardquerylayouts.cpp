/*
 * Builds the printed layouts for the card queries that offer a preview. cardList starts from the
 * shared query layout, sets a portrait page, clears the page footer and adds a summary line. That
 * line holds a right-aligned label, one sum under a chosen column, and a tail drawn to its right,
 * such as the print date from printedAt or a page number. cardQueryLayout gives Issued, TopUps and
 * Balances their layouts and gives no layout to any other kind.
 */
#include "cards/cardquerylayouts.h"

#include "reports/querylayout.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

constexpr double RowHeight = 6;
const QString kMoney = u"0.00"_s;
const QString kDateTime = u"yyyy-mm-dd hh:nn:ss"_s;

// The house's list shape (title and captions on every page, one line per
// row) with the card lists' own summary: one sum under its column, then what
// follows it on the same line.
struct CardSummary {
    QString label;
    int under; // column index
    QString expression;
};

ReportLayout cardList(const QString &title, QPageSize::PageSizeId page, const QList<LayoutColumn> &columns,
    const CardSummary &sum, const std::function<void(ReportBand &, double x)> &tail, double fontPixels = 12)
{
    ReportLayout r = queryLayout({.title = title, .columns = columns, .fontPixels = fontPixels});
    r.setPage(page, QPageLayout::Portrait);
    r.pageFooter() = ReportBand {};
    // The sum's x is the total width of the columns before it. For the issued list, under 3 gives
    // 30 + 30 + 22 = 82 with width 24, so the label spans 55 to 80 and the tail starts at 111.
    // under must be a valid column index.
    double at = 0;
    for (int i = 0; i < sum.under; ++i)
        at += columns.at(i).width;
    const double width = columns.at(sum.under).width;
    ReportBand &summary = r.summary();
    summary.addText({at - 27, 1, 25, RowHeight}, sum.label).aligned(Qt::AlignRight);
    summary.addExpression(sum.expression, {at, 1, width, RowHeight}, kMoney).named(u"sum"_s);
    tail(summary, at + width + 5);
    return r;
}

// "打印日期" and the print time in the given mask.
auto printedAt(const QString &mask)
{
    // mask is captured by value, so the tail outlives the caller's string.
    return [mask](ReportBand &band, double x) {
        band.addText({x, 1, 20, RowHeight}, u"打印日期"_s);
        // A mask longer than ten characters prints the date and time; "yyyy-mm-dd", exactly ten
        // characters, prints only the date.
        band.addExpression(mask.size() > 10 ? u"DATETIME"_s : u"DATE"_s, {x + 20, 1, 40, RowHeight}, mask)
            .named(u"printed"_s);
    };
}

} // namespace

ReportLayout issuedCardsLayout()
{
    return cardList(u"发卡报表"_s, QPageSize::A4,
        {{u"卡号"_s, u"khkh"_s, 30, {}}, {u"姓名"_s, u"khmc"_s, 30, {}}, {u"操作员"_s, u"jsr"_s, 22, {}},
            {u"收现"_s, u"cvalue"_s, 24, kMoney}, {u"可消费金额"_s, u"ye"_s, 24, kMoney},
            {u"办卡日期"_s, u"bkrq"_s, 42, kDateTime}, {u"卡折扣"_s, u"kzk"_s, 16, {}}},
        {u"合计:"_s, 3, u"SUM(fkcx.cvalue)"_s}, [](ReportBand &band, double x) {
            band.addExpression(u"'---' + PAGENUMBER + '---'"_s, {x, 1, 30, RowHeight}).named(u"page"_s);
        });
}

// The sum sits under xsje at 30 + 20 + 14 = 64, and the tail starts at 89, in an 11-pixel font.
ReportLayout topUpsLayout()
{
    // Nine columns on a portrait page, each with room for 9999999.99.
    return cardList(u"充值查询报表"_s, QPageSize::A4,
        {{u"凭证号"_s, u"czpzh"_s, 30, {}}, {u"卡号"_s, u"khkh"_s, 20, {}}, {u"客户名称"_s, u"khmc"_s, 14, {}},
            {u"现收"_s, u"xsje"_s, 20, kMoney}, {u"充值金额"_s, u"czje"_s, 20, kMoney},
            {u"原余额"_s, u"yye"_s, 20, kMoney}, {u"现余额"_s, u"xye"_s, 20, kMoney},
            {u"充值日期"_s, u"czrq"_s, 36, kDateTime}, {u"经手人"_s, u"jsr"_s, 10, {}}},
        {u"充值合计:"_s, 3, u"SUM(czcx.xsje)"_s}, printedAt(kDateTime), 11);
}

ReportLayout balancesLayout()
{
    // Balances prints on B5, with only the date after the sum, whose column starts at 67.
    return cardList(u"余额查询报表"_s, QPageSize::JisB5,
        {{u"卡号"_s, u"khkh"_s, 24, {}}, {u"客户名称"_s, u"khmc"_s, 18, {}}, {u"联系电话"_s, u"tell"_s, 25, {}},
            {u"总充值金额"_s, u"cvalue"_s, 23, kMoney}, {u"余额"_s, u"ye"_s, 23, kMoney},
            {u"充值日期"_s, u"bkrq"_s, 40, kDateTime}},
        {u"充值合计:"_s, 3, u"SUM(yecx.cvalue)"_s}, printedAt(u"yyyy-mm-dd"_s));
}

ReportLayout pointsExchangesLayout()
{
    // Uses queryLayout's own sums, under column 2, and keeps its default page and footer.
    return queryLayout({.title = u"积分兑换明细表"_s,
        .columns = {{u"会员卡号"_s, u"khkh"_s, 30, {}}, {u"会员名称"_s, u"khmc"_s, 30, {}},
            {u"本次兑换积分"_s, u"bcdhjf"_s, 26, {}}, {u"余积分"_s, u"yjf"_s, 24, {}},
            {u"日期"_s, u"rq"_s, 26, u"yyyy-mm-dd"_s}, {u"操作员"_s, u"czy"_s, 24, {}}, {u"状态"_s, u"bz"_s, 20, {}}},
        .sums = {{2, u"SUM(bcdhjf)"_s, {}}}});
}

std::optional<ReportLayout> cardQueryLayout(CardQueryKind kind)
{
    switch (kind) {
    case CardQueryKind::Issued:
        return issuedCardsLayout();
    case CardQueryKind::TopUps:
        return topUpsLayout();
    case CardQueryKind::Balances:
        return balancesLayout();
    default:
        // Any other kind gets no layout.
        return std::nullopt;
    }
}

} // namespace quorvel
