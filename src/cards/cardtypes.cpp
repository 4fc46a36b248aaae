/*
 * Maintains the card-type table fyklxb. CardTypeValidator checks each row before it is posted;
 * CardTypes wraps a TableRows over the table with that validator and handles deletion. Validation
 * fills blank columns with defaults. It refuses a new row with an empty name, a duplicate name, a
 * discount outside 0 to 10, and renaming a type that fkb rows still carry. Deletion has two steps:
 * checkRemove gives the window an early answer, and remove checks again inside a transaction
 * before deleting. Every database step runs under guarded with the delete-failed message.
 */
#include "cards/cardtypes.h"

#include "core/commontext.h"
#include "core/guarded.h"
#include "core/tdbhouse.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// The name column is also the value fkb.klx holds, so deleting or renaming a type is checked
// against fkb by this text.
const QString Name = u"klx"_s;

// Refused while cards carry the type; a type already gone passes.
Outcome removable(Tdbhouse &db, const std::optional<TableRow> &type)
{
    // The check uses the name as last saved in the loaded row, not whatever the window shows now.
    if (type && CardTypes::inUse(db, type->text(Name)))
        return Outcome::refused(cardtypetext::inUse());
    return Outcome::done();
}

} // namespace

Outcome CardTypeValidator::beforePost(Tdbhouse &db, TableRow &row, const TableRow *old)
{
    const QString name = row.text(Name);
    // old is null only for a new row. An edited row may become empty-named, unless its old name is
    // carried by cards.
    if (!old) {
        if (name.isEmpty())
            return Outcome::refused(cardtypetext::emptyName());
    } else if (const QString before = old->text(Name); before != name && CardTypes::inUse(db, before)) {
        // The cards would be left with a type that no longer exists.
        return Outcome::refused(cardtypetext::renameInUse());
    }
    // Empty names skip the duplicate check, so several unnamed rows can exist together until
    // removeUnnamed clears them.
    if (!name.isEmpty()) {
        if (const QString taken = conflictMessage(db, row); !taken.isEmpty())
            return Outcome::refused(taken);
    }
    // Blank points rate becomes 0 and blank discount 10, so later reads never meet a null in these
    // columns.
    if (row.isBlank(u"jfl"_s))
        row.set(u"jfl"_s, 0.0);
    if (row.isBlank(u"zk"_s))
        row.set(u"zk"_s, 10.0); // no discount
    // In tenths: 75 typed for 7.5 would charge seven and a half times the price.
    if (const double zk = row.value(u"zk"_s).toDouble(); zk < 0 || zk > 10)
        return Outcome::refused(cardtypetext::discountOutOfRange());
    // Both flags default to 0 when left blank.
    for (const QString &flag : {u"sfymm"_s, u"sfczk"_s}) {
        if (row.isBlank(flag))
            row.set(flag, 0);
    }
    return Outcome::done();
}

// An empty return means no conflict; beforePost refuses on any non-empty text.
QString CardTypeValidator::conflictMessage(Tdbhouse &db, const TableRow &row)
{
    // Another type of that name; row.iid is 0 for a new one.
    if (takenByAnother(db, u"fyklxb"_s, u"klx"_s, row.text(Name), row.iid))
        return cardtypetext::duplicateName();
    return {};
}

CardTypes::CardTypes(Tdbhouse &db)
    : m_db(db)
    , m_table(db, tableDef(), std::make_shared<CardTypeValidator>())
{
}

TableRowsDef CardTypes::tableDef()
{
    TableRowsDef d;
    d.table = u"fyklxb"_s;
    d.columns = {
        {.name = Name, .caption = u"会员类型"_s, .width = 120},
        {.name = u"jfl"_s, .caption = u"积分率(%)"_s, .kind = CellKind::Quantity, .width = 80},
        {.name = u"zk"_s, .caption = u"折扣(如：7.5折)"_s, .kind = CellKind::Quantity, .width = 110},
        {.name = u"sfymm"_s, .caption = u"是否要密码"_s, .kind = CellKind::Flag, .width = 80},
        {.name = u"sfczk"_s, .caption = u"是否储值卡"_s, .kind = CellKind::Flag, .width = 80},
    };
    d.nameColumn = Name;
    d.deleteQuestion = cardtypetext::deleteQuestion;
    return d;
}

bool CardTypes::inUse(Tdbhouse &db, const QString &klx)
{
    // A single card row of that klx is enough to count as in use.
    return scalarInt(db, u"select count(*) from fkb where klx = :klx"_s, {{u"klx"_s, klx}}) > 0;
}

// Binding the empty string to :klx lets one statement match empty and null names. A null name
// never equals fkb.klx, so unnamed null rows are always removed.
Outcome CardTypes::removeUnnamed()
{
    return guarded(commontext::deleteFailed(), [&] {
        m_db.exec(u"delete from fyklxb where (klx = :klx or klx is null)"
                  u" and not exists (select 1 from fkb where fkb.klx = fyklxb.klx)"_s,
            {{u"klx"_s, u""_s}});
        return Outcome::done();
    });
}

Outcome CardTypes::checkRemove(qint64 iid)
{
    // Reads outside any transaction, so its answer may be stale by the time remove runs.
    return guarded(commontext::deleteFailed(), [&] { return removable(m_db, m_table.loadRow(iid)); });
}

Outcome CardTypes::remove(qint64 iid)
{
    return guarded(commontext::deleteFailed(), [&] {
        // Load, check and delete share one transaction; commit is reached only after the delete.
        Transaction transaction(m_db);
        const auto type = m_table.loadRow(iid, true);
        // A row already gone makes removable return done, and that done is returned without
        // deleting anything.
        if (const Outcome refusal = removable(m_db, type); !refusal.ok() || !type)
            return refusal;
        m_db.exec(u"delete from fyklxb where iid = :iid"_s, {{u"iid"_s, iid}});
        transaction.commit();
        return Outcome::done();
    });
}

} // namespace quorvel
