#pragma once

#include <optional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "cards/issuevoucher.h"
#include "cards/texts.h"
#include "core/money.h"
#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;

// The boxes of the issue window, as typed.
struct CardForm {
    QString klx; // chosen card type; empty when none is chosen
    QString khkh; // card number
    QString khmc; // holder name
    QString tell;
    QString cash; // cash received
    QString spendable; // amount credited to the card
    QDateTime bkrq; // the issue-date box: when the window opened
    QString csrq; // birthday "MM-DD"
    QString bzsm; // remark
};

// The card types to choose from, in entry order.
QStringList cardTypeNames(Tdbhouse &db);
// Whether cards of the type carry a balance; a missing type does not.
bool isStoredValueType(Tdbhouse &db, const QString &klx);

// The refusal of a birthday box that is neither empty nor a day as "MM-DD"; empty when it passes.
QString birthdayRefusal(const QString &csrq);

// What the issue checks decided before a password is asked.
struct IssuePlan {
    CardForm form; // the boxes as the checks filled them in: amounts, the name
    bool storedValue = false;
    bool needsPassword = false; // the chosen type asks for a new password
};

// The checks of "发新卡" before the password. value.form holds the boxes as the
// window should show them afterwards, also after a refusal.
Result<IssuePlan> checkIssue(Tdbhouse &db, const CardForm &form);

// What an issue produced.
struct IssuedCard {
    QString voucherNumber; // the "CZ" number of a stored-value card's issue voucher; empty otherwise
    IssueVoucher voucher;
};

// Issues the card of a checked plan: fkb, gsb, bkpzh and, for a stored-value
// card, its numbered voucher in czpzb, all or nothing. password is the
// confirmed entry when the plan needs one (empty: the dialog was left, nothing
// happens); otherwise the card gets the default password. A number another PC
// issued meanwhile is refused as a duplicate.
Result<IssuedCard> issueCard(
    Tdbhouse &db, const Session &session, const TGlobal &settings, const IssuePlan &plan, const QString &password);

// A card as "单个会员查询" shows it.
struct ShownCard {
    QString khkh;
    QString khmc;
    QString sfzh;
    QString addr;
    QString tell;
    Money cvalue;
    Money ye;
    QString csrq;
};

// Finds the card of that number whose kind matches the chosen type.
Result<ShownCard> findCard(Tdbhouse &db, const QString &typedNumber, const QString &klx);

// What the save checks decided before a password is asked.
struct SavePlan {
    CardForm form; // amount boxes filled in
    bool storedValue = false; // of the chosen type
    bool askPasswords = false; // the card's stored type or the chosen type needs a password
};

// The checks of "修改保存". loaded is the card "单个会员查询" showed last; only
// that card (same number) can be saved.
Result<SavePlan> checkSave(Tdbhouse &db, const std::optional<ShownCard> &loaded, const CardForm &form);

// The old and the confirmed new password of the password-change dialog.
struct CardPasswords {
    QString oldPassword;
    QString newPassword;
};

// Saves the editable fields of the loaded card (name, phone, birthday, remark,
// type, password) and its issue record and voucher name, all or nothing. The
// card keeps its issue date, and the voucher printed with the save shows it. When the card's stored type or the chosen
// one needs a password the old one must match (nullopt: the dialog was left, nothing happens).
Result<IssueVoucher> saveCard(Tdbhouse &db, const Session &session, const TGlobal &settings, const SavePlan &plan,
    const std::optional<CardPasswords> &passwords);

// The voucher of a stored card for "重打凭证"; nullopt when there is no such card.
std::optional<IssueVoucher> reprintVoucher(Tdbhouse &db, const Session &session, const QString &typedNumber);

} // namespace quorvel
