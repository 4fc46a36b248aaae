/*
 * Checks the membership-card, points and stock tables on each database backend by writing rows
 * through SQL and reading them back. Values go through sampleValue to be written and through
 * readBack to be compared, so results from either backend compare as the same text. Three tests
 * cover whole-row copies from a working table into its archive, unique keys that refuse a repeated
 * value, and the defaults that omitted columns receive. Each test writes the tables it reads and
 * relies on the DbTest fixture for the connection.
 */
#include <algorithm>

#include <QDateTime>

#include "core/money.h"
#include "core/schema.h"
#include "core/tdbhouse.h"
#include "support/testdb.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Takes its connection from DbTest through db(); QUORVEL_BACKENDS below gives it the backend
// parameter.
class SchemaCardsStockTest : public DbTest { };

// A distinct value per column, of the column's type, that fits its width.
QVariant sampleValue(const ColumnDef &c, int i)
{
    // The column index i keeps the values distinct, so a column copied into the wrong place shows
    // up as a mismatch.
    switch (c.type) {
    case ColType::Varchar:
    case ColType::Text:
        // The Chinese tail makes the value multibyte, and left() cuts it to the declared width, or
        // to 50 characters when no width is given, so the insert is never refused for length.
        return (QString::number(i) + QStringLiteral("会员卡号挂失补办积分兑换产品入库")).left(c.size > 0 ? c.size : 50);
    case ColType::Money:
    case ColType::Numeric:
        // Four decimals and a sign, so a copy that rounds or drops the sign fails: column 3 gives
        // "-12343.6789".
        return QStringLiteral("-%1.6789").arg(12340 + i);
    case ColType::DateTime:
        // The second is the column index, so column 5 stores 13:45:05.
        return QDateTime(QDate(2026, 3, 1), QTime(13, 45, i));
    default:
        return 40 + i;
    }
}

// The value as the program reads it, so both backends compare alike.
QString readBack(const ColumnDef &c, const QVariant &v)
{
    // Money and numeric values go through Money and dates through dbDateTime, so the text form
    // does not depend on how the driver hands them back.
    switch (c.type) {
    case ColType::Money:
    case ColType::Numeric:
        return Money::fromVariant(v).toPlainString();
    case ColType::DateTime:
        return dbDateTime(v).toString(Qt::ISODate);
    case ColType::Identity:
    case ColType::Integer:
    case ColType::SmallInt:
    case ColType::BigInt:
        return QString::number(dbInt(v));
    default:
        return dbText(v);
    }
}

// A working table copied whole into its archive keeps every value; columns with a default are
// left out of the insert, so the copy must carry the working table's default along.
TEST_P(SchemaCardsStockTest, WholeRowCopyKeepsEveryValue)
{
    // Each pair is a working table and its archive; the archive must list the same columns in the
    // same order, because the copy below is a positional select *.
    const QList<std::pair<QString, QString>> chains = {{QStringLiteral("xs_jfb"), QStringLiteral("xs_jfbbak")},
        {QStringLiteral("cprkb"), QStringLiteral("cprkbbak")}, {QStringLiteral("cpckb"), QStringLiteral("cpckbbak")},
        {QStringLiteral("cppdb"), QStringLiteral("cppdbbak")}};
    for (const auto &[working, archive] : chains) {
        SCOPED_TRACE(working.toStdString());
        const TableDef *def = Schema::table(working);
        ASSERT_NE(def, nullptr);
        QStringList names;
        Params params;
        for (int i = 0; i < def->columns.size(); ++i) {
            const ColumnDef &c = def->columns.at(i);
            // Identity values are generated by the database, and defaulted columns are left to it
            // so that the check below sees whether the copy carries the default along.
            if (c.type == ColType::Identity || !c.defaultSql.isEmpty())
                continue;
            names << c.name;
            params.insert(c.name, sampleValue(c, i));
        }
        db().exec(
            QStringLiteral("insert into %1(%2) values(:%3)").arg(working, names.join(u','), names.join(u",:")), params);
        db().exec(QStringLiteral("insert into %1 select * from %2").arg(archive, working));

        const Rows from = db().select(QStringLiteral("select * from ") + working);
        const Rows to = db().select(QStringLiteral("select * from ") + archive);
        ASSERT_EQ(from.size(), 1);
        ASSERT_EQ(to.size(), 1);
        for (int i = 0; i < def->columns.size(); ++i) {
            const ColumnDef &c = def->columns.at(i);
            const QString stored = readBack(c, from.first().value(c.name));
            EXPECT_EQ(readBack(c, to.first().value(c.name)).toStdString(), stored.toStdString())
                << c.name.toStdString();
            // Written columns must read back as written; defaulted ones must hold some value,
            // which proves the archive did not get NULL.
            if (params.contains(c.name))
                EXPECT_EQ(stored.toStdString(), readBack(c, params.value(c.name)).toStdString())
                    << c.name.toStdString();
            else
                EXPECT_FALSE(stored.isEmpty()) << c.name.toStdString();
        }
    }
}

