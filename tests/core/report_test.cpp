/*
 * Tests the report engine: a ReportLayout holds bands (page header, title, column header, group
 * headers and footers, detail, summary with child bands, page footer) whose sizes are in
 * millimetres or pixels, and render lays the rows out on pages as a PageModel of ReportPages
 * holding PageText items with their text, rectangle and source name. Fields print row columns
 * through formatting masks, and expressions such as SUM, COUNT, PAGENUMBER and DATE are parsed
 * when the layout is built and evaluated per group, page or report. The tests trace band order,
 * page and column breaks, exact sums, masks, margins and units, and refusal of bad masks,
 * expressions and rows. One fixture renders rows read from each database backend to show that both
 * print the same texts.
 */
#include <gtest/gtest.h>

#include <QSqlField>

#include "core/report/reportengine.h"
#include "core/report/reportlayout.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Print time handed to render; the DATE expression in the page footer shows it as 2024-05-01.
const QDateTime kPrintTime(QDate(2024, 5, 1), QTime(15, 30, 0));

// A4, margins 10 mm: bands of 6 mm; the page header (20) and the column header
// (6) leave 245 mm above the page footer (6), room for 40 bands per column.
ReportLayout testLayout(int columns = 1)
{
    // The report title set here comes back as PageModel::title, not as page text.
    ReportLayout r(QStringLiteral("分类收入报表"));
    r.setMargins(QMarginsF(10, 10, 10, 10));
    // Two columns are separated by a 10 mm gap, which the two-column test uses to place the right
    // column at 110.
    r.setColumns(columns, 10);
    // Lets an empty row set still produce one page with headers and the summary.
    r.setPrintIfEmpty(true);

    ReportBand &header = r.pageHeader();
    header.height = 14;
    // A named label prints only after setText gives it a value; with none set it is absent from
    // the page.
    header.addLabel(QStringLiteral("qgsmc"), {0, 0, 190, 8}).aligned(Qt::AlignHCenter);
    header.addText({0, 8, 190, 6}, QStringLiteral("结算单")).aligned(Qt::AlignHCenter);
    // The title band prints on the first page only; later pages go from the page header straight
    // to the column header.
    r.title().height = 6;
    r.title().addText({0, 0, 90, 6}, QStringLiteral("第一页标题"));

    r.columnHeader().height = 6;
    r.columnHeader().addText({0, 0, 40, 6}, QStringLiteral("项目"));
    r.columnHeader().addText({40, 0, 40, 6}, QStringLiteral("金额")).aligned(Qt::AlignRight);

    // Groups break whenever dl changes between consecutive rows; the table prefix qqd. is dropped
    // when matching the column.
    ReportGroup &g = r.addGroup(QStringLiteral("qqd.dl"));
    g.header.height = 6;
    g.header.addField(QStringLiteral("dl"), {0, 0, 40, 6});
    g.footer.height = 6;
    g.footer.addText({0, 0, 40, 6}, QStringLiteral("小计栏："));
    // The group footer's SUM covers only the rows of its own group, so it restarts with each
    // group.
    g.footer.addExpression(QStringLiteral("SUM(zkhje)"), {40, 0, 40, 6}, QStringLiteral("0.00"))
        .named(QStringLiteral("groupSum"))
        .aligned(Qt::AlignRight);

    r.detail().height = 6;
    r.detail().addField(QStringLiteral("xmmcbz"), {0, 0, 40, 6});
    r.detail().addField(QStringLiteral("zkhje"), {40, 0, 40, 6}, QStringLiteral("0.00")).aligned(Qt::AlignRight);

    ReportBand &summary = r.summary();
    summary.height = 6;
    summary.addText({0, 0, 20, 6}, QStringLiteral("总计栏："));
    summary.addExpression(QStringLiteral("SUM(zkhje)"), {20, 0, 20, 6}, QStringLiteral("0.00"))
        .named(QStringLiteral("total"));
    // A child band of 6 mm printed directly under the summary band.
    ReportBand &more = summary.addChild(6);
    more.addExpression(QStringLiteral("SUM(yfhdj*sl)"), {0, 0, 20, 6}).named(QStringLiteral("products"));
    // COUNT counts the detail rows of the whole report.
    more.addExpression(QStringLiteral("COUNT"), {20, 0, 20, 6}).named(QStringLiteral("count"));

    r.pageFooter().height = 6;
    r.pageFooter().addExpression(QStringLiteral("PAGENUMBER"), {0, 0, 20, 6}).named(QStringLiteral("page"));
    // pageSum sums only the rows printed on its own page.
    r.pageFooter()
        .addExpression(QStringLiteral("SUM(zkhje)"), {20, 0, 30, 6}, QStringLiteral("0.00"))
        .named(QStringLiteral("pageSum"));
    r.pageFooter().addExpression(QStringLiteral("DATE"), {60, 0, 30, 6}, QStringLiteral("yyyy-mm-dd"));
    return r;
}

