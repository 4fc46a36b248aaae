#pragma once

#include <QString>

namespace quorvel {

// Operator passwords are kept as salted PBKDF2-SHA256 hashes:
// "pbkdf2$<iterations>$<salt base64>$<hash base64>".
QString hashPassword(const QString &password);
bool verifyPassword(const QString &password, const QString &stored);

} // namespace quorvel
