/*
 * Holds the main menu as a static table and turns it, once and on first use, into CommandEntry
 * rows; each item gets the name of the top-level row above it as its parent. The tool panel is a
 * separate static list whose buttons name the menu item whose state they follow. Lookups scan the
 * built list in menu order. enabledCommands() combines that list with an operator's granted names,
 * and commandsEnabledAtStart() with each row's starting state.
 */
#include "core/commandcatalogue.h"

namespace quorvel {

namespace {

// One row of the menu table, kept as plain C strings and characters; buildCatalogue alone converts
// them to Qt strings and flags.
struct Raw {
    const char *name;
    const char *caption;
    const char *window; // nullptr for a top-level menu
    char keeps; // 'b' board kept, '-' all closed
    const char *state; // "on", "off", "off,hidden"
    bool separatorBefore;
};

// In menu order; a top-level row opens the group of the rows after it.
const Raw kMenu[] = {
    {"m_jcsjgl", "基础数据管理", nullptr, 0, "on", false},
    {"N5", "节假日收费设置", "TFormjfsz", 'b', "on", false},
    {"s_ctsz", "船号设置", "TFormftsz", 'b', "off", false},
    {"s_sfxmsz", "收费项目设置", "TFormsfxm", 'b', "off", false},
    {"s_sfxmtz", "收费项目价格批量调整", "TFormsfxmdjxg", 'b', "off,hidden", false},
    {"s_tcsz", "套餐设置", "TFormtcsz", '-', "off,hidden", false},
    {"s_qddwsz", "签单单位设置", "TFormqddw", '-', "off,hidden", true},
    {"s_fwydj", "服务员登记", "TFormfwydj", 'b', "off", false},
    {"s_sfxmcx", "收费项目查询", "TFormxmcx", 'b', "off", true},
    {"s_qtcs", "其它参数设置", "TFormqtcs", '-', "off", false},
    {"m_ftydgl", "船号预订管理", nullptr, 0, "on", false},
    {"s_ftyd", "船号预定", "TFormftyd", '-', "on", false},
    {"s_ydcx", "预定查询", "TFormftydcx", 'b', "on", false},
    {"m_qtsygl", "前台收银管理", nullptr, 0, "on", false},
    {"s_ktgl", "开台管理", "TFormftgl", 'b', "off", false},
    {"s_qtcy", "前台收银管理", "TFormsygl", 'b', "off", false},
    {"s_hbct", "合并台号", "TFormhbzh", 'b', "off,hidden", false},
    {"s_hct", "换船号", "TFormhct", 'b', "off", false},
    {"s_qdbj", "签单补交", "TFormqdbj", 'b', "off,hidden", false},
    {"s_qkbj", "欠款补交", "TFormqkbj", 'b', "off,hidden", false},
    {"s_yjzbwjz", "已结帐单置未结帐", "TFormyjzbwjz", 'b', "off", false},
    {"s_zdbdy", "帐单补打印", "TFormzdbdy", 'b', "off", false},
    {"s_jfdh", "积分兑换", "TFormjfdh", 'b', "off", false},
    {"m_fykgl", "会员卡管理", nullptr, 0, "on", false},
    {"s_fylx", "会员类型设置", "TFormklx", '-', "off", false},
    {"s_blxk", "办理新卡", "TFormblxk", '-', "off", false},
    {"s_fycz", "会员充值", "TFormczpzb", '-', "off", false},
    {"s_fygs", "会员卡挂失", "TFormgsk", '-', "off", false},
    {"s_fygsqx", "会员卡挂失取消", "TFormgsqx", '-', "off", false},
    {"s_fygsbb", "会员挂失补办", "TFormgsbb", '-', "off", false},
    {"s_mmxg", "密码修改", "Tdgdwfm", '-', "off", false},
    {"s_tkgl", "退卡管理", "Tdgdwfmtk", '-', "off", false},
    {"s_fkcx", "发卡查询", "TFormfkcx", 'b', "off", true},
    {"s_czcx", "充值查询", "TFormczcx", 'b', "off", false},
    {"s_fyyecx", "会员余额查询", "TFormyecx", '-', "off", false},
    {"s_gscx", "挂失查询", "TFormgscx", '-', "off", false},
    {"s_fybkcx", "会员补卡查询", "TFormbkcx", '-', "off", false},
    {"s_tkcx", "退卡查询", "TFormtkcx", '-', "off", false},
    {"s_fysrcx", "会员生日查询", "TFormsrcx", '-', "off", false},
    {"s_fyxhcx", "会员消费查询", "TFormfyxhcx", 'b', "off", false},
    {"m_kcgl", "库存管理", nullptr, 0, "on", false},
    {"s_cprk", "产品入库", "TFormcprk", 'b', "off", false},
    {"s_cpck", "产品出库", "TFormcpck", 'b', "off", false},
    {"s_cppd", "库存盘点", "TFormcppd", 'b', "off", false},
    {"s_kccx", "库存查询", "TFormkccx", 'b', "off", true},
    {"s_cprkcx", "产品入库查询", "TFormcprkcx", 'b', "off", false},
    {"s_cpckcx", "产品出库查询", "TFormcpckcx", 'b', "off", false},
    {"s_pdcx", "盘点查询", "TFormpdcx", 'b', "off", false},
    {"m_jlcx", "经理查询管理", nullptr, 0, "on", false},
    {"s_mbjzmxcx", "每笔结帐明细查询", "TFormjzmxcx", 'b', "off", false},
    {"s_ryycx", "日营业查询", "TFormmrcx", 'b', "off", false},
    {"s_flsrcx", "分类收入查询", "TFormflsrcx", 'b', "off", false},
    {"s_jzfstj", "结算方式统计", "TFormjsfstj", 'b', "off", false},
    {"s_ygtc", "服务员(员工)提成查询", "TFormfwytjgl", 'b', "off", false},
    {"s_sfxmfs", "收费项目销售分析", "TFormsffx", 'b', "off", false},
    {"s_sptdcx", "商品退单赠单查询", "TFormtdcx", 'b', "off", false},
    {"s_gdcx", "签单挂帐查询", "TFormqdcx", 'b', "off,hidden", false},
    {"s_xsfs", "销售趋势分析", "Txs_cptsfm", '-', "off", false},
    {"s_jfdhcx", "积分兑换查询", "TFormjfdhcx", 'b', "off", false},
    {"s_xfjfsc", "消费积分生成查询", "TFormjfsc", 'b', "off", true},
    {"N51", "系统维护", nullptr, 0, "on", false},
    {"s_czygl", "操作记帐员管理", "Tuserfm", '-', "off", false},
    {"s_sqgl", "操作授权管理", "Tyhsqglfm", '-', "off", false},
    {"s_sjbf", "数据备份恢复", "TFormxtbf", '-', "off,hidden", false},
    {"s_czrz", "操作员登录日志查询", "TFormrzcx", '-', "off,hidden", false},
    {"s_csh", "系统初始化", "TFormcsh", '-', "off", true},
};

// Converts kMenu into entries, carrying the name of the latest top-level row as the parent of the
// rows below it. The first row is top-level, so every child row gets a parent.
QList<CommandEntry> buildCatalogue()
{
    QList<CommandEntry> out;
    QString parent;
    for (const Raw &r : kMenu) {
        CommandEntry e;
        e.name = QString::fromLatin1(r.name);
        e.caption = QString::fromUtf8(r.caption);
        const QString state = QString::fromLatin1(r.state);
        // "on" is tested as a prefix and "hidden" anywhere in the text, so "off,hidden" gives a
        // disabled, hidden item and "on" an enabled, shown one.
        e.enabledAtStart = state.startsWith(QStringLiteral("on"));
        e.hidden = state.contains(QStringLiteral("hidden"));
        e.separatorBefore = r.separatorBefore;
        // A row with no window is a top-level menu: it only updates parent, and it keeps an empty
        // parent, an empty window and the default CloseAll.
        if (r.window == nullptr) {
            parent = e.name;
        } else {
            e.parent = parent;
            e.window = QString::fromLatin1(r.window);
            // Only 'b' means KeepBoard; '-' or any other character gives CloseAll. For example,
            // the s_tcsz row becomes a disabled, hidden child of m_jcsjgl that closes every child
            // window.
            e.keeps = r.keeps == 'b' ? CloseKind::KeepBoard : CloseKind::CloseAll;
        }
        out << e;
    }
    return out;
}

} // namespace

const QList<CommandEntry> &commandCatalogue()
{
    // The function-local static is built on the first call, with a single initialisation even
    // across threads, and lives until exit. References and pointers into it therefore stay valid.
    static const QList<CommandEntry> catalogue = buildCatalogue();
    return catalogue;
}

const QList<ToolButtonEntry> &toolPanel()
{
    // Eleven buttons. The three with an empty rightsItem open without a rights test, and visible
    // marks which buttons are shown.
    static const QList<ToolButtonEntry> panel = {
        {QStringLiteral("spSkinSpeedButton1"), QStringLiteral("开台"), QStringLiteral("s_ktgl"),
            QStringLiteral("TFormftgl"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton2"), QStringLiteral("前台收银"), QStringLiteral("s_qtcy"),
            QStringLiteral("TFormsygl"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton3"), QStringLiteral("办理新卡"), QStringLiteral("s_blxk"),
            QStringLiteral("TFormblxk"), CloseKind::CloseAll, false},
        {QStringLiteral("spSkinSpeedButton4"), QStringLiteral("换船号"), QStringLiteral("s_hct"),
            QStringLiteral("TFormhct"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton5"), QStringLiteral("签单补交"), QStringLiteral("s_qdbj"),
            QStringLiteral("TFormqdbj"), CloseKind::KeepBoard, false},
        {QStringLiteral("spSkinSpeedButton6"), QStringLiteral("帐单补打印"), QStringLiteral("s_zdbdy"),
            QStringLiteral("TFormzdbdy"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton7"), QStringLiteral("积分兑换"), QStringLiteral("s_jfdh"),
            QStringLiteral("TFormjfdh"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton8"), QStringLiteral("减少计费时间查询"), QString(),
            QStringLiteral("TFormjscscx"), CloseKind::KeepBoard, false},
        {QStringLiteral("spSkinSpeedButton9"), QStringLiteral("每笔结帐明细查询"), QStringLiteral("s_mbjzmxcx"),
            QStringLiteral("TFormjzmxcx"), CloseKind::KeepBoard, true},
        {QStringLiteral("spSkinSpeedButton10"), QStringLiteral("是否节假日设置"), QString(),
            QStringLiteral("TFormjjrxz"), CloseKind::KeepBoard, false},
        {QStringLiteral("spSkinSpeedButton11"), QStringLiteral("按人数收费管理"), QString(),
            QStringLiteral("TFormarsfgl"), CloseKind::KeepBoard, true},
    };
    return panel;
}

// A linear scan in menu order returns the first entry with that name, or null for an unknown name;
// the pointer refers into the static catalogue.
const CommandEntry *findCommand(const QString &name)
{
    for (const CommandEntry &e : commandCatalogue())
        if (e.name == name)
            return &e;
    return nullptr;
}

QSet<QString> enabledCommands(const QStringList &grantedNames)
{
    // Duplicate granted names collapse in the set, and names missing from the catalogue are
    // ignored because only catalogue entries are inserted.
    const QSet<QString> granted(grantedNames.cbegin(), grantedNames.cend());
    QSet<QString> enabled;
    for (const CommandEntry &e : commandCatalogue())
        if (e.isTopLevel() || granted.contains(e.name))
            enabled.insert(e.name);
    return enabled;
}

QSet<QString> commandsEnabledAtStart()
{
    QSet<QString> enabled;
    for (const CommandEntry &e : commandCatalogue())
        if (e.enabledAtStart)
            enabled.insert(e.name);
    return enabled;
}

} // namespace quorvel