// Column names in the order that lines() and the test rows supply their values.
const QStringList kLineColumns = {QStringLiteral("dl"), QStringLiteral("xmmcbz"), QStringLiteral("zkhje"),
    QStringLiteral("yfhdj"), QStringLiteral("sl")};

// Builds count rows in category dl named prefix1..prefixN, each with amount, price and quantity
// 1.0, so each group sum equals its row count.
QList<QVariantList> lines(const QString &dl, int count, const QString &prefix)
{
    QList<QVariantList> out;
    for (int i = 1; i <= count; ++i)
        out << QVariantList {dl, prefix + QString::number(i), 1.0, 1.0, 1.0};
    return out;
}

// Throws rather than returning null, so a missing text fails the test with its name instead of
// crashing.
const PageText &textOf(const ReportPage &page, const QString &text)
{
    const PageText *t = page.find(text);
    if (!t)
        throw std::runtime_error("text not on the page: " + text.toStdString());
    return *t;
}

TEST(ReportEngine, GroupsPrintTheirRowsAndSumsThenTheTotals)
{
    ReportLayout r = testLayout();
    r.setText(QStringLiteral("qgsmc"), QStringLiteral("湖心游船"));
    // The category comes back after another one: a new group, as the rows are ordered.
    const auto rows = makeReportRows(kLineColumns,
        {
            {QStringLiteral("吧台"), QStringLiteral("啤酒"), 12.5, 6.25, 2.0},
            {QStringLiteral("吧台"), QStringLiteral("可乐"), 13.0, 6.5, 2.0},
            {QStringLiteral("厨部"), QStringLiteral("炒饭"), 8.0, 8.0, 1.0},
            {QStringLiteral("吧台"), QStringLiteral("矿泉水"), 3.0, 3.0, 1.0},
        });

    const PageModel model = r.render(rows, kPrintTime);

    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.title, u"分类收入报表");
    // Texts come out in band order: page header, title, column header, each group with its lines
    // and subtotal, summary and its child, then the page footer.
    const QStringList expected = {
        QStringLiteral("湖心游船"),
        QStringLiteral("结算单"),
        QStringLiteral("第一页标题"),
        QStringLiteral("项目"),
        QStringLiteral("金额"), //
        QStringLiteral("吧台"),
        QStringLiteral("啤酒"),
        QStringLiteral("12.50"),
        QStringLiteral("可乐"),
        QStringLiteral("13.00"),
        QStringLiteral("小计栏："),
        QStringLiteral("25.50"), //
        QStringLiteral("厨部"),
        QStringLiteral("炒饭"),
        QStringLiteral("8.00"),
        QStringLiteral("小计栏："),
        QStringLiteral("8.00"), //
        QStringLiteral("吧台"),
        QStringLiteral("矿泉水"),
        QStringLiteral("3.00"),
        QStringLiteral("小计栏："),
        QStringLiteral("3.00"), //
        QStringLiteral("总计栏："),
        QStringLiteral("36.50"),
        QStringLiteral("36.5"),
        QStringLiteral("4"), //
        QStringLiteral("1"),
        QStringLiteral("36.50"),
        QStringLiteral("2024-05-01"),
    };
    EXPECT_EQ(model.pages.at(0).textList(), expected);

    // Bands stack downwards from the top margin; the page footer sits on the bottom margin.
    const ReportPage &page = model.pages.at(0);
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("湖心游船")).rect.top(), 10);
    // The column header sits below the page header (14) and the title (6): 10 + 14 + 6 = 30.
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("项目")).rect.top(), 10 + 14 + 6);
    // The first detail line follows the column header (6) and the group header (6): 42.
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("啤酒")).rect.top(), 10 + 14 + 6 + 6 + 6);
    // The page footer's top is the paper height less the bottom margin and its own height: 297 -
    // 10 - 6 = 281.
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("2024-05-01")).rect.top(), 297 - 10 - 6);
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("2024-05-01")).rect.left(), 10 + 60);
}

