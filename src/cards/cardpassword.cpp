/*
 * Validates and applies a change of a card's password. checkPasswordChangeBox checks one box as
 * Enter leaves it. changeCardPassword repeats the same checks in the same order before it touches
 * the database, then applies the issue rule of newCardPasswordRefusal to the trimmed new password.
 * The old-password check and the write are one conditional update on fkb, with both passwords
 * enciphered by the given cipher.
 */
#include "cards/cardpassword.h"

#include <algorithm>

#include "cards/cardmodel.h"
#include "core/cardcipher.h"
#include "core/guarded.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {
// Object names of the three boxes; each refusal carries one so the window can point at the box at
// fault.
const QString kOld = QStringLiteral("Edit1");
const QString kNew = QStringLiteral("Edit2");
const QString kConfirmation = QStringLiteral("Edit3");

// The longest password a card may be given; the enciphered column is sized for it.
constexpr int MaxPasswordLength = 7;
} // namespace

Outcome checkPasswordChangeBox(PasswordChangeBox box, const CardPasswordChange &typed)
{
    switch (box) {
    case PasswordChangeBox::Old:
        if (typed.oldPassword.isEmpty())
            return Outcome::refused(QStringLiteral("原始密码不能为空!"), kOld);
        break;
    case PasswordChangeBox::New:
        if (typed.newPassword.isEmpty())
            return Outcome::refused(QStringLiteral("修改密码不能为空!"), kNew);
        break;
    case PasswordChangeBox::Confirmation:
        if (typed.confirmation.isEmpty())
            return Outcome::refused(QStringLiteral("确认密码不能为空!"), kConfirmation);
        // Compared as typed, before any trimming.
        if (typed.confirmation != typed.newPassword)
            return Outcome::refused(passwordtext::mismatch(), kConfirmation);
        break;
    }
    return Outcome::done();
}

QString newCardPasswordRefusal(const QString &password)
{
    // Length is tested first, so eight digits are refused as too long rather than as a character
    // fault; an empty text passes, since all_of over no characters is true.
    if (password.size() > MaxPasswordLength)
        return passwordtext::tooLong();
    // What the password dialog lets through: digits and the point.
    const bool numeric = std::all_of(
        password.cbegin(), password.cend(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
    return numeric ? QString() : passwordtext::digitsOnly();
}

Outcome changeCardPassword(Tdbhouse &db, const CardCipher &cipher, const CardPasswordChange &typed)
{
    if (typed.oldPassword.isEmpty())
        return Outcome::refused(passwordtext::oldEmpty(), kOld);
    if (typed.newPassword.isEmpty())
        return Outcome::refused(passwordtext::newEmpty(), kNew);
    if (typed.confirmation.isEmpty())
        return Outcome::refused(passwordtext::confirmationEmpty(), kConfirmation);
    if (typed.confirmation != typed.newPassword)
        return Outcome::refused(passwordtext::mismatch(), kConfirmation);
    // Both passwords are trimmed before enciphering, so surrounding spaces never reach the stored
    // value or the comparison with it.
    const QString newPassword = typed.confirmation.trimmed();
    if (const QString refusal = newCardPasswordRefusal(newPassword); !refusal.isEmpty())
        return Outcome::refused(refusal, kNew);

    return guarded(passwordtext::changeFailed(), [&] {
        // The old password is part of the condition: a card changed or refunded
        // meanwhile by another PC changes no row here.
        const int changed = db.exec(QStringLiteral("update fkb set mm = :newmm where khkh = :khkh and mm = :oldmm"),
            {{QStringLiteral("newmm"), cipher.lock(newPassword)},
                {QStringLiteral("khkh"), cardNumber(typed.cardNumber)},
                {QStringLiteral("oldmm"), cipher.lock(typed.oldPassword.trimmed())}});
        // Zero rows means no card has that number and that old password; any count other than one
        // gets the same answer.
        if (changed != 1)
            return Outcome::refused(passwordtext::wrongOld(), kOld);
        return Outcome::done(passwordtext::changed());
    });
}

} // namespace quorvel
