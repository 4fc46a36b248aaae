/*
 * Describes the staff table fwydjb and checks each row before it is posted. Waiters builds one
 * TableRows from tableDef and a WaiterValidator, so posts through that table go through
 * WaiterValidator::beforePost. beforePost returns early for a row with no name, and refuses a name
 * another row already holds (using conflictMessage). It then fills the age, the sequence number xh
 * and the Pyjsm code.
 */
#include "masterdata/waiters.h"

#include "core/routines.h"
#include "core/tdbhouse.h"
#include "masterdata/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The name column, shared by beforePost, conflictMessage and tableDef's nameColumn.
const QString Name = u"Ygxm"_s;

} // namespace

// old is null for a new row and points to the stored row when an existing one is edited.
Outcome WaiterValidator::beforePost(Tdbhouse &db, TableRow &row, const TableRow *old)
{
    const QString name = row.text(Name);
    // An unnamed row leaves here, so none of the fields below are filled for it.
    if (name.isEmpty())
        return Outcome::silent();
    // The refusal comes before any row.set call, so a refused row reaches the caller unchanged.
    if (const QString taken = conflictMessage(db, row); !taken.isEmpty())
        return Outcome::refused(taken);
    // A blank age is stored as the number 0.
    if (row.isBlank(u"Nl"_s))
        row.set(u"Nl"_s, QVariant::fromValue(qint64(0)));
    // A new row takes the highest xh plus one (max 7 gives 8). An edited row keeps its old xh, so
    // rows are never renumbered. xh is read-only in the grid, so this is the only place it is set.
    row.set(
        u"xh"_s, old ? old->value(u"xh"_s) : QVariant::fromValue(scalarInt(db, u"select max(xh) from fwydjb"_s) + 1));
    // Recomputed on every post, so the code follows any edit of the name.
    row.set(u"Pyjsm"_s, HzSpell(name));
    return Outcome::done();
}

QString WaiterValidator::conflictMessage(Tdbhouse &db, const TableRow &row)
{
    // Another staff member of that name; row.iid is 0 for a new one.
    if (takenByAnother(db, u"fwydjb"_s, u"ygxm"_s, row.text(Name), row.iid))
        return waitertext::duplicateName();
    // An empty string means no conflict; beforePost tests for exactly that.
    return {};
}

Waiters::Waiters(Tdbhouse &db)
    : m_table(db, tableDef(), std::make_shared<WaiterValidator>())
{
}

TableRowsDef Waiters::tableDef()
{
    TableRowsDef d;
    d.table = u"fwydjb"_s;
    // gw and Bmmc offer the names from gwmcb and bmmcb, in their iid order.
    d.columns = {
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number, .width = 50, .readOnly = true},
        {.name = Name, .caption = u"姓名"_s, .width = 90},
        {.name = u"Ygxb"_s,
            .caption = u"性别"_s,
            .kind = CellKind::PickList,
            .width = 90,
            .choices = {u"男"_s, u"女"_s}},
        {.name = u"Nl"_s, .caption = u"年龄"_s, .kind = CellKind::Number, .width = 50, .maxValue = 32767}, // smallint
        {.name = u"gw"_s,
            .caption = u"岗位"_s,
            .kind = CellKind::PickList,
            .width = 90,
            .pickSql = u"select gwmc from gwmcb order by iid"_s},
        {.name = u"Bmmc"_s,
            .caption = u"部门名称"_s,
            .kind = CellKind::PickList,
            .width = 90,
            .pickSql = u"select bmmc from bmmcb order by iid"_s},
        {.name = u"lxfs"_s, .caption = u"联系方式"_s},
        {.name = u"Sfzh"_s, .caption = u"身份证号"_s, .width = 150},
        {.name = u"Pyjsm"_s, .caption = u"拼音检索码"_s, .width = 90, .readOnly = true}, // follows the name
        {.name = u"jtzz"_s, .caption = u"家庭住址"_s, .width = 200},
    };
    // The same column that beforePost numbers.
    d.sequenceColumn = u"xh"_s;
    d.nameColumn = Name;
    d.deleteQuestion = [](const QString &name) { return u"您确定要删除服务员姓名为："_s + name + u"的记录吗？"_s; };
    return d;
}

} // namespace quorvel