TEST(ReportEngine, ProductSumsAreExact)
{
    ReportLayout r(QStringLiteral("t"));
    r.summary().height = 6;
    r.summary().addExpression(QStringLiteral("SUM(yfhdj*sl)"), {0, 0, 30, 6}).named(QStringLiteral("plain"));
    r.summary()
        .addExpression(QStringLiteral("SUM(yfhdj * sl) - SUM(zkhje)"), {30, 0, 30, 6}, QStringLiteral("0.00"))
        .named(QStringLiteral("masked"));
    // 3.3333 x 2.5 = 8.33325, rounded half to even to 8.3332; 0.1 x 3 ten times is 3 exactly.
    QList<QVariantList> values = {{QStringLiteral("a"), QStringLiteral("x"), 0.1, QStringLiteral("3.3333"), 2.5}};
    for (int i = 0; i < 10; ++i)
        values << QVariantList {QStringLiteral("a"), QStringLiteral("y"), 0.1, 0.1, 3.0};

    const PageModel model = r.render(makeReportRows(kLineColumns, values), kPrintTime);

    ASSERT_EQ(model.pageCount(), 1);
    EXPECT_EQ(model.pages.at(0).textsFrom(QStringLiteral("plain")), QStringList {QStringLiteral("11.3332")});
    EXPECT_EQ(model.pages.at(0).textsFrom(QStringLiteral("masked")), QStringList {QStringLiteral("10.23")});
}

