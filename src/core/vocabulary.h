#pragma once

#include <QString>

// The words the program stores in the database and compares against: defined
// once, so every subsystem writes and finds the same text.
namespace quorvel {

// Boat states as kept in ftb.fjzt.
namespace boatstate {
inline QString free()
{
    return QStringLiteral("空闲");
}
inline QString reserved()
{
    return QStringLiteral("预订");
}
inline QString occupied()
{
    return QStringLiteral("占用");
}
} // namespace boatstate

// Item classes (xl) the program itself relies on.
namespace itemclass {
// The class of a boat type's mirror item and of the time-fee line.
inline QString timeFee()
{
    return QStringLiteral("计时费用");
}
} // namespace itemclass

// Markers appended to a line's xmmcbz; the returns and gifts query finds them.
namespace linemarker {
inline QString returned()
{
    return QStringLiteral("(退单)");
}
inline QString gift()
{
    return QStringLiteral("(赠送)");
}
// The lines carrying a marker, written out: a partial index on it serves only a statement
// that has the very same text.
inline QString markedSql(const QString &column, const QString &marker)
{
    QString quoted = marker;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("%1 like '%%2%'").arg(column, quoted);
}
} // namespace linemarker

// Payment methods the program looks for in ftxhhzb.jzfs.
namespace paymethod {
// A bill put on a credit unit's account.
inline QString credit()
{
    return QStringLiteral("签单");
}
} // namespace paymethod

// The program's yes/no texts.
namespace yesno {
inline QString yes()
{
    return QStringLiteral("是");
}
inline QString no()
{
    return QStringLiteral("否");
}
inline QString of(bool value)
{
    return value ? yes() : no();
}
} // namespace yesno

// A card's loss flag in gsb.gsflag.
namespace lossflag {
inline QString lost()
{
    return QStringLiteral("Y");
}
inline QString notLost()
{
    return QStringLiteral("N");
}
} // namespace lossflag

// The state of a points exchange in jfdhmxb.bz.
namespace exchangestate {
inline QString normal()
{
    return QStringLiteral("正常");
}
inline QString reversed()
{
    return QStringLiteral("冲正");
}
} // namespace exchangestate

// The state of an archived stock document line in cprkbbak.zt / cpckbbak.zt.
namespace stockdocstate {
inline QString normal()
{
    return QStringLiteral("正常");
}
inline QString voided()
{
    return QStringLiteral("作废");
}
} // namespace stockdocstate

} // namespace quorvel
