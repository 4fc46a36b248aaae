/*
 * Checks that Schema builds the same catalogue on each backend and that its tables behave as the
 * program needs. The tests compare table and column names, copy whole rows along a chain of tables
 * with select *, check that identity values are never reused, and insert pairs of rows to see
 * which unique keys refuse them. sampleValue writes a distinct value per column and comparable
 * turns whatever the driver returns into one text form. A last test opens the schema with
 * Schema::ensure while OtherPcWriting holds a write on a second connection.
 */
#include <stdexcept>

#include "core/schema.h"
#include "core/tdbhouse.h"
#include "support/otherpc.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class SchemaTest : public DbTest { };

// Lowercases every name so that tables and columns compare regardless of the case the backend
// reports.
QStringList lowered(QStringList names)
{
    for (QString &n : names)
        n = n.toLower();
    return names;
}

// Throws instead of returning null so that callers get a reference; gtest reports the uncaught
// exception as a failure of the test.
const TableDef &tableDef(const QString &name)
{
    const TableDef *t = Schema::table(name);
    if (!t)
        throw std::runtime_error("no such table: " + name.toStdString());
    return *t;
}

// A distinct value for column i of a table, of the column's type.
QVariant sampleValue(const ColumnDef &c, int i)
{
    switch (c.type) {
    case ColType::Identity:
    case ColType::Integer:
    case ColType::BigInt:
        return 1000 + i;
    case ColType::SmallInt:
        // Only 0 or 1, so the value fits a flag column as well as a count.
        return i % 2; // flags and small counts alike
    case ColType::Money:
        // Four decimals with a sign: column 2 gives -2.0625, which comparable keeps by printing
        // four places.
        return QVariant::fromValue(Money::fromString(QStringLiteral("-%1.0625").arg(i)));
    case ColType::Numeric:
    case ColType::Float:
        // A whole number plus .5 is exact in a double, so QString::number gives the same text
        // after the round trip.
        return i + 0.5;
    case ColType::Varchar:
        // Truncated to the column width so the insert is never refused for length.
        return QStringLiteral("船%1号").arg(i).left(c.size);
    case ColType::Text:
        return QStringLiteral("备注%1").arg(i);
    case ColType::DateTime:
        // Each step adds an hour, a minute and a second: column 2 gives 07:08:09.
        return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).addSecs(i * 3661);
    }
    return {};
}

// The value as either driver returns it, in one comparable text form.
QString comparable(const ColumnDef &c, const QVariant &v)
{
    switch (c.type) {
    case ColType::Money:
        return Money::fromVariant(v).toString(4);
    case ColType::Numeric:
    case ColType::Float:
        return QString::number(dbDouble(v));
    case ColType::DateTime:
        // A QDateTime variant is formatted directly; any other form is parsed by dbDateTime first,
        // and both go through dbDateText so they compare alike.
        return v.metaType().id() == QMetaType::QDateTime ? dbDateText(v.toDateTime()) : dbDateText(dbDateTime(v));
    case ColType::Varchar:
    case ColType::Text:
        return dbText(v);
    default:
        return QString::number(dbInt(v));
    }
}

TEST_P(SchemaTest, BothBackendsBuildTheDescribedCatalogue)
{
    // schema_version is expected besides the described tables, and both lists are sorted and
    // joined so that a mismatch prints as one readable line.
    QStringList expected {u"schema_version"_s};
    for (const TableDef &t : Schema::tables())
        expected << t.name.toLower();
    expected.sort();
    QStringList actual = lowered(db().tables());
    actual.sort();
    EXPECT_EQ(actual.join(u' ').toStdString(), expected.join(u' ').toStdString());

    // Columns are compared in the defined order, not sorted; the select * copies in the next test
    // depend on that order.
    for (const TableDef &t : Schema::tables()) {
        QStringList columns;
        for (const ColumnDef &c : t.columns)
            columns << c.name.toLower();
        EXPECT_EQ(lowered(db().columns(t.name)).join(u' ').toStdString(), columns.join(u' ').toStdString())
            << t.name.toStdString();
    }
}

