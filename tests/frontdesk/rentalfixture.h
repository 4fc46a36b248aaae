/*
 * Builds a front-desk test world on top of AppTest. SetUp pins the clock at now(), fills the
 * session as an admin operator and creates a settings file in a temporary directory; TearDown
 * resets the clock and then runs DbTest's teardown. The add helpers write boat types, boats,
 * tariffs, waiters, reservations and open lines straight into the database. boat and text read a
 * boat row back for assertions. Boats and waiters take rising order numbers from counters kept per
 * fixture.
 */
#pragma once

#include <memory>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "core/clock.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

// Boats, types, tariffs and waiters for the front-desk tests, with the clock
// fixed at kNow and an admin session.
class RentalFixture : public AppTest {
protected:
    static QDateTime now() { return QDateTime(QDate(2026, 7, 14), QTime(10, 30, 0)); }
    static QDate today() { return now().date(); }

    void SetUp() override
    {
        AppTest::SetUp();
        // If the base setup was skipped or failed, the clock, session and settings are left unset.
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::set(now());
        m_session.CurrentUserCode = QStringLiteral("admin");
        m_session.CurrentUserId = QStringLiteral("001");
        m_session.CurrentOperatorName = QStringLiteral("张三");
        m_session.DepositStartsTiming = QStringLiteral("是");
        m_settings = std::make_unique<TGlobal>(m_settingsDir.filePath(QStringLiteral("quorvel.ini")));
    }
    void TearDown() override
    {
        // Clock::set is static, so the clock is reset here to keep the fixed time out of later
        // tests.
        Clock::reset();
        DbTest::TearDown();
    }

    void addType(const QString &type, const QString &price = QStringLiteral("30"))
    {
        seed::boatType(db(), {.ftlx = type, .dj = price});
    }
    void addBoat(const QString &number, const QString &type, const QString &state = QStringLiteral("空闲"),
        const QString &card = {})
    {
        // For example, the first addBoat("A01", "T") stores the name "A01 T" with order number 1.
        // An empty card stores seed::Text() instead.
        seed::boat(db(),
            {.fjh = number,
                .fjmc = number + u' ' + type,
                .fjzt = state,
                .ftlx = type,
                .xh = ++m_boats,
                .snr = card.isEmpty() ? seed::Text() : card});
    }
    void addTariff(const QString &type, const QString &holiday, const QString &jbsj, const QString &jbjg,
        const QString &waitsj, const QString &cgsj, const QString &cgjg)
    {
        seed::tariff(db(),
            {.clx = type, .sfjr = holiday, .jbsj = jbsj, .jbjg = jbjg, .waitsj = waitsj, .cgsj = cgsj, .cgjg = cgjg});
    }
    void addWaiter(const QString &name) { seed::waiter(db(), {.ygxm = name, .xh = ++m_waiters}); }
    // A reservation for the day (made that day unless madeOn says otherwise).
    void addReservation(const QString &boat, const QDate &day, const QTime &from, const QTime &to,
        const QString &phone = QStringLiteral("13800000000"), const QDate &madeOn = {})
    {
        // drq is the day the booking was made and falls back to the booked day when madeOn is the
        // default invalid QDate. Both times are stored through timeOfDayValue.
        db().exec(QStringLiteral("insert into ftydb(fjh, fjmc, drq, ydrq, ydsjc, ydsjd, dh, bz) values(:fjh, :fjh, "
                                 ":drq, :ydrq, :c, :d, :dh, :bz)"),
            {{QStringLiteral("fjh"), boat}, {QStringLiteral("drq"), madeOn.isValid() ? madeOn : day},
                {QStringLiteral("ydrq"), day}, {QStringLiteral("c"), timeOfDayValue(from)},
                {QStringLiteral("d"), timeOfDayValue(to)}, {QStringLiteral("dh"), phone},
                {QStringLiteral("bz"), QStringLiteral("王先生")}});
    }
    void addLine(const QString &boat, const QString &amount, const QString &xl = QStringLiteral("饮料"))
    {
        // The item name is always 'x', and the discounted amount equals the sale amount, so the
        // line carries no discount.
        db().exec(QStringLiteral("insert into ftxhmxlsb(fjh, xmmc, xsje, zkhje, xl) values(:fjh, 'x', :a, :a, :xl)"),
            {{QStringLiteral("fjh"), boat}, {QStringLiteral("a"), amount}, {QStringLiteral("xl"), xl}});
    }

    Row boat(const QString &number, Tdbhouse *on = nullptr)
    {
        // Reads through the given connection, or the fixture's own when none is given. A missing
        // row fails the expectation, naming the boat, and an empty Row is returned so the test can
        // continue.
        const auto r
            = (on ? *on : db())
                  .selectOne(QStringLiteral("select * from ftb where fjh = :fjh"), {{QStringLiteral("fjh"), number}});
        EXPECT_TRUE(r.has_value()) << number.toStdString();
        return r.value_or(Row());
    }
    QString text(const QString &number, const char *column)
    {
        return dbText(boat(number).value(QLatin1String(column)));
    }
    QTemporaryDir m_settingsDir;
    // m_settings is declared after m_settingsDir, so it is destroyed before the directory that
    // holds its file.
    std::unique_ptr<TGlobal> m_settings;
    int m_boats = 0;
    int m_waiters = 0;
};

} // namespace quorvel::test
