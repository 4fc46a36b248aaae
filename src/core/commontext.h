#pragma once

#include <QString>

// Texts that every grid window and table operation shares.
namespace quorvel::commontext {

inline QString saveFailed()
{
    return QStringLiteral("数据保存失败！");
}

inline QString deleteFailed()
{
    return QStringLiteral("数据删除失败！");
}

inline QString deleteRowQuestion()
{
    return QStringLiteral("您确定要删除此条记录吗？");
}

// The guide could not be shown (no web browser): where to open it by hand.
inline QString helpNotOpened(const QString &file)
{
    return QStringLiteral("无法打开帮助文件！请用网页浏览器打开：") + file;
}

} // namespace quorvel::commontext
