/*
 * Tests RowSetModel, a read-only table model built from a GridDef of column definitions. Data goes
 * in through setRecords or setRows and is read back through index data, formatted by
 * DisplayDelegate::text. The local helpers build a QSqlRecord from name/value pairs and read a
 * cell's shown text. FixedPages, a RowPages that serves pages from a list, lets scrolling through
 * canFetchMore/fetchMore be compared with fetchAll.
 */
#include <QSqlField>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>

#include "core/money.h"
#include "widgets/displaydelegate.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// Fields are appended in list order. Each field takes its value's own metatype, so a string value
// gives a text field, as a driver that returns numbers or dates as text would.
QSqlRecord record(const QList<std::pair<QString, QVariant>> &values)
{
    QSqlRecord r;
    for (const auto &[name, value] : values) {
        QSqlField f(name, value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

QString shown(const RowSetModel &model, int row, int column)
{
    // Reads through the delegate's formatting, so the tests compare the text a view shows rather
    // than the raw data.
    return DisplayDelegate::text(model.index(row, column).data());
}

} // namespace

// Records as either driver returns them (numerics as text, dates as text) are
// shown by their column's kind; hidden columns are left out.
TEST(RowSetModel, ShowsRecordsByTheKindOfTheirColumn)
{
    // Seven columns with one hidden leave six visible, which is why columnCount is 6. Hiding iid
    // also moves xsje from section 2 to section 1.
    RowSetModel model({{
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number},
        {.name = u"iid"_s, .caption = u"iid"_s, .kind = CellKind::Number, .hidden = true},
        {.name = u"xsje"_s, .caption = u"金额"_s, .kind = CellKind::Money},
        {.name = u"sl"_s, .caption = u"数量"_s, .kind = CellKind::Quantity},
        {.name = u"djsj"_s, .caption = u"登记时间"_s, .kind = CellKind::DateTime},
        {.name = u"rq"_s, .caption = u"日期"_s, .kind = CellKind::Date},
        {.name = u"bz"_s, .caption = u"备注"_s},
    }});
    model.setRecords({
        record({{u"XH"_s, u"3"_s}, {u"iid"_s, 9}, {u"xsje"_s, u"30.5000"_s}, {u"sl"_s, u"2.2500"_s},
            {u"djsj"_s, u"2024-05-01 10:20:30"_s}, {u"rq"_s, u"2024-05-01 00:00:00"_s}, {u"bz"_s, u"  空  "_s}}),
        record({{u"xh"_s, QVariant()}, {u"xsje"_s, 1234567.0}, {u"sl"_s, 1.0}}),
    });

    ASSERT_EQ(model.columnCount(), 6);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), u"金额");
    const QStringList first {shown(model, 0, 0), shown(model, 0, 1), shown(model, 0, 2), shown(model, 0, 3),
        shown(model, 0, 4), shown(model, 0, 5)};
    // Traced: money "30.5000" shows as "30.50" and quantity "2.2500" as "2.25". The Date column
    // drops the "00:00:00" time part, and the plain column keeps the surrounding spaces.
    EXPECT_EQ(
        first, (QStringList {u"3"_s, u"30.50"_s, u"2.25"_s, u"2024-05-01 10:20:30"_s, u"2024-05-01"_s, u"  空  "_s}));
    // A missing value stays empty; a large amount never turns into an exponent.
    EXPECT_EQ(shown(model, 1, 0), QString());
    EXPECT_EQ(shown(model, 1, 1), u"1234567.00");
    // A quantity of 1.0 shows as "1", with no fixed decimals as Money has.
    EXPECT_EQ(shown(model, 1, 2), u"1");
    EXPECT_EQ(shown(model, 1, 3), QString());
}

