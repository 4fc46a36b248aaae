/*
 * Reads, checks and writes the rows of one table that a grid edits, column by column as a
 * TableRowsDef describes them. Loading turns each record into a TableRow whose values are
 * converted by column kind and copied into a loaded snapshot. Saving first normalises a copy of
 * the row. Then, inside one transaction, it re-reads and locks the stored row, lets the optional
 * RowValidator check it before the write and act after it, and commits. The write compares against
 * the snapshot, so an update sets only the changed columns. Removal follows the same transaction
 * and validator pattern and can renumber a sequence column afterwards.
 */
#include "core/tablerows.h"

#include "core/guarded.h"

#include <QSqlRecord>

#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/tdbhouse.h"

namespace quorvel {

using namespace Qt::StringLiterals;

qint64 scalarInt(Tdbhouse &db, const QString &sql, const QVariantMap &params)
{
    return dbInt(db.scalar(sql, params));
}

// The table and column go into the SQL text as given; only the value and iid are bound. The result
// is true when some row other than iid already holds the value.
bool takenByAnother(Tdbhouse &db, const QString &table, const QString &column, const QVariant &value, qint64 iid)
{
    return scalarInt(db, QStringLiteral("select count(*) from %1 where %2 = :v and iid <> :iid").arg(table, column),
               {{QStringLiteral("v"), value}, {QStringLiteral("iid"), iid}})
        > 0;
}

// Each row's first column as text, in the order the query returns them.
QStringList firstColumnTexts(Tdbhouse &db, const QString &sql, const QVariantMap &params)
{
    QStringList values;
    for (const Row &r : db.select(sql, params))
        values << dbText(r.value(0));
    return values;
}

QString TableRow::text(const QString &column) const
{
    return dbText(value(column)).trimmed();
}

// A string is parsed after trimming, and one that does not parse gives a default Money rather than
// an error. Any other type is converted by Money::fromVariant.
Money TableRow::money(const QString &column) const
{
    const QVariant v = value(column);
    if (v.metaType() == QMetaType::fromType<QString>()) {
        bool ok = false;
        const Money m = Money::parse(v.toString().trimmed(), &ok);
        return ok ? m : Money();
    }
    return Money::fromVariant(v);
}

qint64 TableRow::number(const QString &column) const
{
    return dbInt(value(column));
}

// A missing or NULL value reads as false, and any nonzero integer as true.
bool TableRow::flag(const QString &column) const
{
    const QVariant v = value(column);
    return v.isValid() && !v.isNull() && dbInt(v) != 0;
}

// Blank means missing, NULL, or a string of whitespace only; the number 0 is not blank.
bool TableRow::isBlank(const QString &column) const
{
    const QVariant v = value(column);
    if (!v.isValid() || v.isNull())
        return true;
    return v.metaType() == QMetaType::fromType<QString>() && v.toString().trimmed().isEmpty();
}

TableRows::TableRows(Tdbhouse &db, TableRowsDef def, std::shared_ptr<RowValidator> validator)
    : m_db(db)
    , m_def(std::move(def))
    , m_validator(std::move(validator))
{
    // The boxes hold no more than the column stores.
    for (GridColumn &c : m_def.columns) {
        // Only text and pick-list columns with no maxLength of their own take the stored width; a
        // length set in the definition is kept.
        if ((c.kind == CellKind::Text || c.kind == CellKind::PickList) && c.maxLength == 0)
            c.maxLength = columnWidth(m_def.table, c.name);
    }
}

// The wording follows the kind: Number columns are told they must be integers, and every other
// kind that it must be a number.
QString TableRows::badNumberMessage(const GridColumn &column)
{
    return column.caption + (column.kind == CellKind::Number ? u"必须为整数！"_s : u"必须为数字！"_s);
}

QString TableRows::selectSql() const
{
    // iid comes first and the columns follow in definition order. There is no where or order
    // clause, so callers can append one.
    QStringList names {u"iid"_s};
    for (const GridColumn &c : m_def.columns)
        names << c.name;
    return u"select "_s + names.join(u',') + u" from "_s + m_def.table;
}

QVariant TableRows::cellOf(const GridColumn &column, const QVariant &v)
{
    // NULL stays an empty QVariant for every kind. Flags become 1 or 0, Date keeps only the date
    // part, and Money and Number become their own types.
    if (v.isNull())
        return {};
    switch (column.kind) {
    case CellKind::Text:
    case CellKind::PickList:
        return dbText(v);
    case CellKind::Money:
        return QVariant::fromValue(Money::fromVariant(v));
    case CellKind::Number:
        return QVariant::fromValue(dbInt(v));
    case CellKind::Flag:
        return dbInt(v) != 0 ? 1 : 0;
    case CellKind::Quantity:
        return dbDouble(v);
    case CellKind::Date:
        return dbDateTime(v).date();
    case CellKind::DateTime:
        return dbDateTime(v);
    }
    return {};
}

TableRow TableRows::fromRecord(const GridDef &def, const QSqlRecord &record)
{
    TableRow row;
    row.iid = dbInt(record.value(u"iid"_s));
    for (const GridColumn &c : def.columns) {
        // Columns the record lacks are left unset. The values are then copied into loaded, the
        // snapshot that write compares with to find changed columns.
        if (record.indexOf(c.name) >= 0)
            row.set(c.name, cellOf(c, record.value(c.name)));
    }
    row.loaded = row.values;
    return row;
}

// Returns false only when typed text does not parse or is out of range; on true, value holds the
// form that write binds. A NULL or invalid value becomes an empty QVariant and is always accepted.
bool TableRows::normalize(const GridColumn &column, QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        value = QVariant();
        return true;
    }
    // typed marks a value that arrived as a string from an edit box; other values are converted
    // without range checks, except Number.
    const bool typed = value.metaType() == QMetaType::fromType<QString>();
    const QString text = typed ? value.toString().trimmed() : QString();
    switch (column.kind) {
    case CellKind::Text:
    case CellKind::PickList:
        value = typedKey(dbText(value));
        return true;
    case CellKind::Money: {
        if (!typed) {
            value = QVariant::fromValue(Money::fromVariant(value));
            return true;
        }
        if (text.isEmpty()) {
            value = QVariant();
            return true;
        }
        // The boxes take digits and the point only: a sign or a second point is a typing slip.
        const auto m = Money::typedNonNegative(text, 4);
        if (!m)
            return false;
        value = QVariant::fromValue(*m);
        return true;
    }
    case CellKind::Number: {
        qint64 n = 0;
        if (typed) {
            if (text.isEmpty()) {
                value = QVariant();
                return true;
            }
            bool ok = false;
            n = text.toLongLong(&ok);
            if (!ok)
                return false;
        } else {
            n = dbInt(value);
        }
        // Numbers must lie in 0..maxValue: "-3" fails, and "12" fails when maxValue is 10.
        if (n < 0 || n > column.maxValue)
            return false;
        value = QVariant::fromValue(n);
        return true;
    }
    case CellKind::Flag:
        // Typed text that is not an integer counts as 0, so "abc" stores 0 and "2" stores 1.
        value = typed ? (text.toInt() != 0 ? 1 : 0) : (dbInt(value) != 0 ? 1 : 0);
        return true;
    case CellKind::Quantity: {
        if (!typed) {
            value = dbDouble(value);
            return true;
        }
        if (text.isEmpty()) {
            value = QVariant();
            return true;
        }
        const auto q = Money::typedNonNegative(text, 4);
        if (!q)
            return false;
        value = q->toDouble();
        return true;
    }
    case CellKind::Date:
    case CellKind::DateTime: {
        // Stored in the one text form the data module binds dates in.
        const QDateTime t = dbDateTime(value);
        // A blank entry clears the date. Other text must convert to a valid date-time, and a Date
        // column then keeps only its date.
        if (typed && text.isEmpty()) {
            value = QVariant();
            return true;
        }
        if (!t.isValid())
            return false;
        value = column.kind == CellKind::Date ? dbDateText(t.date()) : dbDateText(t);
        return true;
    }
    }
    return true;
}

