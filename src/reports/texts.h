#pragma once

#include <QString>

// The messages of the manager's reports, one namespace per window family. The
// query engine's own refusals (empty or bad date, nothing found) are in
// core/querydef.h, since the shared query window says them too.
namespace quorvel {

namespace analysistext {
inline QString noResult()
{
    return QStringLiteral("没有查询到您需要的数据！");
}
inline QString returnsEntry()
{
    return QStringLiteral("退单查询 ");
}
inline QString giftsEntry()
{
    return QStringLiteral("赠单查询");
}
// The quantity and reason captions of the returns/gifts grid and layout.
inline QString quantityCaption(bool gifts)
{
    return gifts ? QStringLiteral("赠单数量") : QStringLiteral("退单数量");
}
inline QString reasonCaption(bool gifts)
{
    return gifts ? QStringLiteral("赠单原因") : QStringLiteral("退单原因");
}
} // namespace analysistext

namespace charttext {
// The window's caption until a query or a period button names the chart shown.
inline QString windowCaption()
{
    return QStringLiteral("销售分析图示");
}
// The 3D view needs OpenGL; without it the chart stays flat.
inline QString no3D()
{
    return QStringLiteral("本机不能显示立体图形，以平面图形显示！");
}
inline QString saveFailed()
{
    return QStringLiteral("图象文件保存失败！");
}
} // namespace charttext

namespace querytext {
inline QString noQueryData()
{
    return QStringLiteral("没有您需要查询的数据！");
}
inline QString noQueriedData()
{
    return QStringLiteral("没有查询到您需要的数据！");
}
// The time-reduction query says it without the exclamation sign.
inline QString noQueriedDataPlain()
{
    return QStringLiteral("没有查询到您需要的数据");
}
} // namespace querytext

} // namespace quorvel