TEST(RowSetModel, ColoursRowsAndIsReadOnly)
{
    RowSetModel model({{{.name = u"xmmc"_s, .caption = u"项目名称"_s}}});
    model.setRowColour(
        [](const QVariantMap &row) { return row.value(u"paid"_s).toBool() ? QColor(Qt::green) : QColor(); });
    model.setRows({{{u"xmmc"_s, u"可乐"_s}, {u"paid"_s, true}}, {{u"xmmc"_s, u"茶"_s}}});
    EXPECT_EQ(model.index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::green));
    EXPECT_FALSE(model.index(1, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}

namespace {

// Pages handed out one after another.
class FixedPages final : public RowPages {
public:
    explicit FixedPages(QList<Rows> pages)
        : m_pages(std::move(pages))
    {
    }
    // The page-size argument is ignored, and once the list is used up an empty page is returned.
    Rows next(int) override { return m_pages.isEmpty() ? Rows() : m_pages.takeFirst(); }
    // Joins every remaining page in order and leaves the list empty, so atEnd() is true
    // afterwards.
    Rows rest() override
    {
        Rows all;
        while (!m_pages.isEmpty())
            all += m_pages.takeFirst();
        return all;
    }
    bool atEnd() const override { return m_pages.isEmpty(); }

private:
    QList<Rows> m_pages;
};

} // namespace

// Rows read a page at a time keep every value by its column, hidden ones too, whether the view
// scrolls a page at a time or an export asks for the rest; a column a page lacks stays empty.
TEST(RowSetModel, PagedRowsKeepEveryValueByColumn)
{
    const GridDef grid {{
        {.name = u"fwy"_s, .caption = u"服务员"_s},
        {.name = u"tcje"_s, .caption = u"提成"_s, .kind = CellKind::Money},
        {.name = u"reallsh"_s, .caption = u"单号"_s, .hidden = true},
    }};
    // Builds rows from up to to−1. Odd and even i get different fwy names, tcje is i as text and
    // reallsh is "B" followed by i, so every row can be checked by its index.
    const auto page = [](int from, int to) {
        Rows rows;
        for (int i = from; i < to; ++i)
            rows << record({{u"fwy"_s, i % 2 ? u"张三"_s : u"李四"_s}, {u"tcje"_s, QString::number(i)},
                {u"reallsh"_s, u"B%1"_s.arg(i)}});
        return rows;
    };
    for (const bool scrolled : {true, false}) {
        SCOPED_TRACE(scrolled ? "scrolled" : "rest at once");
        RowSetModel model(grid);
        // Rows 0–1 are given directly. FixedPages supplies rows 2–3 and then one record with only
        // fwy, for five rows in all.
        model.setRecords(
            page(0, 2), std::make_shared<FixedPages>(QList<Rows> {page(2, 4), {record({{u"fwy"_s, u"王五"_s}})}}), 2);
        if (scrolled) {
            while (model.canFetchMore({}))
                model.fetchMore({});
        } else {
            model.fetchAll();
        }
        ASSERT_EQ(model.rowCount(), 5);
        for (int i = 0; i < 4; ++i) {
            // row() returns hidden columns such as reallsh too. It holds tcje as the Money parsed
            // from the text, not as the text itself.
            EXPECT_EQ(model.row(i),
                (QVariantMap {{u"fwy"_s, i % 2 ? u"张三"_s : u"李四"_s},
                    {u"tcje"_s, QVariant::fromValue(Money::fromString(QString::number(i)))},
                    {u"reallsh"_s, u"B%1"_s.arg(i)}}));
            // For example, i = 3 gives tcje "3", which shows as "3.00".
            EXPECT_EQ(shown(model, i, 1), u"%1.00"_s.arg(i));
        }
        EXPECT_EQ(model.row(4).value(u"fwy"_s), u"王五"_s);
        // The last record had no reallsh or tcje, so both come back invalid rather than empty
        // strings.
        EXPECT_FALSE(model.row(4).value(u"reallsh"_s).isValid());
        EXPECT_FALSE(model.index(4, 1).data().isValid());
    }
}
