/*
 * Hashes operator passwords with PBKDF2-HMAC-SHA256 through OpenSSL and checks typed passwords
 * against stored hashes. hashPassword draws a fresh 16-byte salt and writes the scheme, iteration
 * count, salt and derived key into one dollar-separated text. verifyPassword splits that text,
 * derives again with the stored salt and count, and compares the two keys. Both go through derive,
 * so a stored count other than kIterations still verifies.
 */
#include "core/passwordhash.h"

#include <stdexcept>

#include <QByteArray>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace quorvel {

namespace {
constexpr int kIterations = 60000;
constexpr int kHashBytes = 32;

// Gives kHashBytes (32) bytes; an OpenSSL failure gives an empty array, which verifyPassword
// counts as a mismatch.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
            int(salt.size()), iterations, EVP_sha256(), kHashBytes, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return {};
    return out;
}
} // namespace

QString hashPassword(const QString &password)
{
    QByteArray salt(16, Qt::Uninitialized);
    // A fresh salt per call, so hashing one password twice gives two different texts; without
    // random bytes no hash is made at all.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    // Base64 has no '$', so the text always splits into four parts: 16 salt bytes become 24
    // characters and the 32-byte key 44.
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(derive(password, salt, kIterations).toBase64()));
}

bool verifyPassword(const QString &password, const QString &stored)
{
    const QStringList parts = stored.split(u'$');
    // Anything but four parts led by "pbkdf2" fails.
    if (parts.size() != 4 || parts[0] != u"pbkdf2")
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A count that is not a number, or is zero or negative, fails before any derivation.
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    const QByteArray actual = derive(password, salt, iterations);
    // The empty check keeps a failed derivation from matching an empty stored hash; CRYPTO_memcmp
    // takes the same time wherever the bytes differ.
    return actual.size() == expected.size() && !actual.isEmpty()
        && CRYPTO_memcmp(actual.constData(), expected.constData(), size_t(actual.size())) == 0;
}

} // namespace quorvel
