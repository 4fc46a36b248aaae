#include "core/messagecaptions.h"

#include <QGuiApplication>

namespace quorvel {

namespace {

constexpr const char *kProductTitle = "";

struct NamedCaption {
    const char *text;
    const char *caption; // kProductTitle: the product title
    const char *window = nullptr; // only in this window; nullptr: wherever the text shows
    bool prefix = false; // the text begins with it (an amount follows)
};

// The captions of the texts whose box is not the usual one ("提示" for notes,
// "询问" for questions, the product title for plain messages).
const NamedCaption kCaptions[] = {
    // Operators, rights and maintenance.
    {"请输入用户代号!", "提示"},
    {"请输入用户姓名!", "提示"},
    {"请输入用户ID号!", "提示"},
    {"输入用户ID号长度应为3位!", "提示"},
    {"用户重复，请重新输入!", "提示"},
    {"您确定要删除该记录吗？!", "提示"},
    {"没有选择权限等级，操作无效!", "提示"},
    {"您确定要初始化吗？", "提示"},
    {"日期不能为空!", "提示"},
    {"系统初始化完毕!", "系统提示"},
    {"路径不存在，不能备份！", "提示"},
    {"您确定要恢复数据吗?数据如果被恢复,则原有的数据将被覆盖,且不可重新恢复!", "提示"},
    {"不是系统备份路径，错误的路径!", "提示"},
    // Card password rule.
    {"请重输新密码！", "系统"},
    {"请输入新确认密码！", "系统"},
    // Issuing and editing a card.
    {"卡号长度不能超过20位", "提示"},
    {"客户卡号不能为空！", "系统"},
    {"员工充值不能为空！", kProductTitle},
    {"卡号不能重复！", "系统"},
    {"此卡已挂失！", "提示"},
    {"旧密码输入错误!", "系统"},
    // Top-up.
    {"没有您需要查询的数据(或者您输入的卡号不是储值卡)！", "提示"},
    {"请先进行查询！", "系统"},
    {"此卡已挂失!", "系统"},
    {"本次充值金额不能为空!", "系统"},
    {"会员不存在!", "卡系统"},
    {"此卡存在错误，不能充值!", "系统"},
    // Loss, cancellation and replacement.
    {"不存在此卡号或密码！", "系统"},
    {"没有您需要查询的数据！", "系统提示", "Formgsk"},
    {"请输入卡号！", "IC系统"},
    {"你已经挂失了此卡！", "卡系统"},
    {"你是否真的要挂失此卡?", "系统"},
    {"你已成功的挂失了此卡！", "系统"},
    {"不存在此卡号！", "系统"},
    {"此卡没有挂失！", "系统"},
    {"你已成功的取消了此卡的挂失！", "系统"},
    {"请输入原卡号！", "系统"},
    {"请输入新的卡号！", "系统"},
    {"卡号不能重复!", "系统"},
    {"挂失补办卡完毕!", "系统"},
    {"请输入密码！", "IC系统", "Formgsk"},
    {"请输入密码！", "IC系统", "Formgsqx"},
    {"请输入密码！", "系统", "Formgsbb"},
    // Password change and refund.
    {"原始密码不能为空!", "IC卡系统", "dgdwfm"},
    {"原始密码不能为空!", "系统", "dgdwfmtk"},
    {"修改密码不能为空!", "系统"},
    {"确认密码不能为空!", "系统"},
    {"确认口令与修改口令不相同!", "系统"},
    {"原始密码框不能为空!", "系统"},
    {"原始密码不对！", "提示"},
    {"你的个人密码已经成功修改!", "系统"},
    {"你所输入的原始密码不对！", "系统"},
    {"退卡完成!应退金额为：", "系统", nullptr, true},
    // Card queries.
    {"没有您需要查询的数据!", "提示"},
    {"没有您需要查询的数据1", "系统"},
};

bool matches(const NamedCaption &named, const QString &text)
{
    const QString wanted = QString::fromUtf8(named.text);
    return named.prefix ? text.startsWith(wanted) : text == wanted;
}

QString captionOf(const NamedCaption &named)
{
    return *named.caption ? QString::fromUtf8(named.caption) : productTitleCaption();
}

} // namespace

QString productTitleCaption()
{
    return QGuiApplication::applicationDisplayName();
}

QString messageCaption(const QString &text, const QString &boxCaption, const QStringList &windows)
{
    // A window's own caption for the text comes before the one it has everywhere.
    for (const NamedCaption &named : kCaptions)
        if (named.window && windows.contains(QLatin1String(named.window)) && matches(named, text))
            return captionOf(named);
    for (const NamedCaption &named : kCaptions)
        if (!named.window && matches(named, text))
            return captionOf(named);
    return boxCaption;
}

} // namespace quorvel