QList<TableRow> TableRows::load()
{
    QList<TableRow> rows;
    for (const Row &r : m_db.select(selectSql() + u" order by iid"_s))
        rows << fromRecord(m_def, r);
    return rows;
}

std::optional<TableRow> TableRows::loadRow(qint64 iid, bool lock)
{
    // With lock, the text from m_db.forUpdate() is appended to the query; a missing row gives
    // nullopt.
    const auto r = m_db.selectOne(
        selectSql() + u" where iid = :iid"_s + (lock ? m_db.forUpdate() : QString()), {{u"iid"_s, iid}});
    if (!r)
        return std::nullopt;
    return fromRecord(m_def, *r);
}

QStringList TableRows::pickValues(const GridColumn &column)
{
    // The fixed choices are used only when the column has no pickSql; otherwise the values come
    // from the first column of that query.
    return column.pickSql.isEmpty() ? column.choices : firstColumnTexts(m_db, column.pickSql);
}

QString TableRows::deleteQuestion(const TableRow &row) const
{
    // The row's name goes into the question only when the definition names a nameColumn. Without a
    // deleteQuestion function the result is empty.
    const QString name = m_def.nameColumn.isEmpty() ? QString() : row.text(m_def.nameColumn);
    return m_def.deleteQuestion ? m_def.deleteQuestion(name) : QString();
}

