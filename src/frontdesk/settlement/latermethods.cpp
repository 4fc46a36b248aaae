/*
 * Holds the fixed list of methods an owed or signed bill can be paid later with, and the helpers
 * the arrears and credit paths share. laterMethods builds its list once, each entry's index equal
 * to its position, so laterindex, laterMethod and the combo texts agree. Callers then stamp the
 * bill's lines through stampLaterLines.
 */
#include "frontdesk/settlement/latermethods.h"

#include "core/dbvalue.h"
#include "core/tdbhouse.h"
#include "frontdesk/settlement/arrearslater.h"

namespace quorvel {

using namespace Qt::StringLiterals;

QString laterBoatName(Tdbhouse &db, const QString &boatNumber, const QString &stored)
{
    const auto boat = db.selectOne(u"select fjmc from ftb where fjh= :fjh"_s, {{u"fjh"_s, boatNumber}});
    // With no ftb row for the number, the stored name comes back unchanged.
    return boat ? dbText(boat->value(0)) : stored;
}

QString laterRemarkAssignment()
{
    return u"bz=case when coalesce(trim(bz),'')='' then :bz else bz end"_s;
}

void stampLaterLines(Tdbhouse &db, const QString &reallsh, const QString &from, const QString &method,
    const QString &more, const QVariantMap &moreParams)
{
    // Copied so the caller's extra parameters stay, while r, jzfs and bz replace any of the same
    // name.
    Params p = moreParams;
    p.insert(u"r"_s, reallsh);
    p.insert(u"jzfs"_s, method);
    // For example, paying a credit bill in cash writes "签单 --> 现金结帐", the pattern reopenBill
    // matches to clear the remark again.
    p.insert(u"bz"_s, from + u" --> "_s + method);
    db.exec(u"update ftxhmxb set jzfs= :jzfs,"_s + laterRemarkAssignment() + more + u" where reallsh= :r"_s, p);
}

QString arrearsMethod()
{
    return u"欠款结帐"_s;
}

QString creditMethod()
{
    return u"签单"_s;
}

const QList<LaterMethod> &laterMethods()
{
    static const QList<LaterMethod> list = [] {
        const QString notAllowed = arrearstext::notAllowed();
        return QList<LaterMethod> {
            {0, u"现金结帐"_s, LaterPath::Standard, {}},
            {1, arrearsMethod(), LaterPath::Refused, notAllowed},
            {2, u"银联卡结帐"_s, LaterPath::Standard, {}},
            {3, u"转入客房帐单"_s, LaterPath::Standard, {}},
            {4, u"招待"_s, LaterPath::Standard, {}},
            {5, u"信用卡"_s, LaterPath::Standard, {}},
            {6, u"支票"_s, LaterPath::Standard, {}},
            {7, u"储值卡结帐"_s, LaterPath::StoredValueCard, {}},
            {8, u"."_s, LaterPath::Refused, arrearstext::chooseMethodDot()},
            {9, u"赠卷"_s, LaterPath::Standard, {}},
            {10, u"现金+赠卷"_s, LaterPath::Voucher, {}},
            {11, creditMethod(), LaterPath::Refused, notAllowed},
            {12, u"非储值卡结帐"_s, LaterPath::PlainCard, {}},
        };
    }();
    return list;
}

QStringList laterMethodTexts()
{
    QStringList texts;
    for (const LaterMethod &m : laterMethods())
        texts << m.text;
    return texts;
}

QStringList creditLaterMethodTexts()
{
    QStringList texts = laterMethodTexts();
    // Drops index 12, the plain-card entry, so the credit list holds indexes 0 to 11 and a chosen
    // position still indexes laterMethods.
    texts.removeLast();
    return texts;
}

std::optional<LaterMethod> laterMethod(int index)
{
    if (index < 0 || index >= laterMethods().size())
        return std::nullopt;
    return laterMethods().at(index);
}

} // namespace quorvel
