/*
 * Enciphers card passwords with AES-128-SIV through OpenSSL's EVP interface, under a 32-byte key
 * hashed from the card key setting. lock() puts the marker byte before the UTF-8 text and returns
 * Base64 of the 16-byte tag followed by the ciphertext. unlock() splits that layout, deciphers it
 * and strips the marker. Each call fetches the cipher and creates its own context, both freed by
 * the deleters, and every failure is thrown as CardCipherError.
 */
#include "core/cardcipher.h"

#include <QCryptographicHash>

#include <memory>

#include <openssl/core_names.h>
#include <openssl/evp.h>

namespace quorvel {

namespace {

constexpr int TagSize = 16;
// Leads every enciphered text: SIV cannot encipher an empty text, and an empty password is valid.
constexpr char Marker = '\x01';

struct CipherDeleter {
    void operator()(EVP_CIPHER *c) const { EVP_CIPHER_free(c); }
};
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

std::unique_ptr<EVP_CIPHER, CipherDeleter> siv()
{
    std::unique_ptr<EVP_CIPHER, CipherDeleter> cipher(EVP_CIPHER_fetch(nullptr, "AES-128-SIV", nullptr));
    if (!cipher)
        throw CardCipherError("AES-128-SIV is not available in this OpenSSL");
    return cipher;
}

std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> context()
{
    std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        throw CardCipherError("cannot create a cipher context");
    return ctx;
}

// EVP takes unsigned char buffers: this const overload serves the input and the key, and the other
// serves the output buffer.
const auto *bytes(const QByteArray &a)
{
    return reinterpret_cast<const unsigned char *>(a.constData());
}

auto *bytes(QByteArray &a)
{
    return reinterpret_cast<unsigned char *>(a.data());
}

} // namespace

CardCipher::CardCipher(const QString &key)
{
    if (key.isEmpty())
        throw CardCipherError("the card key setting is empty");
    // A fixed label keeps this key apart from any other use of the same setting.
    m_key = QCryptographicHash::hash("quorvel card password\x1f" + key.toUtf8(), QCryptographicHash::Sha256);
}

QString CardCipher::lock(const QString &plain) const
{
    const QByteArray in = Marker + plain.toUtf8();
    const auto cipher = siv();
    const auto ctx = context();
    // SIV ciphertext is as long as its input, so "1234" gives 5 input bytes, 21 output bytes and
    // 28 Base64 characters.
    QByteArray out(in.size() + TagSize, Qt::Uninitialized);
    int len = 0;
    // The tag can be read only after finalising, and it is written in front of the ciphertext.
    if (EVP_EncryptInit_ex2(ctx.get(), cipher.get(), bytes(m_key), nullptr, nullptr) != 1
        || EVP_EncryptUpdate(ctx.get(), bytes(out) + TagSize, &len, bytes(in), int(in.size())) != 1
        || EVP_EncryptFinal_ex(ctx.get(), bytes(out) + TagSize + len, &len) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_GET_TAG, TagSize, bytes(out)) != 1)
        throw CardCipherError("enciphering a card password failed");
    return QString::fromLatin1(out.toBase64());
}

QString CardCipher::unlock(const QString &enciphered) const
{
    const auto decoded = QByteArray::fromBase64Encoding(enciphered.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Text of exactly 16 bytes passes this test with an empty body; it is refused later, either by
    // the decipher calls or by the missing marker.
    if (!decoded || decoded.decoded.size() < TagSize)
        throw CardCipherError("the stored card password is not enciphered text");
    QByteArray data = decoded.decoded;
    QByteArray tag = data.left(TagSize);
    const QByteArray body = data.mid(TagSize);
    const auto cipher = siv();
    const auto ctx = context();
    QByteArray out(body.size(), Qt::Uninitialized);
    int len = 0;
    int finalLen = 0;
    // The tag is set before the body is deciphered; a tag or text altered in storage, or a
    // different key, makes one of these calls fail.
    if (EVP_DecryptInit_ex2(ctx.get(), cipher.get(), bytes(m_key), nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_AEAD_SET_TAG, TagSize, bytes(tag)) != 1
        || EVP_DecryptUpdate(ctx.get(), bytes(out), &len, bytes(body), int(body.size())) != 1
        || EVP_DecryptFinal_ex(ctx.get(), bytes(out) + len, &finalLen) != 1)
        throw CardCipherError("the stored card password does not decipher under this card key");
    out.truncate(len + finalLen);
    if (!out.startsWith(Marker))
        throw CardCipherError("the stored card password is not enciphered text");
    // Dropping the marker lets an empty password, stored as the marker alone, come back as an
    // empty string.
    return QString::fromUtf8(out.mid(1));
}

} // namespace quorvel
