/*
 * Provides the fixture for top-up tests: a fixed clock, a filled-in session, and helpers that seed
 * a card and read money columns back from fkb. prepare() pins the Clock to 2024-05-06 10:30 and
 * sets the session's business date and operator to that day. TearDown() releases the clock before
 * the base teardown runs. addCard() writes one TopUpCardSeed as a row of fkb plus a row of gsb.
 * stored() and money() give Money values to compare against.
 */
#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "cards/topup.h"
#include "core/clock.h"
#include "core/dbvalue.h"
#include "support/apptest.h"

namespace quorvel::test {

// A card of fkb with its loss flag, as an issue leaves it.
struct TopUpCardSeed {
    // Has no default, so every seed must set its own card number; stored() looks up "8001" unless
    // told otherwise.
    QString khkh;
    QString ye = QStringLiteral("30");
    QString cvalue = QStringLiteral("30");
    QString kbz = QStringLiteral("是");
    QString khmc = QStringLiteral("张三");
    QString tell = QStringLiteral("13800000000");
    QString fd = QStringLiteral("01");
    // Written to gsb.gsflag by addCard(), not to fkb.
    QString gsflag = QStringLiteral("N");
};

// The counter of one PC on business day 2024-05-06, clock at 10:30.
class TopUpTest : public AppTest {
protected:
    void prepare() override
    {
        Clock::set(now());
        // The business date is the business day at midnight, while the clock stands at 10:30 on
        // the same day.
        m_session.BusinessDate = QDateTime(businessDay(), QTime(0, 0));
        m_session.CurrentOperatorName = QStringLiteral("李四");
        m_session.CurrentUserId = QStringLiteral("001");
    }
    void TearDown() override
    {
        // Resets the clock before the base teardown, so no later test sees the pinned time.
        Clock::reset();
        AppTest::TearDown();
    }

    static QDate businessDay() { return {2024, 5, 6}; }
    static QDateTime now() { return {QDate(2024, 5, 6), QTime(10, 30, 0)}; }

    void addCard(const TopUpCardSeed &c)
    {
        // The card kind klx is always written as '金卡', whatever the seed holds.
        db().exec(QStringLiteral("insert into fkb(khkh, khmc, tell, ye, cvalue, kbz, fd, klx) "
                                 "values(:khkh, :khmc, :tell, :ye, :cvalue, :kbz, :fd, '金卡')"),
            {{QStringLiteral("khkh"), c.khkh}, {QStringLiteral("khmc"), c.khmc}, {QStringLiteral("tell"), c.tell},
                {QStringLiteral("ye"), c.ye}, {QStringLiteral("cvalue"), c.cvalue}, {QStringLiteral("kbz"), c.kbz},
                {QStringLiteral("fd"), c.fd}});
        db().exec(QStringLiteral("insert into gsb(khkh, sfzh, gsflag) values(:khkh, :khmc, :flag)"),
            {{QStringLiteral("khkh"), c.khkh}, {QStringLiteral("khmc"), c.khmc}, {QStringLiteral("flag"), c.gsflag}});
    }

    // The column name is put into the statement text as given, so it must name a column of fkb;
    // only the card number is bound.
    Money stored(const QString &column, const QString &khkh = QStringLiteral("8001"))
    {
        return Money::fromVariant(db().scalar(
            QStringLiteral("select %1 from fkb where khkh = :khkh").arg(column), {{QStringLiteral("khkh"), khkh}}));
    }

    // Parses Latin-1 text, so only plain ASCII amounts such as "150.5" belong here.
    static Money money(const char *text) { return Money::fromString(QString::fromLatin1(text)); }
};

} // namespace quorvel::test
