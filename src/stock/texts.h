/*
 * Builds the operator-facing message texts of the stock windows as inline functions, each
 * returning a new QString. Some take the name of a box or an item and place it into a fixed
 * sentence. Composite texts such as the counted-quantity one reuse notANumber, so a change to that
 * wording carries over to them.
 */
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

inline QString countedNotANumber()
{
    // The box name goes in front of the sentence, giving "盘点数量格式不对，应为数字！".
    return notANumber(QStringLiteral("盘点数量"));
}

inline QString countAlreadyFinished()
{
    return QStringLiteral("此次盘点已经完成！");
}

inline QString nothingToExport()
{
    return QStringLiteral("没有您需要导出的数据！");
}

inline QString exported()
{
    return QStringLiteral("数据已经导出");
}

inline QString voidFailed()
{
    return QStringLiteral("作废失败！");
}

inline QString documentAlreadyVoid()
{
    return QStringLiteral("此单据号已是作废状态！");
}

inline QString lineAlreadyVoid()
{
    return QStringLiteral("此条记录已是作废状态！");
}

// receipt picks which opening sentence is used, and the document number djh sits between it and
// the closing " 单据吗？".
inline QString voidDocumentQuestion(bool receipt, const QString &djh)
{
    return (receipt ? QStringLiteral("您确定要整张作废入库单号为:") : QStringLiteral("您确定要整张作废出库单号为:"))
        + djh + QStringLiteral(" 单据吗？");
}

// Unlike deleteLineQuestion, this text uses a half-width colon and puts a space before the closing
// words.
inline QString deleteArchivedLineQuestion(const QString &itemName)
{
    return QStringLiteral("您确定要删除项目名称:") + itemName + QStringLiteral(" 的一条选中记录吗？");
}

inline QString chooseClass()
{
    return QStringLiteral("请选择产品类别！");
}

} // namespace quorvel::stocktext