Outcome TableRows::save(TableRow &row)
{
    // Works on a copy, so a refusal leaves the caller's row as typed; the first column that fails
    // stops the save.
    TableRow clean = row;
    for (const GridColumn &c : m_def.columns) {
        QVariant v = clean.value(c.name);
        if (!normalize(c, v))
            return Outcome::refused(badNumberMessage(c));
        // Length is checked after normalisation and only on string values, so the normalised text
        // is what must fit maxLength.
        if (v.metaType() == QMetaType::fromType<QString>()) {
            if (const QString refusal = tooLongRefusal(v.toString(), c.maxLength, c.caption); !refusal.isEmpty())
                return Outcome::refused(refusal);
        }
        clean.set(c.name, v);
    }
    try {
        Transaction transaction(m_db);
        std::optional<TableRow> old;
        if (clean.iid != 0) {
            // The stored row is re-read under lock inside the transaction, so the validator
            // compares with the current version.
            old = loadRow(clean.iid, true);
            if (!old)
                return Outcome::refused(commontext::saveFailed()); // another PC deleted it
        }
        if (m_validator) {
            // old is null for a new row, and a validator refusal returns before the commit.
            const Outcome checked = m_validator->beforePost(m_db, clean, old ? &*old : nullptr);
            if (!checked.ok())
                return checked;
        }
        // write gives a new row its iid, which the re-read after the commit then uses.
        write(clean);
        if (m_validator)
            m_validator->afterPost(m_db, clean, old ? &*old : nullptr);
        transaction.commit();
    } catch (const DbError &e) {
        // Errors of kind Other are worded by the validator's conflict message; other kinds give
        // the error's own operator text.
        return Outcome::refused(e.kind() == DbError::Kind::Other ? conflictMessage(clean) : e.operatorText({}));
    }
    try {
        // The commit has already succeeded, so a failing re-read still reports done and leaves the
        // normalised copy in the caller's row. Otherwise the row as stored, with a fresh loaded
        // snapshot, replaces it.
        const auto stored = loadRow(clean.iid);
        row = stored ? *stored : clean;
    } catch (const DbError &) {
        row = clean;
    }
    return Outcome::done();
}

QString TableRows::conflictMessage(const TableRow &row)
{
    // The validator's own wording wins when it gives one. A database error while building it is
    // swallowed, and the generic save-failed text is used.
    if (m_validator) {
        try {
            if (const QString message = m_validator->conflictMessage(m_db, row); !message.isEmpty())
                return message;
        } catch (const DbError &) {
        }
    }
    return commontext::saveFailed();
}

namespace {
bool sameValue(const QVariant &a, const QVariant &b)
{
    // NULL and invalid count as the same and equal only each other. If either side is Money, both
    // are compared as Money; everything else is compared by string form, so 1 and "1" count as
    // equal.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull)
        return aNull == bNull;
    if (a.metaType() == QMetaType::fromType<Money>() || b.metaType() == QMetaType::fromType<Money>())
        return Money::fromVariant(a) == Money::fromVariant(b);
    return a.toString() == b.toString();
}
} // namespace

void TableRows::write(TableRow &row)
{
    QStringList names;
    QStringList placeholders;
    QStringList assignments;
    Params params;
    for (const GridColumn &c : m_def.columns) {
        names << c.name;
        placeholders << u':' + c.name;
        const QVariant v = row.value(c.name);
        // With no loaded snapshot, every column counts as changed.
        if (row.loaded.isEmpty() || !sameValue(v, row.loaded.value(c.name)))
            assignments << c.name + u" = :"_s + c.name;
        params.insert(c.name, v.isValid() && !v.isNull() ? v : QVariant()); // an invalid value binds NULL
    }
    // A new row inserts every column and takes the iid that the insert returns.
    if (row.iid == 0) {
        row.iid = dbInt(m_db.scalar(u"insert into "_s + m_def.table + u"("_s + names.join(u',') + u") values("_s
                + placeholders.join(u',') + u") returning iid"_s,
            params));
    } else if (!assignments.isEmpty()) {
        // An update binds only iid and the changed columns, whose names are read back from the
        // text before the first space of each assignment. With nothing changed, no statement runs.
        Params changed {{u"iid"_s, row.iid}};
        for (const QString &a : std::as_const(assignments)) {
            const QString name = a.section(u' ', 0, 0);
            changed.insert(name, params.value(name));
        }
        params = changed;
        m_db.exec(u"update "_s + m_def.table + u" set "_s + assignments.join(u',') + u" where iid = :iid"_s, params);
    }
}

Outcome TableRows::remove(qint64 iid)
{
    // Deletion runs in its own transaction inside guarded, with commontext::deleteFailed() passed
    // as the failure wording.
    return guarded(commontext::deleteFailed(), [&] {
        Transaction transaction(m_db);
        if (m_validator) {
            // The validator is asked only when the row still exists; a row already gone is deleted
            // again, which affects nothing.
            if (const auto row = loadRow(iid, true)) {
                if (Outcome refusal = m_validator->beforeDelete(m_db, *row); !refusal.ok())
                    return refusal;
            }
        }
        m_db.exec(u"delete from "_s + m_def.table + u" where iid = :iid"_s, {{u"iid"_s, iid}});
        // After the delete, each row's sequence is recounted as the number of rows with an iid up
        // to its own, so iids 3, 5 and 9 get 1, 2 and 3.
        if (!m_def.sequenceColumn.isEmpty()) {
            // 1, 2, 3 ... in entry order.
            m_db.exec(u"update "_s + m_def.table + u" set "_s + m_def.sequenceColumn + u" = (select count(*) from "_s
                + m_def.table + u" s where s.iid <= "_s + m_def.table + u".iid)"_s);
        }
        transaction.commit();
        return Outcome::done();
    });
}

} // namespace quorvel
