#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorvel {

class Tdbhouse;

// The name of the boat a bill paid later names; the name the bill stored when the boat no
// longer exists.
QString laterBoatName(Tdbhouse &db, const QString &boatNumber, const QString &stored);

// "bz=..." for the lines of a bill paid later: the later payment's remark (bound as :bz) goes
// only into lines without one, so a return keeps its reason.
QString laterRemarkAssignment();

// Stamps the lines of a bill paid later with the new method and the remark "<from> --> <method>"
// (see laterRemarkAssignment); more adds assignments, bound from moreParams.
void stampLaterLines(Tdbhouse &db, const QString &reallsh, const QString &from, const QString &method,
    const QString &more = {}, const QVariantMap &moreParams = {});

// The payment method of a bill the guest left without paying.
QString arrearsMethod();
// The payment method of a bill a credit unit signed for.
QString creditMethod();

// How one entry of the later-payment list pays a bill.
enum class LaterPath {
    Standard, // the amount due less the deduction
    Voucher, // "现金+赠卷": the deduction is the part paid by voucher
    StoredValueCard, // charged to the card's balance
    PlainCard, // a member card without stored value: discount and points only
    Refused, // not a way to pay a bill later
};

struct LaterMethod {
    int index = -1;
    QString text; // stored as jzfs
    LaterPath path = LaterPath::Refused;
    QString refusal; // the message of a refused entry when paying arrears
};

// The list an owed or signed bill is paid later with, in its order. Paying a
// credit bill later offers every entry but the last.
const QList<LaterMethod> &laterMethods();
QStringList laterMethodTexts();
QStringList creditLaterMethodTexts();
std::optional<LaterMethod> laterMethod(int index);

namespace laterindex {
constexpr int Cash = 0;
constexpr int Arrears = 1;
constexpr int StoredValueCard = 7;
constexpr int None = 8;
constexpr int CashAndVoucher = 10;
constexpr int Credit = 11;
constexpr int PlainCard = 12;
} // namespace laterindex

} // namespace quorvel
