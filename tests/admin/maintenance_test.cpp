/*
 * Exercises the maintenance operations. Initialisation empties the tables of each chosen group,
 * and the consumption group trims dated tables up to a chosen day and frees the boats. It refuses
 * bad dates and undoes everything when any statement fails. The tests also cover the login log
 * query between two days and clearing it. For a file database, backup and restore are checked to
 * round-trip the data, refuse bad targets or foreign files, and never write the chosen file. On a
 * server database they are checked to point to the server's tools.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "admin/maintenance.h"
#include "core/schema.h"
#include "support/apptest.h"
#include "support/seed.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Rows get the day before, the day of and the day after this date: 9, 10 and 11 March.
const QDate chosenDay(2026, 3, 10);

class MaintenanceTest : public AppTest {
protected:
    // A code with blanks around it is set as the current user.
    void prepare() override { m_session.CurrentUserCode = u" admin "_s; }

    // Three rows in every table the database takes them in: dated the day
    // before, on and after the chosen day (every date column of the row).
    void fillEveryTable()
    {
        // All inserts go into one transaction, committed at the end.
        Transaction tx(db());
        for (const TableDef &t : Schema::tables()) {
            // Primary-key and unique-index columns must be filled, so that the three rows differ.
            QStringList keyed = t.primaryKey;
            for (const IndexDef &i : t.indexes)
                if (i.unique)
                    keyed += i.columns;
            for (int n = 1; n <= 3; ++n) {
                QStringList names;
                QStringList holders;
                Params p;
                for (const ColumnDef &c : t.columns) {
                    // Only columns that must hold a value are filled: every date column, each
                    // not-null column and each keyed column; identity columns are left to the
                    // database.
                    const bool needed = c.type == ColType::DateTime || c.notNull || keyed.contains(c.name);
                    if (c.type == ColType::Identity || !needed)
                        continue;
                    names << c.name;
                    holders << u":"_s + c.name;
                    if (c.type == ColType::DateTime)
                        p.insert(c.name, chosenDay.addDays(n - 2));
                    else if (c.type == ColType::Varchar || c.type == ColType::Text)
                        p.insert(c.name, QString::number(n));
                    else
                        p.insert(c.name, n);
                }
                // A table with nothing to fill gets a row of defaults.
                const QString sql = names.isEmpty()
                    ? u"insert into %1 default values"_s.arg(t.name)
                    : u"insert into %1(%2) values(%3)"_s.arg(t.name, names.join(u','), holders.join(u','));
                db().tryExec(sql, p); // single-row tables keep their one row
            }
        }
        // Every boat is marked occupied with a deposit of 50, so the reset by the consumption
        // group can be seen.
        db().exec(u"update ftb set fjzt='占用', yj=50"_s);
        tx.commit();
    }

    // Row counts per table name, for every table in the schema.
    QHash<QString, qint64> counts()
    {
        QHash<QString, qint64> out;
        for (const TableDef &t : Schema::tables())
            out.insert(t.name, count(u"select count(*) from "_s + t.name));
        return out;
    }

    // The default date is the chosen day written as text.
    InitRequest request(QList<InitGroup> groups, const QString &date = u"2026-03-10"_s)
    {
        return {std::move(groups), date};
    }
};

TEST_P(MaintenanceTest, EachGroupEmptiesExactlyItsTables)
{
    // Dated tables lose their rows up to and including the chosen day and keep only the row after
    // it.
    const QStringList dated {u"ftxhhzb"_s, u"ftxhmxb"_s, u"jfdhmxb"_s, u"xstcb"_s, u"xhpzhhz"_s, u"xhpzh"_s};
    const struct {
        InitGroup group;
        QStringList emptied;
        QStringList upToDay;
    } cases[] = {
        {InitGroup::Cards,
            {u"xs_jfb"_s, u"xs_jfbbak"_s, u"tkb"_s, u"xf_jfmxb"_s, u"bakfkb"_s, u"fkb"_s, u"bkpzh"_s, u"gsb"_s}, {}},
        {InitGroup::TopUps, {u"czpzb"_s}, {}},
        {InitGroup::Replacements, {u"gzkgs"_s}, {}},
        {InitGroup::Consumption, {u"xhmxb"_s, u"dxjzfjb"_s, u"zbjzfjb"_s, u"ftjzmxlsb"_s, u"ftxhmxlsb"_s}, dated},
        {InitGroup::Packages, {u"tcszb"_s, u"tcmlb"_s}, {}},
        {InitGroup::Reservations, {u"ftydb"_s}, {}},
        {InitGroup::BoatsAndItems, {u"xhmxjz"_s, u"ftb"_s, u"sfxmb"_s}, {}},
        {InitGroup::Staff, {u"ygb"_s, u"fwydjb"_s}, {}},
        {InitGroup::Commission, {u"ygtc"_s, u"ygtcb"_s}, {}},
        {InitGroup::Stock,
            {u"cpckb"_s, u"cpckbbak"_s, u"cpkcb"_s, u"cppdb"_s, u"cppdbbak"_s, u"cprkb"_s, u"cprkbbak"_s, u"cptcszb"_s},
            {}},
        {InitGroup::CreditUnits, {u"qddwb"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.group));
        Transaction scratch(db()); // rolled back: every case starts from the same rows
        fillEveryTable();
        const auto before = counts();
        // Each affected table must have rows beforehand, or emptying it would prove nothing.
        for (const QString &t : c.emptied + c.upToDay)
            ASSERT_GT(before.value(t), 0) << t.toStdString();
        const Outcome done = initialise(db(), request({c.group}));
        ASSERT_TRUE(done.ok()) << done.text().toStdString();
        EXPECT_EQ(done.texts, QStringList {u"系统初始化完毕!"_s});
        const auto after = counts();
        // Every table is checked: emptied tables hold 0 rows, dated ones hold 1, and all others
        // keep their count.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const qint64 expected = c.emptied.contains(it.key()) ? 0
                : c.upToDay.contains(it.key())                   ? 1 // only the row after the chosen day
                                                                 : it.value();
            EXPECT_EQ(after.value(it.key()), expected) << it.key().toStdString();
        }
        if (c.group == InitGroup::Consumption) {
            // All boats are free again with no deposit, and ftxhhzb keeps only the row after the
            // chosen day.
            EXPECT_EQ(count(u"select count(*) from ftb where fjzt='空闲' and yj=0"_s), before.value(u"ftb"_s));
            EXPECT_EQ(count(u"select count(*) from ftxhhzb where djrq> :d"_s, {{u"d"_s, chosenDay}}), 1);
        }
    }
}

TEST_P(MaintenanceTest, ChangesNothingWhenRefusedOrFailing)
{
    fillEveryTable();
    const auto before = counts();
    QList<InitGroup> all;
    for (const InitGroupInfo &g : initGroups())
        all << g.group;

    // An empty date, a blank date and an impossible date are each refused both by the check and by
    // initialise itself, with the focus on the date field.
    for (const QString &date : {u""_s, u"  "_s, u"2026-13-40"_s}) {
        for (const Outcome &refused : {checkInitialise(request(all, date)), initialise(db(), request(all, date))}) {
            EXPECT_FALSE(refused.ok());
            EXPECT_EQ(refused.focus, u"Edit1"_s);
        }
    }
    EXPECT_EQ(initialise(db(), request(all, u""_s)).text(), u"日期不能为空!"_s);

    // A failure at the very last statement undoes every group before it.
    db().failMatching(QRegularExpression(u"delete from qddwb"_s));
    const Outcome failed = initialise(db(), request(all));
    // Clears the injected failure so that the counts below can be read.
    db().clearFailure();
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.text().startsWith(u"系统初始化出错"_s)) << failed.text().toStdString();
    EXPECT_EQ(counts(), before);
    // No boat is free, so the consumption group's boat reset was undone too.
    EXPECT_EQ(count(u"select count(*) from ftb where fjzt='空闲'"_s), 0);

    // Without the consumption group no date is needed.
    EXPECT_TRUE(initialise(db(), request({InitGroup::TopUps}, u""_s)).ok());
}

TEST_P(MaintenanceTest, LoginLogBetweenTwoDays)
{
    for (const auto &[name, day] : {std::pair {u"甲"_s, QDate(2026, 3, 9)}, std::pair {u"乙"_s, QDate(2026, 3, 10)},
             std::pair {u"丙"_s, QDate(2026, 3, 11)}, std::pair {u"丁"_s, QDate(2026, 3, 12)}})
        db().exec(u"insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:n,'08:00','17:00',:d)"_s,
            {{u"n"_s, name}, {u"d"_s, QDateTime(day, QTime(9, 30))}});

    // Both end days are included, so the 9:30 rows of 10 and 11 March match and those of 9 and 12
    // March do not.
    const Result<Rows> found = loginLog(db(), u"2026-03-10"_s, u"2026-03-11"_s);
    ASSERT_TRUE(found.ok());
    QStringList names;
    for (const Row &r : found.value)
        names << dbText(r.value(u"yhmc"_s));
    EXPECT_EQ(names, (QStringList {u"乙"_s, u"丙"_s}));

    // An empty start date and an empty result each come back as text rather than rows.
    EXPECT_EQ(loginLog(db(), u""_s, u"2026-03-11"_s).text(), u"日期不能为空！"_s);
    EXPECT_EQ(loginLog(db(), u"2027-01-01"_s, u"2027-01-02"_s).text(), u"没有查询到您需要的数据！"_s);

    clearLoginLog(db());
    EXPECT_EQ(count(u"select count(*) from yhczrz"_s), 0);
}

TEST_P(MaintenanceTest, BackupAndRestoreOnTheServerPointToItsOwnTools)
{
    if (!db().isPostgres())
        GTEST_SKIP() << "the server's backup";
    QTemporaryDir folder;
    // On the server neither operation runs; each answer only names the server's tool.
    EXPECT_TRUE(backupDatabase(db(), folder.path()).text().contains(u"pg_dump"_s));
    EXPECT_TRUE(restoreDatabase(db(), folder.filePath(u"x.db"_s)).text().contains(u"pg_restore"_s));
}

class BackupTest : public MaintenanceTest {
protected:
    void SetUp() override
    {
        MaintenanceTest::SetUp();
        // Checking IsSkipped first avoids a second skip when the base SetUp already skipped.
        if (!IsSkipped() && db().isPostgres())
            GTEST_SKIP() << "a file database only";
    }
    qint64 units() { return count(u"select count(*) from qddwb"_s); }
    void addUnit(const QString &name) { db().exec(u"insert into qddwb(dwmc) values(:n)"_s, {{u"n"_s, name}}); }
};

TEST_P(BackupTest, RestoreGivesBackTheBackedUpData)
{
    addUnit(u"甲"_s);
    seed::boat(db(), {.fjh = u"01"_s});
    seed::boat(db(), {.fjh = u"02"_s});
    const qint64 boats = count(u"select count(*) from ftb"_s);
    ASSERT_GT(boats, 0);
    QTemporaryDir folder;
    const Outcome backedUp = backupDatabase(db(), folder.path());
    ASSERT_TRUE(backedUp.ok()) << backedUp.text().toStdString();
    EXPECT_EQ(backedUp.texts, QStringList {u"数据备份完毕"_s});
    // backupFileIn names the copy that a backup into the folder writes.
    const QString copy = backupFileIn(db(), folder.path());
    ASSERT_TRUE(QFileInfo::exists(copy));

    // Changes made after the backup, which the restore must undo.
    addUnit(u"乙"_s);
    db().exec(u"delete from ftb"_s);
    const Outcome restored = restoreDatabase(db(), copy);
    ASSERT_TRUE(restored.ok()) << restored.text().toStdString();
    EXPECT_EQ(restored.texts, QStringList {u"数据已经恢复!"_s});
    // The program's own connection sees the restored data at once.
    EXPECT_EQ(units(), 1);
    EXPECT_EQ(count(u"select count(*) from qddwb where dwmc='乙'"_s), 0);
    EXPECT_EQ(count(u"select count(*) from ftb"_s), boats);
    // The restore keeps the database it replaced as a file of its own.
    EXPECT_TRUE(QFileInfo::exists(preRestoreFile(db())));
    // New rows still get fresh numbers after the restore.
    addUnit(u"丙"_s);
    EXPECT_EQ(units(), 2);
}

TEST_P(BackupTest, BackupRefusesBadTargetsAndKeepsThePreviousCopy)
{
    QTemporaryDir folder;
    const QString liveFolder = QFileInfo(liveDatabaseFile(db())).absolutePath();
    // Backing up into the live database's own folder is refused.
    EXPECT_EQ(backupDatabase(db(), liveFolder).text(), u"备份路径不对，不能备份！"_s);
    EXPECT_EQ(backupDatabase(db(), folder.filePath(u"nowhere"_s)).text(), u"路径不存在，不能备份！"_s);
    EXPECT_EQ(backupDatabase(db(), u" "_s).text(), u"请您先选择备份路径！"_s);

    addUnit(u"甲"_s);
    ASSERT_TRUE(backupDatabase(db(), folder.path()).ok());
    const QString copy = backupFileIn(db(), folder.path());
    const QByteArray first = [&] {
        QFile f(copy);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The new copy cannot be written: the previous one stays as it was.
    addUnit(u"乙"_s);
    // A directory under the name copy + ".partial" makes the new copy unwritable.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QFileInfo(copy).fileName() + u".partial"_s));
    EXPECT_EQ(backupDatabase(db(), folder.path()).text(), u"数据备份出错，请确定退出了所有应用程序！"_s);
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), first);
}

TEST_P(BackupTest, RestoreRefusesWhatIsNoBackupOfThisProgram)
{
    addUnit(u"甲"_s);
    QTemporaryDir folder;
    EXPECT_EQ(restoreDatabase(db(), u""_s).text(), u"请您先选择需恢复的源数据路径！"_s);
    EXPECT_EQ(restoreDatabase(db(), folder.filePath(u"gone.db"_s)).text(), u"以前备份的路径或文件找不到,不能恢复！"_s);

    QFile junk(folder.filePath(u"junk.db"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text to look like a file");
    junk.close();
    // A file that is not a database is refused with the same text as a backup from another schema
    // version.
    EXPECT_EQ(restoreDatabase(db(), junk.fileName()).text(), u"所选文件不是本系统的数据备份，不能恢复！"_s);

    // A backup of another version of the program.
    ASSERT_TRUE(backupDatabase(db(), folder.path()).ok());
    const QString copy = backupFileIn(db(), folder.path());
    {
        auto other = Tdbhouse::openSqliteRaw(copy);
        // Raising the version makes the copy look like a backup from another version of the
        // program.
        other->exec(u"update schema_version set version = version + 1"_s);
    }
    addUnit(u"乙"_s);
    EXPECT_EQ(restoreDatabase(db(), copy).text(), u"所选文件不是本系统的数据备份，不能恢复！"_s);
    // Both units are still there, so the refused restore changed nothing.
    EXPECT_EQ(units(), 2);
}

// A restore only reads the chosen file: a copy caught half-way through a write, its journal beside
// it, is refused and left exactly as it was, journal included.
TEST_P(BackupTest, RestoreNeverWritesTheChosenFile)
{
    addUnit(u"甲"_s);
    QTemporaryDir folder;
    ASSERT_TRUE(backupDatabase(db(), folder.path()).ok());
    const QString copy = backupFileIn(db(), folder.path());
    const QString halfWritten = folder.filePath(u"half.db"_s);
    {
        // A write large enough to spill into the file before its commit, copied with its journal.
        const QString name = u"half-written"_s;
        {
            QSqlDatabase writer = QSqlDatabase::addDatabase(u"QSQLITE"_s, name);
            writer.setDatabaseName(copy);
            ASSERT_TRUE(writer.open());
            QSqlQuery q(writer);
            // journal_mode=delete keeps a separate -journal file, 3000 rows of 300 characters fill
            // many pages, and cache_size=1 forces the open update to write pages into the file
            // before commit.
            for (const QString &sql : {u"pragma journal_mode=delete"_s, u"create table filler(x text)"_s,
                     u"with recursive n(i) as (select 1 union all select i+1 from n where i<3000) "
                     "insert into filler select printf('%0300d', i) from n"_s,
                     u"pragma cache_size=1"_s, u"begin"_s, u"update filler set x = 'y'"_s})
                ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
            ASSERT_TRUE(QFile::exists(copy + u"-journal"_s));
            // The file and its journal are copied while the transaction is still open.
            ASSERT_TRUE(QFile::copy(copy, halfWritten));
            ASSERT_TRUE(QFile::copy(copy + u"-journal"_s, halfWritten + u"-journal"_s));
            q.exec(u"rollback"_s);
            writer.close();
        }
        // The connection is removed only after the objects using it have gone out of scope.
        QSqlDatabase::removeDatabase(name);
    }
    const auto bytes = [](const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray file = bytes(halfWritten);
    const QByteArray journal = bytes(halfWritten + u"-journal"_s);
    ASSERT_FALSE(journal.isEmpty());

    addUnit(u"乙"_s);
    // Opening the copy for writing would let SQLite roll back its journal and rewrite both files,
    // so the restore must reject it while only reading it.
    EXPECT_FALSE(restoreDatabase(db(), halfWritten).ok());
    EXPECT_EQ(bytes(halfWritten), file);
    EXPECT_EQ(bytes(halfWritten + u"-journal"_s), journal);
    // The live data is untouched as well.
    EXPECT_EQ(units(), 2);
}

// Both fixtures run on every backend; BackupTest then skips itself on the server.
QUORVEL_BACKENDS(MaintenanceTest);
QUORVEL_BACKENDS(BackupTest);

} // namespace