TEST(ReportEngine, MasksFormatNumbersDatesAndTexts)
{
    struct Case {
        QVariant value;
        const char *mask;
        QString expected;
    };
    const QDateTime t(QDate(2024, 5, 1), QTime(9, 5, 7));
    // Number masks use 0 for a digit that always prints, # for one that may be dropped and , for
    // grouping; other characters are copied.
    const Case cases[] = {
        {12.5, "0.00", QStringLiteral("12.50")},
        {2.5, "0", QStringLiteral("2")}, // half to even, as Money rounds
        {3.5, "0", QStringLiteral("4")},
        {-0.125, "0.00", QStringLiteral("-0.12")},
        {1234567.891, "#,##0.00", QStringLiteral("1,234,567.89")},
        {0.5, "#.##", QStringLiteral(".5")},
        {5, "00", QStringLiteral("05")},
        {30, "0.00元", QStringLiteral("30.00元")},
        {12.5, "", QStringLiteral("12.5")},
        {QStringLiteral("12.5000"), "0.0", QStringLiteral("12.5")},
        {QStringLiteral("散客"), "0.00", QStringLiteral("散客")},
        {QVariant(QMetaType::fromType<double>()), "0.00", QString()},
        {t, "yyyy-mm-dd", QStringLiteral("2024-05-01")},
        {t, "yyyy-mm-dd hh:nn:ss", QStringLiteral("2024-05-01 09:05:07")},
        {t, "hh:mm", QStringLiteral("09:05")},
        {t, "yyyy年mm月dd日", QStringLiteral("2024年05月01日")},
        {t, "", QStringLiteral("2024-05-01 09:05:07")},
        {QDateTime(QDate(2024, 5, 1), QTime(0, 0)), "", QStringLiteral("2024-05-01")},
        {QStringLiteral("2024-05-01 09:05:07"), "mm-dd hh:mm", QStringLiteral("05-01 09:05")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " / " + c.mask);
        // Each value is wrapped in a one-column row so it is read the way a database column would
        // be.
        const auto rows = makeReportRows({QStringLiteral("v")}, {{c.value}});
        EXPECT_EQ(formatReportValue(ReportValue::fromColumn(rows.first(), 0), QString::fromUtf8(c.mask)), c.expected);
    }

    ReportBand band;
    // Masks that cannot be parsed are refused by isValidReportMask and by addField, so a bad mask
    // fails when the layout is built rather than at print time.
    for (const char *bad : {"abc", "0.#0", "0.0.0"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(isValidReportMask(QString::fromUtf8(bad)));
        EXPECT_THROW(band.addField(QStringLiteral("v"), {}, QString::fromUtf8(bad)), std::invalid_argument);
    }
}

TEST(ReportEngine, BadExpressionsAreRefusedWhenTheLayoutIsBuilt)
{
    // Refused: empty text, an unclosed call, nested aggregates, COUNT inside SUM, division, an
    // unknown function, a dangling operator and an unterminated string.
    for (const char *bad : {"", "SUM(", "SUM(SUM(sl))", "SUM(COUNT)", "sl/2", "AVG(sl)", "sl +", "'open"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ReportExpression::parse(QString::fromUtf8(bad)), std::invalid_argument);
    }
    // columns() reports the column names an expression reads, lower-cased and without their table
    // prefix.
    EXPECT_EQ(ReportExpression::parse(QStringLiteral("SUM(qqd.Yfhdj * 2) + 'x'")).columns(),
        QStringList {QStringLiteral("yfhdj")});
}

TEST(ReportEngine, PageBreaksRepeatThePageHeaderAndKeepAGroupHeaderWithItsFirstLine)
{
    ReportLayout r = testLayout();
    r.setText(QStringLiteral("qgsmc"), QStringLiteral("湖心游船"));
    // Title (6) and column header (6) leave 39 bands on page 1: the header of group B
    // would be the last one, so it moves to page 2 with its first line.
    QList<QVariantList> values = lines(QStringLiteral("A"), 37, QStringLiteral("a"));
    values << lines(QStringLiteral("B"), 3, QStringLiteral("b"));

    const PageModel model = r.render(makeReportRows(kLineColumns, values), kPrintTime);

    // The second page repeats the page header and column header but not the title, and group B's
    // header is carried over together with b1.
    ASSERT_EQ(model.pageCount(), 2);
    const ReportPage &first = model.pages.at(0);
    const ReportPage &second = model.pages.at(1);
    EXPECT_EQ(first.textList().mid(0, 5),
        (QStringList {QStringLiteral("湖心游船"), QStringLiteral("结算单"), QStringLiteral("第一页标题"),
            QStringLiteral("项目"), QStringLiteral("金额")}));
    EXPECT_EQ(second.textList().mid(0, 6),
        (QStringList {QStringLiteral("湖心游船"), QStringLiteral("结算单"), QStringLiteral("项目"),
            QStringLiteral("金额"), QStringLiteral("B"), QStringLiteral("b1")}));
    // Each page's subtotal and page sum cover only what printed there: 37 lines on the first page,
    // 3 on the second; the report total of 40 is on the last page.
    EXPECT_EQ(first.textsFrom(QStringLiteral("groupSum")), QStringList {QStringLiteral("37.00")});
    EXPECT_EQ(second.textsFrom(QStringLiteral("groupSum")), QStringList {QStringLiteral("3.00")});
    EXPECT_EQ(second.textsFrom(QStringLiteral("total")), QStringList {QStringLiteral("40.00")});
    EXPECT_EQ(first.textsFrom(QStringLiteral("page")), QStringList {QStringLiteral("1")});
    EXPECT_EQ(second.textsFrom(QStringLiteral("page")), QStringList {QStringLiteral("2")});
    EXPECT_EQ(first.textsFrom(QStringLiteral("pageSum")), QStringList {QStringLiteral("37.00")});
    EXPECT_EQ(second.textsFrom(QStringLiteral("pageSum")), QStringList {QStringLiteral("3.00")});
    // With no title on page 2, group B's header starts right under the column header at 30.
    EXPECT_DOUBLE_EQ(textOf(second, QStringLiteral("B")).rect.top(), 10 + 14 + 6);

    // Every line once, in order, and nothing runs into the page footer.
    QStringList printed;
    for (const ReportPage &page : model.pages) {
        printed << page.textsFrom(QStringLiteral("xmmcbz"));
        for (const PageText &t : page.texts) {
            // Only the page footer's own texts may sit below 281; DATE is the source name of the
            // unnamed DATE expression.
            if (t.source != u"page" && t.source != u"pageSum" && t.source != u"DATE") {
                // The 1e-9 allows for floating-point error in the stacked band positions.
                EXPECT_LE(t.rect.bottom(), 297 - 10 - 6 + 1e-9) << t.text.toStdString();
            }
        }
    }
    QStringList expected;
    // Collects the name of every line in input order to compare with what was printed.
    for (const QVariantList &v : values)
        expected << v.at(1).toString();
    EXPECT_EQ(printed, expected);
}

TEST(ReportEngine, TwoColumnsFillTheLeftColumnThenTheRightOne)
{
    ReportLayout r = testLayout(2);
    QList<QVariantList> values = lines(QStringLiteral("A"), 20, QStringLiteral("a"));
    values << lines(QStringLiteral("B"), 20, QStringLiteral("b"));

    const PageModel model = r.render(makeReportRows(kLineColumns, values), kPrintTime);

    // Column width (210 - 20 - 10) / 2 = 90: the right column starts at 10 + 90 + 10.
    ASSERT_EQ(model.pageCount(), 1);
    const ReportPage &page = model.pages.at(0);
    // In both columns the column header starts at 30, below the page header and title.
    const double columnTop = 10 + 14 + 6; // below the page header and the title
    QList<QPointF> captions;
    for (const PageText &t : page.texts) {
        if (t.text == u"项目")
            captions << t.rect.topLeft();
    }
    EXPECT_EQ(captions, (QList<QPointF> {QPointF(10, columnTop), QPointF(110, columnTop)}));
    // Left: A header, 20 lines, A footer, B header, b1..b17 = 40 bands.
    EXPECT_EQ(textOf(page, QStringLiteral("b17")).rect.topLeft(), QPointF(10, columnTop + 6 + 39 * 6));
    // b18 overflows to the right column, right under that column's own copy of the column header.
    EXPECT_EQ(textOf(page, QStringLiteral("b18")).rect.topLeft(), QPointF(110, columnTop + 6));
    // A field keeps its designed width of 40 inside a 90 mm column.
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("b18")).rect.width(), 40);
    EXPECT_EQ(
        page.textsFrom(QStringLiteral("groupSum")), (QStringList {QStringLiteral("20.00"), QStringLiteral("20.00")}));
    // The summary follows in the right column; page header and footer span the page.
    EXPECT_EQ(textOf(page, QStringLiteral("总计栏：")).rect.topLeft(), QPointF(110, columnTop + 6 + 4 * 6));
    EXPECT_DOUBLE_EQ(textOf(page, QStringLiteral("结算单")).rect.left(), 10);
    for (const PageText &t : page.texts) {
        if (t.source == u"pageSum") {
            // The page footer is placed against the page's left margin, not against the column.
            EXPECT_DOUBLE_EQ(t.rect.left(), 10 + 20);
        }
    }
    // Only the summary prints the overall total, once.
    EXPECT_EQ(page.textsFrom(QStringLiteral("total")), QStringList {QStringLiteral("40.00")});
}

