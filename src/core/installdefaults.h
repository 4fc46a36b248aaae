#pragma once

#include <QString>

namespace quorvel {

// Values a new database is seeded with; the program sets them from its
// settings before it opens the database.
struct InstallDefaults {
    QString adminPassword = QStringLiteral("1");
    QString defaultPassword = QStringLiteral("888");

    static InstallDefaults &current();
};

inline InstallDefaults &InstallDefaults::current()
{
    static InstallDefaults defaults;
    return defaults;
}

} // namespace quorvel
