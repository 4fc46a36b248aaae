/*
 * Defines two narrow settlement slips on an A4 page, a plain one and a card one, and renders them
 * from the label values of a SettlementSlip. Both layouts share the page setup (startSlip), the
 * two title rows (titles), caption-and-value pairs (captioned) and the common label map
 * (commonTexts). Each render function adds the labels only its slip has, and gives QRLabel23 that
 * slip's own default when the slip leaves it unset. The card render first passes the lines through
 * withCardSlipColumns, which adds the two columns its detail row reads. Those columns exist only
 * on that path.
 */
#include "frontdesk/slips/settlementslip.h"

#include <QSqlField>

#include "core/report/labeltexts.h"
#include "core/report/reportengine.h"
#include "core/vocabulary.h"
#include "frontdesk/settlement/cashierdesk.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

ReportFont titleFont()
{
    return ReportFont::pixels(u"宋体"_s, 19);
}

ReportFont textFont()
{
    return ReportFont::pixels(u"宋体"_s, 13);
}

// Only the plain slip's detail fields use this 12-pixel 仿宋_GB2312 font; every other text is 宋体 at
// 13 or 19 pixels.
ReportFont lineFont()
{
    return ReportFont::pixels(u"仿宋_GB2312"_s, 12);
}

ReportFont boldFont()
{
    return ReportFont::pixels(u"宋体"_s, 13, true);
}

void startSlip(ReportLayout &r, double sideMargin)
{
    // Top and bottom margins are fixed at 10 mm. The side margin comes from the caller: 1 mm for
    // the plain slip and 3 mm for the card slip.
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(QMarginsF(sideMargin, 10, sideMargin, 10));
    // Print-if-empty keeps a slip with no lines printing its header and summary.
    r.setPrintIfEmpty(true);
    r.setDefaultFont(textFont());
}

void titles(ReportBand &h, double width)
{
    // The two title rows take y 0 to 16, which is why the first captioned row of each slip starts
    // at y 18.
    h.addLabel(u"qgsmc"_s, {0, 0, width, 8}).withFont(titleFont()).aligned(Qt::AlignHCenter | Qt::AlignVCenter);
    h.addText({0, 8, width, 8}, u"结算单"_s).withFont(titleFont()).aligned(Qt::AlignHCenter | Qt::AlignVCenter);
}

// A caption and the label that follows it on one row.
void captioned(ReportBand &b, double x, double y, double captionWidth, double valueWidth, const QString &caption,
    const QString &label)
{
    // The value label starts where the caption ends. For example, captioned(h, 37, 18, 18, 20, …)
    // places the caption at 37–55 and the label at 55–75, matching the card slip's width of 75.
    b.addText({x, y, captionWidth, 5}, caption);
    b.addLabel(label, {x + captionWidth, y, valueWidth, 5});
}

// The labels both slips fill the same way.
LabelTexts commonTexts(const SettlementSlip &s)
{
    // QRLabel23 is left out here because each slip supplies its own default caption for it. The
    // card-only labels are added by renderCardSettlementSlip.
    return {{u"qgsmc"_s, s.qgsmc}, {u"qrbz"_s, s.qrbz}, {u"qrfjh"_s, s.qrfjh}, {u"qzdlsh"_s, s.qzdlsh},
        {u"qrzt"_s, s.qrzt}, {u"qrsj"_s, s.qrsj}, {u"qfwy"_s, s.qfwy}, {u"qjzr"_s, s.qjzr}, {u"qsgdh"_s, s.qsgdh},
        {u"QRLabel22"_s, s.QRLabel22}, {u"qyfje"_s, s.qyfje}, {u"qsdje"_s, s.qsdje}, {u"QRLabel24"_s, s.QRLabel24},
        {u"qzl"_s, s.qzl}};
}

// The card slip's "单价" and "时长" columns. A time-fee line keeps its base price in sl and its
// base minutes in yfhdj; under these captions it shows its fee and its minutes instead.
const QString CardSlipPrice = u"slipdj"_s;
const QString CardSlipDuration = u"slipsc"_s;

// Each row is taken by value, so the caller's rows are untouched and only the returned copies
// carry the extra columns. A time-fee line gets slipdj from xsje and slipsc from xhsj. Any other
// line gets slipdj from yfhdj and slipsc from sl, so its quantity appears under 时长.
Rows withCardSlipColumns(const Rows &lines)
{
    Rows out;
    out.reserve(lines.size());
    for (Row line : lines) {
        // A line counts as a time fee only when its xl text equals itemclass::timeFee() exactly.
        const bool timeFee = dbText(line.value(u"xl"_s)) == itemclass::timeFee();
        const auto copied = [&](const QString &name, const QString &from) {
            // The field is copied from the row with its value and then renamed, so the row keeps
            // the source column and gains a second one under the new name.
            QSqlField f = line.field(from);
            f.setName(name);
            return f;
        };
        line.append(copied(CardSlipPrice, timeFee ? u"xsje"_s : u"yfhdj"_s));
        line.append(copied(CardSlipDuration, timeFee ? u"xhsj"_s : u"sl"_s));
        out << line;
    }
    return out;
}

} // namespace

