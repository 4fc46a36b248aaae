#include "masterdata/waiters.h"

#include "core/routines.h"
#include "core/tdbhouse.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString Name = u"Ygxm"_s;

MasterColumn text(const QString &name, const QString &caption, int width = 100)
{
    return {name, caption, ColumnKind::Text, false, width};
}

MasterColumn pick(const QString &name, const QString &caption, const QString &sql, const QStringList &choices = {})
{
    MasterColumn c {name, caption, ColumnKind::PickList, false, 90};
    c.pickSql = sql;
    c.choices = choices;
    return c;
}

} // namespace

MasterResult WaiterValidator::beforePost(Tdbhouse &db, MasterRow &row, const MasterRow *old)
{
    const QString name = row.text(Name);
    if (name.isEmpty())
        return MasterResult::silent();
    if (const QString taken = conflictMessage(db, row); !taken.isEmpty())
        return MasterResult::refused(taken);
    if (row.isBlank(u"Nl"_s))
        row.set(u"Nl"_s, QVariant::fromValue(qint64(0)));
    row.set(
        u"xh"_s, old ? old->value(u"xh"_s) : QVariant::fromValue(scalarInt(db, u"select max(xh) from fwydjb"_s) + 1));
    row.set(u"Pyjsm"_s, HzSpell(name));
    return MasterResult::done();
}

QString WaiterValidator::conflictMessage(Tdbhouse &db, const MasterRow &row)
{
    // Another staff member of that name; row.iid is 0 for a new one.
    if (scalarInt(db, u"select count(*) from fwydjb where ygxm = :ygxm and iid <> :iid"_s,
            {{u"ygxm"_s, row.text(Name)}, {u"iid"_s, row.iid}})
        > 0)
        return Waiters::duplicateNameMessage();
    return {};
}

Waiters::Waiters(Tdbhouse &db)
    : m_table(db, tableDef(), std::make_shared<WaiterValidator>())
{
}

MasterTableDef Waiters::tableDef()
{
    MasterTableDef d;
    d.table = u"fwydjb"_s;
    MasterColumn age {u"Nl"_s, u"年龄"_s, ColumnKind::Number, false, 50};
    age.maxValue = 32767; // smallint
    d.columns = {
        {u"xh"_s, u"序号"_s, ColumnKind::Number, true, 50},
        text(Name, u"姓名"_s, 90),
        pick(u"Ygxb"_s, u"性别"_s, {}, {u"男"_s, u"女"_s}),
        age,
        pick(u"gw"_s, u"岗位"_s, u"select gwmc from gwmcb order by iid"_s),
        pick(u"Bmmc"_s, u"部门名称"_s, u"select bmmc from bmmcb order by iid"_s),
        text(u"lxfs"_s, u"联系方式"_s),
        text(u"Sfzh"_s, u"身份证号"_s, 150),
        {u"Pyjsm"_s, u"拼音检索码"_s, ColumnKind::Text, true, 90}, // follows the name
        text(u"jtzz"_s, u"家庭住址"_s, 200),
    };
    d.sequenceColumn = u"xh"_s;
    d.nameColumn = Name;
    d.deleteQuestion = [](const QString &name) { return u"您确定要删除服务员姓名为："_s + name + u"的记录吗？"_s; };
    return d;
}

QString Waiters::duplicateNameMessage()
{
    return u"服务员姓名相同不能保存！"_s;
}

} // namespace quorvel
