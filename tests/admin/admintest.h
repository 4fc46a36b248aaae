#pragma once

#include <memory>

#include <QTemporaryDir>

#include "core/passwordhash.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/apptest.h"
#include "support/seed.h"

namespace quorvel::test {

// With settings in an ini file of the test's own.
class SettingsTest : public AppTest {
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

} // namespace quorvel::test
