#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/griddef.h"
#include "core/money.h"
#include "core/outcome.h"

class QSqlRecord;

namespace quorvel {

class Tdbhouse;

// The first column of a statement's first row as a whole number: a count or a maximum
// (NULL and no row read as 0).
qint64 scalarInt(Tdbhouse &db, const QString &sql, const QVariantMap &params = {});
// Whether a row other than the one with this iid (0: a row not stored yet) holds the value in
// the column: the duplicate test of a save.
bool takenByAnother(Tdbhouse &db, const QString &table, const QString &column, const QVariant &value, qint64 iid);
// The first column of every row, as text.
QStringList firstColumnTexts(Tdbhouse &db, const QString &sql, const QVariantMap &params = {});

// A table as a grid shows and edits it; every table has an identity iid that gives the grid order.
struct TableRowsDef : GridDef {
    QString table;
    QString sequenceColumn; // renumbered 1, 2, 3 in iid order after a delete; empty: none
    QString nameColumn; // where a new row starts, and the name a delete question names
    std::function<QString(const QString &name)> deleteQuestion;
};

// One row as the grid holds it: values by column name. After loading, Text and PickList
// values are QString, Money a Money, Number a qlonglong, Flag an int; NULL is an invalid
// QVariant. Values typed into the grid arrive as text until saved.
struct TableRow {
    qint64 iid = 0; // 0: not stored yet
    QVariantMap values;
    // The values as read from the database: a save writes only what differs
    // from them, so it never puts back what another PC changed meanwhile.
    QVariantMap loaded;

    QVariant value(const QString &column) const { return values.value(column); }
    void set(const QString &column, const QVariant &value) { values.insert(column, value); }
    QString text(const QString &column) const;
    Money money(const QString &column) const; // NULL and bad text read as 0
    qint64 number(const QString &column) const;
    bool flag(const QString &column) const; // NULL reads as not set
    bool isBlank(const QString &column) const; // NULL or empty text
};

// The rules of one table, run inside the save transaction.
class RowValidator {
public:
    virtual ~RowValidator() = default;
    // Before the row is written: refuses, or completes the row (sequence numbers, initials).
    // old: the stored row when an existing row is saved, nullptr for a new one.
    virtual Outcome beforePost(Tdbhouse &db, TableRow &row, const TableRow *old) = 0;
    // After the row was written: the rows of other tables that follow it.
    virtual void afterPost(Tdbhouse &, const TableRow &, const TableRow *) { }
    // Before the stored row is deleted, inside the delete transaction: may refuse the delete.
    virtual Outcome beforeDelete(Tdbhouse &, const TableRow &) { return Outcome::done(); }
    // After the database refused the write and the save rolled back: the rule's own refusal
    // when the row now collides with one that another PC stored meanwhile; empty otherwise.
    virtual QString conflictMessage(Tdbhouse &, const TableRow &) { return {}; }
};

// Loading, saving and deleting the rows of one table.
class TableRows {
public:
    TableRows(Tdbhouse &db, TableRowsDef def, std::shared_ptr<RowValidator> validator = {});

    const TableRowsDef &def() const { return m_def; }
    Tdbhouse &db() const { return m_db; }

    QList<TableRow> load(); // in iid order
    // lock: inside a transaction, keeps other PCs off the row until it ends.
    std::optional<TableRow> loadRow(qint64 iid, bool lock = false);
    QStringList pickValues(const GridColumn &column);

    // Inserts a row without iid, updates one with it; the validator runs first, everything in
    // one transaction. When done, row holds the stored values.
    Outcome save(TableRow &row);
    // Deletes and renumbers in one transaction.
    Outcome remove(qint64 iid);
    QString deleteQuestion(const TableRow &row) const;

    // Builds a row from a database record by the description's columns.
    static TableRow fromRecord(const GridDef &def, const QSqlRecord &record);
    // One stored value as fromRecord gives it for its column (NULL: an invalid QVariant).
    static QVariant cellOf(const GridColumn &column, const QVariant &stored);
    // Typed text turned into the column's value; false (value untouched) when it does not fit.
    static bool normalize(const GridColumn &column, QVariant &value);
    static QString badNumberMessage(const GridColumn &column);

private:
    QString selectSql() const;
    void write(TableRow &row);
    // The refusal of a write the database refused.
    QString conflictMessage(const TableRow &row);

    Tdbhouse &m_db;
    TableRowsDef m_def;
    std::shared_ptr<RowValidator> m_validator;
};

} // namespace quorvel
