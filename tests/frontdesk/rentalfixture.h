#pragma once

#include <memory>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "core/clock.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/testdb.h"

namespace quorvel::test {

// Boats, types, tariffs and waiters for the front-desk tests, with the clock
// fixed at kNow and an admin session.
class RentalFixture : public DbTest {
protected:
    static QDateTime now() { return QDateTime(QDate(2026, 7, 14), QTime(10, 30, 0)); }
    static QDate today() { return now().date(); }

    void SetUp() override
    {
        DbTest::SetUp();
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
        Clock::reset();
        DbTest::TearDown();
    }

    void addType(const QString &type, const QString &price = QStringLiteral("30"))
    {
        db().exec(QStringLiteral("insert into ftlxb(ftlx, dj) values(:t, :dj)"),
            {{QStringLiteral("t"), type}, {QStringLiteral("dj"), price}});
    }
    void addBoat(const QString &number, const QString &type, const QString &state = QStringLiteral("空闲"),
        const QString &card = {})
    {
        db().exec(QStringLiteral("insert into ftb(xh, fjh, fjmc, fjzt, ftlx, snr) values(:xh, :fjh, :fjmc, :fjzt, "
                                 ":ftlx, :snr)"),
            {{QStringLiteral("xh"), ++m_boats}, {QStringLiteral("fjh"), number},
                {QStringLiteral("fjmc"), number + u' ' + type}, {QStringLiteral("fjzt"), state},
                {QStringLiteral("ftlx"), type}, {QStringLiteral("snr"), card.isEmpty() ? QVariant() : QVariant(card)}});
    }
    void addTariff(const QString &type, const QString &holiday, const QString &jbsj, const QString &jbjg,
        const QString &waitsj, const QString &cgsj, const QString &cgjg)
    {
        db().exec(QStringLiteral("insert into x_csb(sfjr, clx, jbsj, jbjg, waitsj, cgsj, cgjg) values(:sfjr, :clx, "
                                 ":jbsj, :jbjg, :waitsj, :cgsj, :cgjg)"),
            {{QStringLiteral("sfjr"), holiday}, {QStringLiteral("clx"), type}, {QStringLiteral("jbsj"), jbsj},
                {QStringLiteral("jbjg"), jbjg}, {QStringLiteral("waitsj"), waitsj}, {QStringLiteral("cgsj"), cgsj},
                {QStringLiteral("cgjg"), cgjg}});
    }
    void addWaiter(const QString &name)
    {
        db().exec(QStringLiteral("insert into fwydjb(xh, ygxm) values(:xh, :n)"),
            {{QStringLiteral("xh"), ++m_waiters}, {QStringLiteral("n"), name}});
    }
    void addReservation(const QString &boat, const QDate &day, const QTime &from, const QTime &to,
        const QString &phone = QStringLiteral("13800000000"))
    {
        db().exec(QStringLiteral("insert into ftydb(fjh, fjmc, drq, ydsjc, ydsjd, dh, bz) values(:fjh, :fjh, :drq, "
                                 ":c, :d, :dh, :bz)"),
            {{QStringLiteral("fjh"), boat}, {QStringLiteral("drq"), day}, {QStringLiteral("c"), timeOfDayValue(from)},
                {QStringLiteral("d"), timeOfDayValue(to)}, {QStringLiteral("dh"), phone},
                {QStringLiteral("bz"), QStringLiteral("王先生")}});
    }
    void addLine(const QString &boat, const QString &amount, const QString &xl = QStringLiteral("饮料"))
    {
        db().exec(QStringLiteral("insert into ftxhmxlsb(fjh, xmmc, xsje, zkhje, xl) values(:fjh, 'x', :a, :a, :xl)"),
            {{QStringLiteral("fjh"), boat}, {QStringLiteral("a"), amount}, {QStringLiteral("xl"), xl}});
    }

    Row boat(const QString &number, Tdbhouse *on = nullptr)
    {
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
    qint64 count(const QString &sql, const Params &params = {}) { return dbInt(db().scalar(sql, params)); }

    Session m_session;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<TGlobal> m_settings;
    int m_boats = 0;
    int m_waiters = 0;
};

} // namespace quorvel::test