ReportLayout plainSettlementSlipLayout()
{
    // The plain slip is a 65 mm strip. With a 1 mm side margin it occupies the left edge of the A4
    // page.
    constexpr double w = 65;
    ReportLayout r(u"结算单"_s, ReportUnit::Millimetre);
    startSlip(r, 1);

    ReportBand &h = r.pageHeader();
    titles(h, w);
    // The header rows are 5 mm apart, at y 18 to 38. The rule at 44.5 closes them, inside a band
    // height of 46.
    captioned(h, 0, 18, 12, 53, u"船号："_s, u"qrfjh"_s);
    captioned(h, 0, 23, 12, 53, u"单号："_s, u"qzdlsh"_s);
    captioned(h, 0, 28, 20, 45, u"结帐状态："_s, u"qrzt"_s);
    captioned(h, 0, 33, 20, 45, u"开始时间："_s, u"qrsj"_s);
    captioned(h, 0, 38, 20, 45, u"结束时间："_s, u"qfwy"_s);
    h.addLine({0, 44.5, w, 44.5});
    h.height = 46;

    // The plain slip groups on qqd.dl but has only a group header and no footer, so it prints no
    // category subtotals.
    ReportGroup &g = r.addGroup(u"qqd.dl"_s);
    ReportBand &heading = g.header.addChild(10);
    heading.addText({0, 2.5, 26, 5}, u"消费项目名称"_s);
    // The render always supplies QRLabel5 from the slip, whose default is 数量. The 基本 set here is
    // only the design text.
    heading.addLabel(u"QRLabel5"_s, {26, 0, 12, 5}, u"基本"_s);
    heading.addText({26, 5, 12, 5}, u"价格"_s);
    heading.addText({38, 2.5, 12, 5}, u"时长/分"_s);
    heading.addText({50, 2.5, 15, 5}, u"金额"_s).aligned(Qt::AlignRight | Qt::AlignVCenter);

    ReportBand &d = r.detail();
    d.height = 5;
    d.addField(u"xmmcbz"_s, {0, 0, 26, 5}).withFont(lineFont());
    // The 0 format prints sl and xhsj without decimals, while the amount keeps two.
    d.addField(u"sl"_s, {26, 0, 12, 5}, u"0"_s).withFont(lineFont());
    d.addField(u"xhsj"_s, {38, 0, 12, 5}, u"0"_s).withFont(lineFont());
    d.addField(u"zkhje"_s, {50, 0, 15, 5}, u"0.00"_s).withFont(lineFont()).aligned(Qt::AlignRight | Qt::AlignVCenter);

    ReportBand &s = r.summary();
    s.addLine({0, 1, w, 1});
    captioned(s, 0, 3, 16, 49, u"结帐人："_s, u"qjzr"_s);
    captioned(s, 0, 8, 20, 45, u"手工单号："_s, u"qsgdh"_s);
    s.addLabel(u"QRLabel22"_s, {0, 13, 30, 5}, u"优惠金额："_s);
    s.addLabel(u"qyfje"_s, {30, 13, 35, 5});
    s.addLabel(u"QRLabel23"_s, {0, 18, 30, 5}, u"折扣后总金额："_s);
    s.addLabel(u"qsdje"_s, {30, 18, 35, 5});
    s.addLabel(u"QRLabel24"_s, {0, 23, 30, 5}, u"其中赠卷金额:"_s);
    s.addLabel(u"qzl"_s, {30, 23, 35, 5});
    // The remark is wrapped in a 10 mm tall box at y 29, which fits inside the summary's 40 mm.
    s.addLabel(u"qrbz"_s, {0, 29, w, 10}).wrapped();
    s.height = 40;
    return r;
}

