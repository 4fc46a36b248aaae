#pragma once

#include <memory>

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "cards/cardissue.h"
#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/tglobal.h"
#include "support/apptest.h"

namespace quorvel::test {

// Four card types (stored-value or not, password or not), the clock fixed, a
// business date one day behind it and a branch code in the settings.
class CardIssueFixture : public AppTest {
protected:
    static QDateTime now() { return QDateTime(QDate(2026, 7, 14), QTime(10, 30, 0)); }

    // type names: stored-value with password, stored-value, plain, plain with password
    static QString storedLocked() { return QStringLiteral("储值卡"); }
    static QString stored() { return QStringLiteral("金卡"); }
    static QString plain() { return QStringLiteral("普通卡"); }
    static QString plainLocked() { return QStringLiteral("贵宾卡"); }

    void prepare() override
    {
        Clock::set(now());
        m_session.CurrentOperatorName = QStringLiteral("张三");
        m_session.CurrentUserId = QStringLiteral("001");
        m_session.BusinessDate = QDateTime(QDate(2026, 7, 13), QTime(0, 0));
        m_settings = std::make_unique<TGlobal>(m_settingsDir.filePath(QStringLiteral("quorvel.ini")));
        m_settings->strfd = QStringLiteral("01");
        db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values(:a, 1, 1)"),
            {{QStringLiteral("a"), storedLocked()}});
        db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values(:a, 0, 1)"),
            {{QStringLiteral("a"), stored()}});
        db().exec(
            QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values(:a, 0, 0)"), {{QStringLiteral("a"), plain()}});
        db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values(:a, 1, 0)"),
            {{QStringLiteral("a"), plainLocked()}});
    }
    void TearDown() override
    {
        Clock::reset();
        AppTest::TearDown();
    }

    AppContext context() { return {&db(), &m_session, m_settings.get()}; }
    QString locked(const QString &password) { return cardCipher(*m_settings).lock(password); }

    static CardForm form(
        const QString &klx, const QString &number, const QString &cash = {}, const QString &spendable = {})
    {
        CardForm f;
        f.klx = klx;
        f.khkh = number;
        f.cash = cash;
        f.spendable = spendable;
        f.tell = QStringLiteral("13800000000");
        f.csrq = QStringLiteral("12-20");
        f.bzsm = QStringLiteral("老客户");
        f.bkrq = QDateTime(QDate(2026, 7, 14), QTime(9, 0, 0));
        return f;
    }

    // Checks and issues in one go, as the window does with the password dialog's entry.
    Result<IssuedCard> issue(const CardForm &f, const QString &password = {})
    {
        const Result<IssuePlan> plan = checkIssue(db(), f);
        if (!plan.ok())
            return Outcome(plan);
        return issueCard(db(), m_session, *m_settings, plan.value, password);
    }

    // The stored password of a card.
    QString storedPassword(const QString &khkh)
    {
        return dbText(db().scalar(QStringLiteral("select mm from fkb where khkh= :k"), {{QStringLiteral("k"), khkh}}));
    }

    // Rows of every table an issue writes.
    qint64 issueRows()
    {
        return count(QStringLiteral("select count(*) from fkb")) + count(QStringLiteral("select count(*) from gsb"))
            + count(QStringLiteral("select count(*) from bkpzh")) + count(QStringLiteral("select count(*) from czpzb"));
    }

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TGlobal> m_settings;
};

} // namespace quorvel::test
