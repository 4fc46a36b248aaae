#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include "core/money.h"
#include "core/outcome.h"

class QSqlRecord;

namespace quorvel {

class Tdbhouse;

// The first column of a statement's first row as a whole number: a count or a maximum
// (NULL and no row read as 0).
qint64 scalarInt(Tdbhouse &db, const QString &sql, const QVariantMap &params = {});
// The first column of every row, as text.
QStringList firstColumnTexts(Tdbhouse &db, const QString &sql, const QVariantMap &params = {});

// How a column of a master-data table is shown, edited and stored.
enum class ColumnKind {
    Text, // varchar, stored trimmed
    Money, // numeric(19,4), typed as a decimal number
    Number, // whole number
    Flag, // 0/1, NULL when never touched
    PickList, // text chosen from a list (fixed values or the first column of a select)
};

struct MasterColumn {
    QString name; // the database column
    QString caption;
    ColumnKind kind = ColumnKind::Text;
    bool readOnly = false; // shown only; the validator may still set it
    int width = 100; // pixels in the grid
    int maxLength = 0; // Text and PickList: the width in characters; 0 takes the table description's
    QString pickSql; // PickList: the values, read from the first column
    QStringList choices; // PickList: the values when there is no select
    qint64 maxValue = std::numeric_limits<int>::max(); // Number: the largest accepted value
    bool hidden = false; // stored with the row but not shown in the grid
};

// A master-data table as a grid shows and edits it; every table has an identity iid that
// gives the grid order.
struct MasterTableDef {
    QString table;
    QList<MasterColumn> columns;
    QString sequenceColumn; // renumbered 1, 2, 3 in iid order after a delete; empty: none
    QString nameColumn; // where a new row starts, and the name a delete question names
    std::function<QString(const QString &name)> deleteQuestion;

    int indexOf(const QString &column) const; // -1 when absent
    const MasterColumn *column(const QString &column) const;
};

// One row as the grid holds it: values by column name. After loading, Text and PickList
// values are QString, Money a Money, Number a qlonglong, Flag an int; NULL is an invalid
// QVariant. Values typed into the grid arrive as text until saved.
struct MasterRow {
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

// What an operation on a master table reports.
using MasterResult = Outcome;

// The rules of one table, run inside the save transaction.
class MasterValidator {
public:
    virtual ~MasterValidator() = default;
    // Before the row is written: refuses, or completes the row (sequence numbers, initials).
    // old: the stored row when an existing row is saved, nullptr for a new one.
    virtual MasterResult beforePost(Tdbhouse &db, MasterRow &row, const MasterRow *old) = 0;
    // After the row was written: the rows of other tables that follow it.
    virtual void afterPost(Tdbhouse &, const MasterRow &, const MasterRow *) { }
    // After the database refused the write and the save rolled back: the rule's own refusal
    // when the row now collides with one that another PC stored meanwhile; empty otherwise.
    virtual QString conflictMessage(Tdbhouse &, const MasterRow &) { return {}; }
};

// Loading, saving and deleting the rows of one master-data table.
class MasterDataTable {
public:
    MasterDataTable(Tdbhouse &db, MasterTableDef def, std::shared_ptr<MasterValidator> validator = {});

    const MasterTableDef &def() const { return m_def; }
    Tdbhouse &db() const { return m_db; }

    QList<MasterRow> load(); // in iid order
    // lock: inside a transaction, keeps other PCs off the row until it ends.
    std::optional<MasterRow> loadRow(qint64 iid, bool lock = false);
    QStringList pickValues(const MasterColumn &column);

    // Inserts a row without iid, updates one with it; the validator runs first, everything in
    // one transaction. When done, row holds the stored values.
    MasterResult save(MasterRow &row);
    // Deletes and renumbers in one transaction.
    MasterResult remove(qint64 iid);
    QString deleteQuestion(const MasterRow &row) const;

    // Builds a row from a database record by the description's columns.
    static MasterRow fromRecord(const MasterTableDef &def, const QSqlRecord &record);
    // Typed text turned into the column's value; false (value untouched) when it does not fit.
    static bool normalize(const MasterColumn &column, QVariant &value);
    static QString badNumberMessage(const MasterColumn &column);
    static QString saveFailedMessage();
    static QString deleteFailedMessage();
    static QString deleteRowQuestion(); // "您确定要删除此条记录吗？"

private:
    QString selectSql() const;
    void write(MasterRow &row);
    // The refusal of a write the database refused.
    QString conflictMessage(const MasterRow &row);

    Tdbhouse &m_db;
    MasterTableDef m_def;
    std::shared_ptr<MasterValidator> m_validator;
};

} // namespace quorvel
