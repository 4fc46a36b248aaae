#include "stockfixture.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class StockInputTest : public StockFixture { };

// A quantity or price is digits with at most one point and four decimals, below the ceiling:
// no receipt lowers the stock and no price is negative.
TEST_P(StockInputTest, QuantitiesAndPricesOutsideTheBoxFormAreRefused)
{
    const struct {
        StockDoc doc;
        QString quantity, price, text, focus;
    } cases[] = {
        {StockDoc::Receipt, u"-5"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Issue, u"-5"_s, u"1"_s, u"出库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"+5"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"1e3"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"1 000"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"1000000000"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"1.00001"_s, u"1"_s, u"入库数量格式不对，应为数字！"_s, u"Edit2"_s},
        {StockDoc::Receipt, u"2"_s, u"-0.01"_s, u"购进单价格式不对，应为数字！"_s, u"Edit3"_s},
        {StockDoc::Issue, u"2"_s, u"-0.01"_s, u"出库单价格式不对，应为数字！"_s, u"Edit3"_s},
        {StockDoc::Receipt, u"2"_s, u"1000000000"_s, u"购进单价格式不对，应为数字！"_s, u"Edit3"_s},
        {StockDoc::Receipt, u"2"_s, u"0.12345"_s, u"购进单价格式不对，应为数字！"_s, u"Edit3"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quantity.toStdString() + " at " + c.price.toStdString());
        const Outcome o = add(c.doc, u"可乐"_s, c.quantity, c.price);
        EXPECT_EQ(o.status, Outcome::Status::Refused);
        EXPECT_EQ(o.text(), c.text);
        EXPECT_EQ(o.focus, c.focus);
    }
    EXPECT_EQ(count(u"select count(*) from cprkb"_s) + count(u"select count(*) from cpckb"_s), 0);

    // The largest values the boxes take: four decimals, just below the ceiling; the amount fits.
    ASSERT_TRUE(add(StockDoc::Issue, u"可乐"_s, u"999999.9999"_s, u"999999.9999"_s).ok());
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select ckje from cpckb"_s)), m("999999999800"));
}

QUORVEL_BACKENDS(StockInputTest);

} // namespace
