#pragma once

#include <QString>

// Texts of the stock windows.
namespace quorvel::stocktext {

inline QString allClasses()
{
    return QStringLiteral("所有类别");
}

// The add refuses an empty or zero quantity with the receipt's text in both windows.
inline QString quantityMissing()
{
    return QStringLiteral("入库数量不能为空或零！");
}

inline QString itemNameMissing()
{
    return QStringLiteral("项目名称不能为空！");
}

inline QString receiptQuantityZero()
{
    return QStringLiteral("入库数量不能为0");
}

inline QString issueQuantityZero()
{
    return QStringLiteral("出库数量不能为0");
}

// "<box>格式不对，应为数字！"
inline QString notANumber(const QString &box)
{
    return box + QStringLiteral("格式不对，应为数字！");
}

inline QString badDate(const QString &box)
{
    return box + QStringLiteral("格式不对，应为yyyy-mm-dd！");
}

inline QString deleteLineQuestion(const QString &itemName)
{
    return QStringLiteral("您确定要删除项目名称：") + itemName + QStringLiteral("此条记录吗？");
}

inline QString discardOpenCount()
{
    return QStringLiteral("上次盘点还没有保存，你确定要清除上次的盘点数据吗？");
}

inline QString nothingToExport()
{
    return QStringLiteral("没有您需要导出的数据！");
}

inline QString exported()
{
    return QStringLiteral("数据已经导出");
}

} // namespace quorvel::stocktext
