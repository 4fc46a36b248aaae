/*
 * Fixture for the stock tests: prepare pins the clock to a fixed day, makes operator "a" with id
 * "001" the session, and seeds three stock-kept items, two in one class and one in another. The
 * helpers read an item's stored stock and add document lines with defaults, and TearDown undoes
 * the clock before the base teardown.
 */
#pragma once

#include "core/clock.h"
#include "core/money.h"
#include "stock/stockdocuments.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

// Two stock-kept drinks and a snack, counter clock on a fixed day, operator "a".
class StockFixture : public AppTest {
protected:
    static QDateTime now() { return QDateTime(QDate(2026, 3, 1), QTime(10, 0)); }

    void prepare() override
    {
        // A line typed with an empty date takes this pinned day.
        Clock::set(now());
        m_session.CurrentUserCode = u"a"_s;
        m_session.CurrentUserId = u"001"_s;
        m_session.CurrentOperatorName = u"张三"_s;
        addStockItem(u"可乐"_s, u"kl"_s, u"饮料"_s, u"5"_s);
        addStockItem(u"矿泉水"_s, u"kqs"_s, u"饮料"_s, u"10"_s);
        addStockItem(u"薯片"_s, u"sp"_s, u"零食"_s, u"3"_s);
    }
    void TearDown() override
    {
        Clock::reset();
        AppTest::TearDown();
    }

    void addStockItem(const QString &name, const QString &initials, const QString &itemClass, const QString &stock)
    {
        // Each item gets two rows, an item row and a stock row, and the stock row holds the
        // starting quantity that stockOf reads.
        seed::item(
            db(), {.xmmc = name, .xl = itemClass, .dw = u"瓶"_s, .pyjsm = initials, .cost = u"2"_s, .stockKept = true});
        seed::stock(db(), {.xmmc = name, .cplb = itemClass, .pyjsm = initials, .dw = u"瓶"_s, .kcsl = stock});
    }

    // Passing on reads through another connection; null means the fixture's own db().
    Money stockOf(const QString &item, Tdbhouse *on = nullptr)
    {
        return Money::fromVariant(
            (on ? *on : db()).scalar(u"select kcsl from cpkcb where xmmc = :x"_s, {{u"x"_s, item}}));
    }
    static Money m(const char *text) { return Money::fromString(QString::fromLatin1(text)); }

    // The session and the connection default to the fixture's. Class 饮料, unit 瓶 and date
    // 2026-03-01 are fixed for every item, so 薯片 is also added under 饮料.
    Outcome add(StockDoc doc, const QString &item, const QString &quantity, const QString &price = u"1.5"_s,
        const Session *session = nullptr, Tdbhouse *on = nullptr)
    {
        StockLineEntry e {.xmmc = item,
            .pyjsm = {},
            .cplb = u"饮料"_s,
            .dw = u"瓶"_s,
            .quantity = quantity,
            .price = price,
            .operatorName = u"张三"_s,
            .date = u"2026-03-01"_s};
        return addLine(on ? *on : db(), session ? *session : m_session, doc, e);
    }
};

} // namespace quorvel::test
