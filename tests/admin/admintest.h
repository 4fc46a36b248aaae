#pragma once

#include <memory>

#include <QTemporaryDir>

#include "core/passwordhash.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/testdb.h"

namespace quorvel::test {

// Base of the admin suites: the session of the counter.
class AdminTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        prepare();
    }
    // What a suite puts in place once its database is there.
    virtual void prepare() { }

    Session m_session;
};

// With settings in an ini file of the test's own.
class SettingsTest : public AdminTest {
protected:
    QString iniPath() const { return m_dir.filePath(QStringLiteral("q.ini")); }

    QTemporaryDir m_dir;
    std::unique_ptr<TGlobal> m_settings = std::make_unique<TGlobal>(iniPath());
};

// Drops the seeded operators and their rights.
inline void clearOperators(Tdbhouse &db)
{
    db.exec(QStringLiteral("delete from yhqxb"));
    db.exec(QStringLiteral("delete from userk"));
}

inline void addOperator(
    Tdbhouse &db, const QString &dm, const QString &name, const QString &id, const QString &password)
{
    db.exec(QStringLiteral("insert into userk(dm, loginuser, pd, userid) values(:dm, :n, :pd, :id)"),
        {{QStringLiteral("dm"), dm}, {QStringLiteral("n"), name}, {QStringLiteral("pd"), hashPassword(password)},
            {QStringLiteral("id"), id}});
}

} // namespace quorvel::test