// Each chain: a row written into the first table is copied whole, step by step, into the next.
TEST_P(SchemaTest, WholeRowCopiesKeepEveryValue)
{
    // The last step copies back into ftxhmxb, which an earlier step already filled; the delete
    // before each copy keeps one row in it.
    const QList<QStringList> chains {
        // open lines -> staged -> settled -> paid later -> settled again
        {u"ftxhmxlsb"_s, u"ftjzmxlsb"_s, u"ftxhmxb"_s, u"ftqdbj"_s, u"ftxhmxb"_s},
    };
    for (const QStringList &chain : chains) {
        const TableDef &first = tableDef(chain.first());
        QStringList names, holders;
        Params params;
        for (int i = 0; i < first.columns.size(); ++i) {
            const ColumnDef &c = first.columns[i];
            // Identity columns are left for the database to fill; the check below expects the
            // generated value from the original row to be carried along every step.
            if (c.type == ColType::Identity)
                continue;
            names << c.name;
            holders << u":p"_s + QString::number(i);
            params.insert(u"p"_s + QString::number(i), sampleValue(c, i));
        }
        db().exec(u"insert into %1(%2) values(%3)"_s.arg(first.name, names.join(u','), holders.join(u',')), params);
        const Row original = *db().selectOne(u"select * from "_s + first.name);

        for (int step = 1; step < chain.size(); ++step) {
            const QString &from = chain[step - 1];
            const QString &to = chain[step];
            SCOPED_TRACE((from + u" -> "_s + to).toStdString());
            db().exec(u"delete from "_s + to);
            db().exec(u"insert into %1 select * from %2"_s.arg(to, from));
            const Row copied = *db().selectOne(u"select * from "_s + to);
            const TableDef &target = tableDef(to);
            // The check pairs target column i with first-table column i, so every table in the
            // chain must have the same number of columns in the same order.
            ASSERT_EQ(target.columns.size(), first.columns.size());
            for (int i = 0; i < first.columns.size(); ++i) {
                const ColumnDef &c = first.columns[i];
                const QString want = c.type == ColType::Identity
                    ? QString::number(dbInt(original.value(c.name)))
                    : comparable(c, params.value(u"p"_s + QString::number(i)));
                EXPECT_EQ(comparable(target.columns[i], copied.value(c.name)).toStdString(), want.toStdString())
                    << c.name.toStdString();
            }
        }
    }
}

