/*
 * Seeds the card-loss tests. The clock is fixed at replacedAt, so every replacement log carries
 * that time, and the session operator is set because replacements record it. A001 has every
 * related row the replacement renames, one per table, while B002 has only its card row. Passwords
 * are locked through the settings-based cipher, so the tests must use the same cipher() to compare
 * them.
 */
#pragma once

#include <memory>

#include <QDateTime>
#include <QTemporaryDir>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/clock.h"
#include "core/tglobal.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

// Two cards: "A001", a stored-value card whose type needs a password, with its
// issue record, points rows and flag row; "B002", a plain card of a type
// without password that never got its flag row.
class CardLossTest : public AppTest {
protected:
    void prepare() override
    {
        // The fixed time becomes the hkrq of any replacement, which the tests compare with
        // replacedAt().
        Clock::set(replacedAt());
        m_session.CurrentOperatorName = u"王五"_s;
        seed::cardType(db(), {.klx = u"金卡"_s, .sfymm = true, .sfczk = true});
        seed::cardType(db(), {.klx = u"普通卡"_s, .sfymm = false, .sfczk = false});
        seed::card(db(),
            {.khkh = u"A001"_s,
                .khmc = u"张三"_s,
                .sfzh = u"110101"_s,
                .addr = u"湖滨路1号"_s,
                .tell = u"5551234"_s,
                .bkrq = issuedAt(),
                .cvalue = u"100"_s,
                .mm = cipher().lock(u"123"_s),
                .ye = u"88.5"_s,
                .kbz = u"是"_s,
                .klx = u"金卡"_s,
                .kdhzjf = u"12.5"_s,
                .fd = u"01"_s});
        seed::lossFlag(db(), u"A001"_s, u"张三"_s, u"N"_s);
        // One row in each of the issue table and the three points tables, so the tests can count
        // rows moving to the new number.
        db().exec(u"insert into bkpzh(khkh, khmc, cvalue, ye) values('A001', '张三', 100, 100)"_s);
        for (const char *table : {"xs_jfb", "xs_jfbbak", "xf_jfmxb"})
            db().exec(u"insert into %1(khkh) values('A001')"_s.arg(QLatin1String(table)));
        // B002 holds the default password locked, as a card of a type without a password would.
        seed::card(db(),
            {.khkh = u"B002"_s,
                .khmc = u"李四"_s,
                .mm = cipher().lock(defaultCardPassword()),
                .ye = u"0"_s,
                .kbz = u"否"_s,
                .klx = u"普通卡"_s});
    }
    void TearDown() override
    {
        // The clock is reset so a later test does not inherit the fixed time.
        Clock::reset();
        AppTest::TearDown();
    }

    static QDateTime issuedAt() { return {QDate(2026, 3, 1), QTime(10, 0, 0)}; }
    static QDateTime replacedAt() { return {QDate(2026, 5, 20), QTime(14, 30, 5)}; }
    CardCipher cipher() const { return cardCipher(*m_settings); }
    QString flagOf(const QString &khkh)
    {
        return dbText(db().scalar(u"select gsflag from gsb where khkh = :k"_s, {{u"k"_s, khkh}}));
    }
    qint64 rowsOf(const QString &table, const QString &column, const QString &value)
    {
        // Table and column are spliced into the SQL text, and only the value is bound. Callers
        // pass fixed table and column names.
        return count(u"select count(*) from %1 where %2 = :v"_s.arg(table, column), {{u"v"_s, value}});
    }

    QTemporaryDir m_dir;
    // m_settings is initialised from m_dir's path, which works only because m_dir is declared
    // first.
    std::unique_ptr<TGlobal> m_settings = std::make_unique<TGlobal>(m_dir.filePath(u"q.ini"_s));
};

} // namespace quorvel::test