// The program looks before it inserts; the database refuses the duplicate that a race lets through.
TEST_P(SchemaCardsStockTest, UniqueKeysRefuseDuplicates)
{
    struct Case {
        const char *table;
        const char *column;
        QVariant first, second;
    };
    const Case cases[] = {
        {"fkb", "khkh", QStringLiteral("8001"), QStringLiteral("8002")},
        {"gsb", "khkh", QStringLiteral("8001"), QStringLiteral("8002")},
        {"fyjfb", "khkh", QStringLiteral("8001"), QStringLiteral("8002")},
        {"fyklxb", "klx", QStringLiteral("金卡"), QStringLiteral("银卡")},
        {"czpzb", "czpzh", QStringLiteral("CZ2603010010001"), QStringLiteral("CZ2603010010002")},
        {"cpkcb", "xmmc", QStringLiteral("矿泉水"), QStringLiteral("可乐")},
        {"cprkbbak", "iid", 7, 8},
        {"cpckbbak", "iid", 7, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString insert
            = QStringLiteral("insert into %1(%2) values(:k)").arg(QLatin1String(c.table), QLatin1String(c.column));
        db().exec(insert, {{QStringLiteral("k"), c.first}});
        db().exec(insert, {{QStringLiteral("k"), c.second}});
        // The third insert repeats the first value; the count of 2 below shows the refused
        // statement stored nothing.
        EXPECT_THROW(db().exec(insert, {{QStringLiteral("k"), c.first}}), DbError);
        EXPECT_EQ(dbInt(db().scalar(QStringLiteral("select count(*) from ") + QLatin1String(c.table))), 2);
    }
}

// Rows written without these columns get the values the operations build on.
TEST_P(SchemaCardsStockTest, OmittedColumnsTakeTheirDefaults)
{
    struct Case {
        const char *table;
        const char *keyColumn;
        const char *column;
        QString expected;
    };
    const Case cases[] = {
        {"fkb", "khkh", "kdhzjf", QStringLiteral("0")},
        {"czpzb", "czpzh", "fkbz", QStringLiteral("否")},
        {"cprkb", "xmmc", "zt", QStringLiteral("正常")},
        {"cpckb", "xmmc", "zt", QStringLiteral("正常")},
        {"cpkcb", "xmmc", "kcsl", QStringLiteral("0")},
        {"cpkcb", "xmmc", "kcje", QStringLiteral("0")},
        {"fyklxb", "klx", "jfl", QStringLiteral("0")},
        {"fyklxb", "klx", "zk", QStringLiteral("10")},
        {"fyklxb", "klx", "sfymm", QStringLiteral("0")},
        {"fyklxb", "klx", "sfczk", QStringLiteral("0")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        const QString table = QLatin1String(c.table);
        const QString key = QLatin1String(c.keyColumn);
        const Params k {{QStringLiteral("k"), QStringLiteral("K1")}};
        // Several cases share a table, so this insert of key K1 is repeated; the key column is
        // unique, so the repeat is refused and tryExec lets the test go on.
        db().tryExec(QStringLiteral("insert into %1(%2) values(:k)").arg(table, key), k); // once per table
        const QString column = QLatin1String(c.column);
        const QVariant v = db().scalar(QStringLiteral("select %1 from %2 where %3 = :k").arg(column, table, key), k);
        ASSERT_FALSE(v.isNull());
        const TableDef *def = Schema::table(table);
        ASSERT_NE(def, nullptr);
        // The column is looked up without regard to case, because the schema may spell the name
        // differently from the lowercase literal.
        const auto col = std::find_if(def->columns.cbegin(), def->columns.cend(),
            [&](const ColumnDef &d) { return d.name.compare(column, Qt::CaseInsensitive) == 0; });
        ASSERT_NE(col, def->columns.cend());
        EXPECT_EQ(readBack(*col, v).toStdString(), c.expected.toStdString());
    }
    // Relative changes start from the default, not from NULL.
    db().exec(QStringLiteral("update fkb set kdhzjf = kdhzjf + :p where khkh = 'K1'"), {{QStringLiteral("p"), 2.5}});
    // kcsl starts at 0 and goes down to -9; had the default been NULL, the subtraction would have
    // left NULL.
    db().exec(QStringLiteral("update cpkcb set kcsl = kcsl - :q where xmmc = 'K1'"), {{QStringLiteral("q"), 9}});
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("select kdhzjf from fkb"))).toPlainString(),
        QStringLiteral("2.5"));
    EXPECT_EQ(Money::fromVariant(db().scalar(QStringLiteral("select kcsl from cpkcb"))).toPlainString(),
        QStringLiteral("-9"));
}

// Registers the TEST_P cases above with their backend parameters; without an instantiation gtest
// runs none of them.
QUORVEL_BACKENDS(SchemaCardsStockTest);

} // namespace
