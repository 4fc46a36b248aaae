#pragma once

#include "core/appcontext.h"
#include "core/dbvalue.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "support/testdb.h"

namespace quorvel::test {

// Base of the suites that run the program's operations: the counter's session,
// the context windows and services take, and counts of stored rows.
class AppTest : public DbTest {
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

    AppContext context() { return {&db(), &m_session, nullptr}; }
    qint64 count(const QString &sql, const Params &params = {}) { return dbInt(db().scalar(sql, params)); }

    Session m_session;
};

} // namespace quorvel::test
