/*
 * Supplies the fixed messages of the master-data windows as inline functions, grouped by table
 * namespace. Each call builds its QString from a literal, so callers such as Tariffs pass these to
 * refusals and done outcomes instead of spelling out text.
 */
#pragma once

#include <QString>

// The messages of the master-data windows, one namespace per table.
namespace quorvel {

namespace boattext {
inline QString duplicateName()
{
    return QStringLiteral("船名称相同不能保存！");
}
inline QString duplicateNumber()
{
    return QStringLiteral("船号相同不能保存！");
}
inline QString inUse()
{
    return QStringLiteral("该船正在使用中，不能修改船号和名称！");
}
inline QString incomplete()
{
    return QStringLiteral("请填写完整的信息！");
}
inline QString notWholeNumber()
{
    return QStringLiteral("船号从、到必须为整数！");
}
inline QString range()
{
    return QStringLiteral("开始房台号不能大于结束房台号！");
}
inline QString letterWidth()
{
    return QStringLiteral("当船号有字母标识时,船号数字最长为4位");
}
inline QString generated()
{
    return QStringLiteral("设置成功！");
}
} // namespace boattext

namespace itemtext {
inline QString duplicateName()
{
    return QStringLiteral("项目名称相同！");
}
inline QString nameInUse()
{
    return QStringLiteral("项目正在使用中，不能修改项目名称！");
}
inline QString stockNameTaken()
{
    return QStringLiteral("库存中已有该项目名称，不能修改！");
}
inline QString notFound()
{
    return QStringLiteral("没有找到您需要的记录,请重新输入完整的项目名称");
}
inline QString noData()
{
    return QStringLiteral("没有查询到您需要的数据！");
}
inline QString exported()
{
    return QStringLiteral("数据已经导出");
}
} // namespace itemtext

namespace packagetext {
inline QString duplicateItem()
{
    return QStringLiteral("同一套餐名称中存在相同的项目名称");
}
} // namespace packagetext

namespace tarifftext {
// The done message of Tariffs::change.
inline QString changed()
{
    return QStringLiteral("修改成功！");
}
// Returned by Tariffs::add when the insert meets an existing clx and sfjr pair.
inline QString duplicate()
{
    return QStringLiteral("此船类型的该项收费设置已经存在，不能重复新增！");
}
// Returned by Tariffs::read when sfjr is neither of the two values from holidayFlags.
inline QString badHoliday()
{
    return QStringLiteral("是否节假日只能选择“是”或“否”！");
}
} // namespace tarifftext

namespace waitertext {
inline QString duplicateName()
{
    return QStringLiteral("服务员姓名相同不能保存！");
}
} // namespace waitertext

} // namespace quorvel
