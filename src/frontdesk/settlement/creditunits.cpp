/*
 * Checks and defines the credit units table qddwb for the grid editor. CreditUnits builds its
 * TableRows from tableDef with a CreditUnitValidator attached, and the validator is consulted
 * before each post and each delete. A unit's code is what its credit bills carry in khkh, so a
 * code still held by unpaid credit bills can neither change nor go. Codes must be unique among all
 * rows, but names only among new units.
 */
#include "frontdesk/settlement/creditunits.h"

#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString Code = u"dwbh"_s;
const QString Name = u"dwmc"_s;

// Counts headers in ftxhhzb that carry the code in khkh and the credit method in jzfs. The literal
// equals what creditMethod in latermethods.cpp returns, so the two must change together.
bool hasUnpaidBills(Tdbhouse &db, const QString &code)
{
    return scalarInt(db, u"select count(*) from ftxhhzb where khkh= :khkh and jzfs= :jzfs"_s,
               {{u"khkh"_s, code}, {u"jzfs"_s, u"签单"_s}})
        > 0;
}

} // namespace

Outcome CreditUnitValidator::beforePost(Tdbhouse &db, TableRow &row, const TableRow *old)
{
    // A half-typed unit stays in the grid until it has both.
    if (row.isBlank(Code) || row.isBlank(Name))
        return Outcome::silent();
    // A code clash is reported before the rename and name rules are looked at.
    if (const QString taken = conflictMessage(db, row); !taken.isEmpty())
        return Outcome::refused(taken);
    // A new code would leave the unit's unpaid bills naming no unit, as a delete would.
    if (old && old->text(Code) != row.text(Code) && hasUnpaidBills(db, old->text(Code)))
        return Outcome::refused(credittext::unitHasBills());
    // Only a new unit is checked for its name: renaming to a name in use is accepted.
    if (!old && scalarInt(db, u"select count(*) from qddwb where dwmc= :dwmc"_s, {{u"dwmc"_s, row.text(Name)}}) > 0)
        return Outcome::refused(credittext::duplicateUnitName());
    return Outcome::done();
}

// Only headers still carrying the credit method count, so a unit whose credit bills have all been
// paid later can be deleted: paying later gives the header a new method.
Outcome CreditUnitValidator::beforeDelete(Tdbhouse &db, const TableRow &row)
{
    if (hasUnpaidBills(db, row.text(Code)))
        return Outcome::refused(credittext::unitHasBills());
    return Outcome::done();
}

QString CreditUnitValidator::conflictMessage(Tdbhouse &db, const TableRow &row)
{
    if (takenByAnother(db, u"qddwb"_s, u"dwbh"_s, row.text(Code), row.iid))
        return credittext::duplicateUnitCode();
    return {};
}

CreditUnits::CreditUnits(Tdbhouse &db)
    : m_table(db, tableDef(), std::make_shared<CreditUnitValidator>())
{
}

TableRowsDef CreditUnits::tableDef()
{
    TableRowsDef d;
    d.table = u"qddwb"_s;
    d.columns = {
        {.name = Code, .caption = u"签单单位编号"_s, .width = 120},
        {.name = Name, .caption = u"单位名称"_s, .width = 200},
        {.name = u"zkd"_s, .caption = u"打几折/如7.5"_s, .kind = CellKind::Quantity, .width = 90},
        {.name = u"bz"_s, .caption = u"备注"_s, .width = 200},
    };
    d.nameColumn = Name;
    d.deleteQuestion = [](const QString &name) { return u"您确定要单位名称为："_s + name + u"的记录吗？"_s; };
    return d;
}

QString CreditUnits::findCaption()
{
    return u"提示"_s;
}

QString CreditUnits::findPrompt()
{
    return u"  请输入单位名称  "_s;
}

QString CreditUnits::notFound()
{
    return u"没有找到您需要的记录,请重新输入完整的单位名称"_s;
}

} // namespace quorvel
