#pragma once

#include <QString>

// The messages of operators and rights.
namespace quorvel {

namespace operatortext {
inline QString superUser()
{
    return QStringLiteral("超级用户不能修改！");
}
inline QString duplicate()
{
    return QStringLiteral("用户重复，请重新输入!");
}
inline QString duplicateId()
{
    return QStringLiteral("用户ID不能重复！");
}
inline QString passwordRule()
{
    return QStringLiteral("密码为数字且最长为7位");
}
inline QString wrongOldPassword()
{
    return QStringLiteral("原密码输入不对！");
}
} // namespace operatortext

namespace righttext {
inline QString noCode()
{
    return QStringLiteral("代号不能为空！");
}
inline QString noLevel()
{
    return QStringLiteral("没有选择权限等级，操作无效!");
}
} // namespace righttext

} // namespace quorvel