TEST(ReportEngine, EmptyReportPrintsTitleAndSummaryOnlyWhenAsked)
{
    ReportLayout r = testLayout();
    const PageModel model = r.render({}, kPrintTime);
    ASSERT_EQ(model.pageCount(), 1);
    // With no rows: no qgsmc text because none was set, no group bands, totals of 0.00 and 0, page
    // number 1 and the print date.
    EXPECT_EQ(model.pages.at(0).textList(),
        (QStringList {QStringLiteral("结算单"), QStringLiteral("第一页标题"), QStringLiteral("项目"),
            QStringLiteral("金额"), QStringLiteral("总计栏："), QStringLiteral("0.00"), QStringLiteral("0"),
            QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0.00"), QStringLiteral("2024-05-01")}));

    r.setPrintIfEmpty(false);
    // Without printIfEmpty an empty row set yields no pages at all.
    EXPECT_TRUE(r.render({}, kPrintTime).isEmpty());
}

TEST(ReportEngine, NamedLabelsMarginsAndUnits)
{
    ReportLayout r = testLayout();
    // setText on a name that no label carries throws std::out_of_range.
    EXPECT_THROW(r.setText(QStringLiteral("nosuch"), QStringLiteral("x")), std::out_of_range);
    r.setText(QStringLiteral("qgsmc"), QStringLiteral("湖心游船"));
    EXPECT_EQ(r.text(QStringLiteral("qgsmc")), u"湖心游船");
    // Copying the layout gives an independent copy: hiding the label below leaves this one showing
    // it.
    const ReportLayout designed = r; // a copy per print leaves the design as it was
    r.setVisible(QStringLiteral("qgsmc"), false);
    EXPECT_EQ(r.render({}, kPrintTime).pages.at(0).find(QStringLiteral("湖心游船")), nullptr);
    EXPECT_NE(designed.render({}, kPrintTime).pages.at(0).find(QStringLiteral("湖心游船")), nullptr);

    // The left margin comes from the settings text in whole millimetres; bad text keeps it.
    EXPECT_TRUE(r.setLeftMarginSetting(QStringLiteral(" 3 ")));
    EXPECT_DOUBLE_EQ(textOf(r.render({}, kPrintTime).pages.at(0), QStringLiteral("结算单")).rect.left(), 3);
    EXPECT_FALSE(r.setLeftMarginSetting(QStringLiteral("2.5")));
    EXPECT_FALSE(r.setLeftMarginSetting(QStringLiteral("")));
    // The rejected settings left the margin at 3.
    EXPECT_DOUBLE_EQ(r.margins().left(), 3);

    // Pixel layouts: 96 pixels to the inch; B5 of the layouts is JIS B5.
    ReportLayout px(QStringLiteral("押金收款收据"), ReportUnit::Pixel);
    px.setPage(QPageSize::JisB5);
    px.setMargins(QMarginsF(0, 0, 0, 0));
    px.setPrintIfEmpty(true);
    px.pageHeader().height = 96;
    px.pageHeader().addText({96, 48, 192, 24}, QStringLiteral("押金收款收据"));
    const PageModel receipt = px.render({}, kPrintTime);
    // JIS B5 is 182 × 257 mm.
    EXPECT_EQ(receipt.paperSize(), QSizeF(182, 257));
    const QRectF rect = receipt.pages.at(0).texts.at(0).rect;
    // At 96 pixels to the inch, 96 px is 25.4 mm, 48 px is 12.7 mm and 192 px is 50.8 mm.
    EXPECT_DOUBLE_EQ(rect.left(), 25.4);
    EXPECT_DOUBLE_EQ(rect.top(), 12.7);
    EXPECT_DOUBLE_EQ(rect.width(), 50.8);

    ReportLayout wide(QStringLiteral("横向"));
    wide.setPage(QPageSize::A4, QPageLayout::Landscape);
    wide.setPrintIfEmpty(true);
    // Landscape swaps the A4 sides to 297 × 210.
    EXPECT_EQ(wide.render({}, kPrintTime).paperSize(), QSizeF(297, 210));
}

TEST(ReportEngine, RowsWithoutAColumnTheLayoutReadsAreRefused)
{
    const ReportLayout r = testLayout();
    const auto rows = makeReportRows({QStringLiteral("dl"), QStringLiteral("xmmcbz")}, {{QStringLiteral("吧台"), 1}});
    // The layout reads zkhje, yfhdj and sl, which these rows lack, so render throws
    // std::invalid_argument instead of printing blanks.
    EXPECT_THROW(r.render(rows, kPrintTime), std::invalid_argument);
}

// Rows read from either backend print the same texts.
class ReportBackendTest : public DbTest { };

TEST_P(ReportBackendTest, BothBackendsPrintAlike)
{
    // The same column kinds on each backend: djsj is a timestamp on Postgres and text on the other
    // backend.
    db().exec(QStringLiteral("create table report_scratch (k integer primary key, dl varchar(20), zkhje numeric(19,4), "
                             "sl numeric(19,4), djsj %1, djrq %1)")
                  .arg(db().isPostgres() ? QStringLiteral("timestamp(0)") : QStringLiteral("text")));
    const QString insert = QStringLiteral(
        "insert into report_scratch(k, dl, zkhje, sl, djsj, djrq) values(:k, :dl, :zkhje, :sl, :djsj, :djrq)");
    db().exec(insert,
        {{QStringLiteral("k"), 1}, {QStringLiteral("dl"), QStringLiteral("吧台")},
            {QStringLiteral("zkhje"), Money::fromString(u"12.5").toVariant()},
            {QStringLiteral("sl"), QStringLiteral("2.5")},
            {QStringLiteral("djsj"), QDateTime(QDate(2024, 5, 1), QTime(10, 0, 5))},
            {QStringLiteral("djrq"), QDate(2024, 5, 1)}});
    db().exec(insert,
        {{QStringLiteral("k"), 2}, {QStringLiteral("dl"), QStringLiteral("吧台")},
            {QStringLiteral("zkhje"), Money::fromString(u"3.3333").toVariant()}, {QStringLiteral("sl"), 1},
            {QStringLiteral("djsj"), QVariant()}, {QStringLiteral("djrq"), QDate(2024, 5, 2)}});
    // Rows come back with each backend's own value types; the report must print them the same way.
    const Rows rows = db().select(QStringLiteral("select * from report_scratch order by k"));

    ReportLayout r(QStringLiteral("t"));
    r.detail().height = 6;
    // Unmasked money prints in plain form; the 0.00 mask below gives two decimals.
    r.detail().addField(QStringLiteral("zkhje"), {0, 0, 10, 6});
    r.detail().addField(QStringLiteral("zkhje"), {10, 0, 10, 6}, QStringLiteral("0.00"));
    r.detail().addField(QStringLiteral("sl"), {20, 0, 10, 6});
    r.detail().addField(QStringLiteral("djsj"), {30, 0, 30, 6});
    r.detail().addField(QStringLiteral("djrq"), {60, 0, 30, 6});
    // hh:nn prints hours and minutes of djsj.
    r.detail().addField(QStringLiteral("djsj"), {90, 0, 30, 6}, QStringLiteral("hh:nn"));
    r.summary().height = 6;
    r.summary().addExpression(QStringLiteral("SUM(zkhje*sl)"), {0, 0, 30, 6});

    const PageModel model = r.render(rows, kPrintTime);

    ASSERT_EQ(model.pageCount(), 1);
    // Row 2's null djsj prints nothing, so it contributes only four texts; SUM(zkhje*sl) is 12.5 ×
    // 2.5 + 3.3333 × 1 = 34.5833.
    EXPECT_EQ(model.pages.at(0).textList(),
        (QStringList {QStringLiteral("12.5"), QStringLiteral("12.50"), QStringLiteral("2.5"),
            QStringLiteral("2024-05-01 10:00:05"), QStringLiteral("2024-05-01"), QStringLiteral("10:00"),
            QStringLiteral("3.3333"), QStringLiteral("3.33"), QStringLiteral("1"), QStringLiteral("2024-05-02"),
            QStringLiteral("34.5833")}));
}

// Runs the backend test on every backend.
QUORVEL_BACKENDS(ReportBackendTest);

} // namespace
