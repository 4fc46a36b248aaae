#pragma once

#include <QByteArray>
#include <QString>
#include <stdexcept>

namespace quorvel {

// Thrown when a stored card password cannot be deciphered: another key, or text
// that was never enciphered by this program.
class CardCipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Enciphers member-card passwords for storage. Deterministic (AES-SIV without a
// nonce), so a card is found by comparing the stored text with lock() of what was
// typed; reversible, so a refund can compare plain texts. The key is derived
// from the installation's card key, the same on every PC.
class CardCipher {
public:
    explicit CardCipher(const QString &key);

    // Base64 text of the synthetic IV and the enciphered UTF-8 password.
    QString lock(const QString &plain) const;
    // The password back; throws CardCipherError when the text does not decipher under this key.
    QString unlock(const QString &enciphered) const;

private:
    QByteArray m_key; // 32 bytes: AES-128-SIV takes two 128-bit keys
};

} // namespace quorvel