TEST_P(SchemaTest, IdentitiesAreNeverReusedAndSurviveExplicitValues)
{
    struct Case {
        QString table;
        QString column; // any text column, to insert a row
    };
    const Case cases[] = {{u"ftxhmxlsb"_s, u"Fjh"_s}, {u"xgsjb"_s, u"czy"_s}, {u"ftxhhzb"_s, u"fjh"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        const QString insert = u"insert into %1(%2) values(:v)"_s.arg(c.table, c.column);
        // The greatest iid is the last one written, since both inserts take their iid from the
        // identity.
        const QString maxId = u"select max(iid) from "_s + c.table;
        db().exec(insert, {{u"v"_s, u"一"_s}});
        db().exec(insert, {{u"v"_s, u"二"_s}});
        const qint64 deleted = dbInt(db().scalar(maxId));
        db().exec(u"delete from %1 where iid = :id"_s.arg(c.table), {{u"id"_s, deleted}});
        db().exec(insert, {{u"v"_s, u"三"_s}});
        // The row with the greatest iid was deleted, so the new row must get a larger iid instead
        // of reusing it.
        EXPECT_GT(dbInt(db().scalar(maxId)), deleted);

        // A row written with its own iid, as copies back into an identity table do.
        db().exec(
            u"insert into %1(iid, %2) values(:id, :v)"_s.arg(c.table, c.column), {{u"id"_s, 500}, {u"v"_s, u"四"_s}});
        // After the explicit iid 500, the next generated value must be 501: resyncIdentity moves
        // the identity past it, or the insert would collide or go below.
        db().resyncIdentity(c.table);
        db().exec(insert, {{u"v"_s, u"五"_s}});
        EXPECT_EQ(dbInt(db().scalar(maxId)), 501);
    }
}

TEST_P(SchemaTest, UniqueKeysRefuseDuplicates)
{
    struct Case {
        QString table;
        Params first;
        Params second;
        bool refused;
    };
    const QString y = u"是"_s, n = u"否"_s;
    // The cases with refused set to false show that keys over two columns refuse only a repeat of
    // both values, while tables such as ftb and userk refuse a repeat in either of their columns.
    const Case cases[] = {
        {u"zdlshb"_s, {{u"zdlsh"_s, u"XH26121000300001"_s}}, {{u"zdlsh"_s, u"XH26121000300001"_s}}, true},
        {u"zbjzfjb"_s, {{u"fjh"_s, u"A01"_s}, {u"czy"_s, u"甲"_s}}, {{u"fjh"_s, u"A01"_s}, {u"czy"_s, u"乙"_s}}, true},
        {u"ftb"_s, {{u"fjh"_s, u"A01"_s}, {u"fjmc"_s, u"A01 双人船"_s}},
            {{u"fjh"_s, u"A01"_s}, {u"fjmc"_s, u"A01 单人船"_s}}, true},
        {u"ftb"_s, {{u"fjh"_s, u"A01"_s}, {u"fjmc"_s, u"A01 双人船"_s}},
            {{u"fjh"_s, u"A02"_s}, {u"fjmc"_s, u"A01 双人船"_s}}, true},
        {u"ftlxb"_s, {{u"ftlx"_s, u"双人船"_s}}, {{u"ftlx"_s, u"双人船"_s}}, true},
        {u"userk"_s, {{u"dm"_s, u"zz1"_s}, {u"userid"_s, u"901"_s}}, {{u"dm"_s, u"zz1"_s}, {u"userid"_s, u"902"_s}},
            true},
        {u"userk"_s, {{u"dm"_s, u"zz1"_s}, {u"userid"_s, u"901"_s}}, {{u"dm"_s, u"zz2"_s}, {u"userid"_s, u"901"_s}},
            true},
        {u"yhqxb"_s, {{u"loginuser"_s, u"zz1"_s}, {u"funcename"_s, u"s_ctsz"_s}},
            {{u"loginuser"_s, u"zz1"_s}, {u"funcename"_s, u"s_ctsz"_s}}, true},
        {u"sfxmb"_s, {{u"xmmc"_s, u"矿泉水"_s}}, {{u"xmmc"_s, u"矿泉水"_s}}, true},
        {u"x_csb"_s, {{u"clx"_s, u"双人船"_s}, {u"sfjr"_s, y}}, {{u"clx"_s, u"双人船"_s}, {u"sfjr"_s, y}}, true},
        {u"x_csb"_s, {{u"clx"_s, u"双人船"_s}, {u"sfjr"_s, y}}, {{u"clx"_s, u"双人船"_s}, {u"sfjr"_s, n}}, false},
        {u"test3"_s, {{u"ygbh"_s, u"甲"_s}}, {{u"ygbh"_s, u"乙"_s}}, true},
        {u"tcszb"_s, {{u"tcmc"_s, u"套餐一"_s}, {u"xmmc"_s, u"矿泉水"_s}},
            {{u"tcmc"_s, u"套餐一"_s}, {u"xmmc"_s, u"矿泉水"_s}}, true},
        {u"tcszb"_s, {{u"tcmc"_s, u"套餐一"_s}, {u"xmmc"_s, u"矿泉水"_s}},
            {{u"tcmc"_s, u"套餐二"_s}, {u"xmmc"_s, u"矿泉水"_s}}, false},
        {u"xhpzhhz"_s, {{u"xhpzh"_s, u"XH26121000300001"_s}}, {{u"xhpzh"_s, u"XH26121000300001"_s}}, true},
        {u"qddwb"_s, {{u"dwbh"_s, u"D01"_s}, {u"dwmc"_s, u"甲单位"_s}},
            {{u"dwbh"_s, u"D01"_s}, {u"dwmc"_s, u"乙单位"_s}}, true},
        {u"dwb"_s, {{u"dwmc"_s, u"瓶"_s}}, {{u"dwmc"_s, u"瓶"_s}}, true},
    };
    for (const Case &c : cases) {
        // The trace names the columns of the second row, because one table appears in several
        // cases.
        SCOPED_TRACE((c.table + u" "_s + QStringList(c.second.keys()).join(u',')).toStdString());
        db().exec(u"delete from "_s + c.table); // seeded rows must not decide the case
        // Placeholders and column names both come from the same keys() call, so they stay in the
        // same order.
        const auto insert = [&](const Params &row) {
            QStringList holders;
            for (const QString &k : row.keys())
                holders << u":"_s + k;
            db().exec(
                u"insert into %1(%2) values(%3)"_s.arg(c.table, QStringList(row.keys()).join(u','), holders.join(u',')),
                row);
        };
        insert(c.first);
        if (c.refused)
            EXPECT_THROW(insert(c.second), DbError);
        else
            EXPECT_NO_THROW(insert(c.second));
    }
}

} // namespace

// Registers the TEST_P cases of SchemaTest with their backend parameters; the test defined after
// it belongs to the same suite.
QUORVEL_BACKENDS(SchemaTest);

namespace {

// A PC starting while another is in the middle of a write finds the schema
// current without waiting for the write lock.
TEST_P(SchemaTest, ACurrentDatabaseOpensWhileAnotherPcWrites)
{
    // Holds a write on ftb through a second connection for as long as this object lives, so ensure
    // runs while the other write is still open.
    test::OtherPcWriting other(secondConnection(), QStringLiteral("ftb"));
    EXPECT_NO_THROW(Schema::ensure(db()));
}

} // namespace