ReportLayout cardSettlementSlipLayout()
{
    // The card slip is 75 mm wide with a 3 mm side margin. Its header holds one more row than the
    // plain slip's, so the rule moves to 49.5.
    constexpr double w = 75;
    ReportLayout r(u"结算单"_s, ReportUnit::Millimetre);
    startSlip(r, 3);

    ReportBand &h = r.pageHeader();
    titles(h, w);
    captioned(h, 0, 18, 16, 21, u"桌台号："_s, u"qrfjh"_s);
    captioned(h, 37, 18, 18, 20, u"  服务员："_s, u"qfwy"_s);
    captioned(h, 0, 23, 20, 55, u"结帐单号："_s, u"qzdlsh"_s);
    captioned(h, 0, 28, 20, 55, u"开始时间："_s, u"qrsj"_s);
    captioned(h, 0, 33, 20, 17, u"结帐状态："_s, u"qrzt"_s);
    captioned(h, 37, 33, 18, 20, u"    人数："_s, u"qrs"_s);
    captioned(h, 0, 38, 20, 55, u"会员卡号："_s, u"qfykh"_s);
    // The balance captions are labels: a card without stored value prints neither.
    h.addLabel(u"QRLabel25"_s, {0, 43, 16, 5}, u"原余额："_s);
    h.addLabel(u"qyye"_s, {16, 43, 21, 5});
    h.addLabel(u"qyy"_s, {37, 43, 16, 5}, u"现余额："_s);
    h.addLabel(u"qxye"_s, {53, 43, 22, 5});
    h.addLine({0, 49.5, w, 49.5});
    h.height = 51;

    // Unlike the plain slip, each category ends with a footer showing its dl name and the
    // SUM(zkhje) subtotal.
    ReportGroup &g = r.addGroup(u"qqd.dl"_s);
    ReportBand &heading = g.header.addChild(7);
    heading.addText({0, 1, 30, 5}, u"消费项目名称"_s);
    heading.addText({30, 1, 15, 5}, u"单价"_s);
    heading.addText({45, 1, 12, 5}, u"时长"_s);
    heading.addText({57, 1, 18, 5}, u"金额"_s).aligned(Qt::AlignRight | Qt::AlignVCenter);
    g.footer.height = 6;
    g.footer.addField(u"dl"_s, {0, 0.5, 38, 5}).withFont(boldFont()).aligned(Qt::AlignRight | Qt::AlignVCenter);
    g.footer.addText({40, 0.5, 15, 5}, u"小计栏："_s).withFont(boldFont());
    g.footer.addExpression(u"SUM(zkhje)"_s, {55, 0.5, 20, 5}, u"0.00"_s)
        .withFont(boldFont())
        .aligned(Qt::AlignRight | Qt::AlignVCenter);

    ReportBand &d = r.detail();
    d.height = 5;
    d.addField(u"xmmcbz"_s, {0, 0, 30, 5});
    // The price and duration columns read the names added by withCardSlipColumns. Rows that have
    // not passed through it lack those columns.
    d.addField(CardSlipPrice, {30, 0, 15, 5}, u"0.00"_s);
    d.addField(CardSlipDuration, {45, 0, 12, 5});
    d.addField(u"zkhje"_s, {57, 0, 18, 5}, u"0.00"_s).aligned(Qt::AlignRight | Qt::AlignVCenter);

    ReportBand &s = r.summary();
    s.addText({40, 1, 15, 5}, u"总计栏："_s).withFont(boldFont());
    s.addExpression(u"SUM(zkhje)"_s, {55, 1, 20, 5}, u"0.00"_s)
        .withFont(boldFont())
        .aligned(Qt::AlignRight | Qt::AlignVCenter);
    s.addLine({0, 7, w, 7});
    captioned(s, 0, 9, 16, 59, u"结帐人："_s, u"qjzr"_s);
    captioned(s, 0, 14, 20, 55, u"手工单号："_s, u"qsgdh"_s);
    s.addLabel(u"QRLabel22"_s, {0, 19, 30, 5}, u"优惠金额："_s);
    s.addLabel(u"qyfje"_s, {30, 19, 45, 5});
    s.addText({0, 24, 30, 5}, u"消费总金额："_s);
    // The total before discount is computed by the engine from the lines' xsje, not passed in as a
    // label. named gives it the name qxfzje.
    s.addExpression(u"SUM(xsje)"_s, {30, 24, 45, 5}).named(u"qxfzje"_s);
    s.addLabel(u"QRLabel24"_s, {0, 29, 30, 5}, u"找零："_s);
    s.addLabel(u"qzl"_s, {30, 29, 45, 5});
    s.addLabel(u"QRLabel23"_s, {0, 34, 30, 5}, u"折扣后总金额："_s);
    s.addLabel(u"qsdje"_s, {30, 34, 45, 5});
    s.addLabel(u"qrbz"_s, {0, 40, w, 10}).wrapped();
    s.height = 51;
    return r;
}

PageModel renderPlainSettlementSlip(
    const SettlementSlip &slip, const Rows &lines, const QString &strleft, const QDateTime &printTime)
{
    // The plain slip adds only QRLabel5 and QRLabel23 to the common labels. When QRLabel23 is
    // unset it defaults to plainTotal(), and the slip's card fields are not passed.
    return renderWithTexts(plainSettlementSlipLayout(),
        commonTexts(slip)
            + LabelTexts {{u"QRLabel5"_s, slip.QRLabel5},
                {u"QRLabel23"_s, slip.QRLabel23.value_or(slipcaption::plainTotal())}},
        strleft, lines, printTime);
}

PageModel renderCardSettlementSlip(
    const SettlementSlip &slip, const Rows &lines, const QString &strleft, const QDateTime &printTime)
{
    // When QRLabel23 is unset, the card slip uses cardCharged(). The card fields are added to the
    // common labels, and the lines get their two computed columns before rendering.
    return renderWithTexts(cardSettlementSlipLayout(),
        commonTexts(slip)
            + LabelTexts {{u"QRLabel23"_s, slip.QRLabel23.value_or(slipcaption::cardCharged())}, {u"qrs"_s, slip.qrs},
                {u"qfykh"_s, slip.qfykh}, {u"QRLabel25"_s, slip.QRLabel25}, {u"qyye"_s, slip.qyye},
                {u"qyy"_s, slip.qyy}, {u"qxye"_s, slip.qxye}},
        strleft, withCardSlipColumns(lines), printTime);
}

} // namespace quorvel
