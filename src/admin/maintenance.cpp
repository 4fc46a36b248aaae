/*
 * Performs administrative upkeep: emptying chosen groups of tables, reading and clearing the login
 * log, and backing up or restoring a SQLite database file. initialise checks the consumption day
 * with initDay, which checkInitialise shares, then runs the statements of each chosen group in
 * initGroups order inside one transaction. Backup and restore open a FileConnection of their own
 * on the live file. Backup vacuums into a ".partial" file and renames it over the target. Restore
 * attaches the chosen file read-only, checks its schema version and tables, copies the live data
 * beside the live file, then replaces every table's rows in one transaction. Both refuse a
 * PostgreSQL database.
 */
#include "admin/maintenance.h"

#include <filesystem>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/schema.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/reservations.h"

namespace quorvel {

namespace {

// One unconditional delete for each name, run in the order given.
QStringList deletes(std::initializer_list<const char *> tables)
{
    QStringList out;
    for (const char *t : tables)
        out << QStringLiteral("delete from ") + QLatin1String(t);
    return out;
}

// The statements of a group; dated ones take :next, the day after the chosen one.
QStringList statementsOf(InitGroup group)
{
    // A value with no case returns an empty list, so initialise runs nothing for it.
    switch (group) {
    case InitGroup::Cards:
        return deletes({"xs_jfb", "xs_jfbbak", "tkb", "xf_jfmxb", "bakfkb", "fkb", "bkpzh", "gsb"});
    case InitGroup::TopUps:
        return deletes({"czpzb"});
    case InitGroup::Replacements:
        return deletes({"gzkgs"});
    case InitGroup::Consumption:
        // The only statement with :fjzt; initialise binds it with the free boat state and a zero
        // yj. For a chosen day D, the dated deletes compare against D plus one, so every row dated
        // on D or earlier goes and later rows stay.
        return QStringList {QStringLiteral("update ftb set fjzt= :fjzt,yj= :yj ")}
        // Every boat is free now, so no rental keeps open or staged lines.
        + deletes({"xhmxb", "dxjzfjb", "zbjzfjb", "ftjzmxlsb", "ftxhmxlsb"})
            + QStringList {QStringLiteral("delete from ftxhhzb where djrq< :next"),
                QStringLiteral("delete from ftxhmxb where djrq< :next"),
                QStringLiteral("delete from jfdhmxb where rq< :next"),
                QStringLiteral("delete from xstcb where rq< :next"),
                QStringLiteral("delete from xhpzhhz where drq< :next"),
                QStringLiteral("delete from xhpzh where dxhrq< :next")};
    case InitGroup::Packages:
        return deletes({"tcszb", "tcmlb"});
    case InitGroup::Reservations:
        return deletes({"ftydb"});
    case InitGroup::BoatsAndItems:
        return deletes({"xhmxjz", "ftb", "sfxmb"});
    case InitGroup::Staff:
        return deletes({"ygb", "fwydjb"});
    case InitGroup::Commission:
        return deletes({"ygtc", "ygtcb"});
    case InitGroup::Stock:
        return deletes({"cpckb", "cpckbbak", "cpkcb", "cppdb", "cppdbbak", "cprkb", "cprkbbak", "cptcszb"});
    case InitGroup::CreditUnits:
        return deletes({"qddwb"});
    }
    return {};
}

} // namespace

const QList<InitGroupInfo> &initGroups()
{
    // The order of this list fixes the order in which initialise runs the chosen groups.
    static const QList<InitGroupInfo> groups = {
        {InitGroup::Cards, QStringLiteral("办理新卡表"), QStringLiteral("CheckBox1")},
        {InitGroup::TopUps, QStringLiteral("充值凭证表"), QStringLiteral("CheckBox2")},
        {InitGroup::Replacements, QStringLiteral("换号和挂失补办"), QStringLiteral("CheckBox3")},
        {InitGroup::Consumption, QStringLiteral("消费表"), QStringLiteral("CheckBox4")},
        {InitGroup::Packages, QStringLiteral("商品消费套餐表"), QStringLiteral("CheckBox5")},
        {InitGroup::Reservations, QStringLiteral("桌台预订表"), QStringLiteral("CheckBox6")},
        {InitGroup::BoatsAndItems, QStringLiteral("桌台表，收费项目表"), QStringLiteral("CheckBox7")},
        {InitGroup::Staff, QStringLiteral("员工初始化"), QStringLiteral("CheckBox8")},
        {InitGroup::Commission, QStringLiteral("服务员提成初始化"), QStringLiteral("CheckBox9")},
        {InitGroup::Stock, QStringLiteral("产品出入库表,库存表"), QStringLiteral("CheckBox10")},
        {InitGroup::CreditUnits, QStringLiteral("签单单位表"), QStringLiteral("CheckBox11")},
    };
    return groups;
}

namespace {

// The chosen day of the consumption group (invalid when the group is not chosen), or the refusal.
Result<QDate> initDay(const InitRequest &request)
{
    // Without the consumption group no statement uses :next, so the invalid date is never bound.
    if (!request.groups.contains(InitGroup::Consumption))
        return {Outcome::done(), QDate()};
    if (request.dateText.trimmed().isEmpty())
        return Outcome::refused(maintenancetext::initDateEmpty(), QStringLiteral("Edit1"));
    const auto parsed = parseDayText(request.dateText);
    if (!parsed)
        return Outcome::refused(maintenancetext::badDate(), QStringLiteral("Edit1"));
    return {Outcome::done(), *parsed};
}

} // namespace

Outcome checkInitialise(const InitRequest &request)
{
    // The same check initialise makes, without touching the database, so a window can refuse
    // before it confirms.
    return initDay(request);
}

Outcome initialise(Tdbhouse &db, const InitRequest &request)
{
    const Result<QDate> chosen = initDay(request);
    if (!chosen.ok())
        return chosen;
    const QDate day = chosen.value;
    return guarded(maintenancetext::initFailed(), [&] {
        Transaction tx(db);
        // All chosen groups run in one transaction: if a statement throws, commit is never
        // reached.
        for (const InitGroupInfo &info : initGroups()) {
            if (!request.groups.contains(info.group))
                continue;
            for (const QString &sql : statementsOf(info.group)) {
                Params p;
                // Values are chosen from the placeholders each statement's text contains.
                if (sql.contains(u":next"))
                    p.insert(QStringLiteral("next"), day.addDays(1));
                if (sql.contains(u":fjzt"))
                    p = {{QStringLiteral("fjzt"), boatstate::free()}, {QStringLiteral("yj"), 0}};
                db.exec(sql, p);
            }
        }
        tx.commit();
        return Outcome::done(maintenancetext::initDone());
    });
}

Result<Rows> loginLog(Tdbhouse &db, const QString &fromText, const QString &toText)
{
    if (fromText.trimmed().isEmpty() || toText.trimmed().isEmpty())
        return Outcome::refused(maintenancetext::logDatesEmpty());
    const auto from = parseDayText(fromText);
    const auto to = parseDayText(toText);
    // An empty field and an unreadable one get different refusals, so the operator is told which
    // one applies.
    if (!from || !to)
        return Outcome::refused(maintenancetext::badDate());
    // Taking rows before the day after the end includes the whole end day: from and to on the same
    // day return that day's rows.
    Rows rows = db.select(QStringLiteral("select * from yhczrz where drq>= :rq0 and drq< :rq1 order by yhid"),
        {{QStringLiteral("rq0"), *from}, {QStringLiteral("rq1"), to->addDays(1)}});
    // An empty log comes back as a refusal with its own text, not as an empty success.
    if (rows.isEmpty())
        return Outcome::refused(maintenancetext::logNoData());
    return {Outcome::done(), std::move(rows)};
}

void clearLoginLog(Tdbhouse &db)
{
    // Removes every row of the login log; the statement takes no dates.
    db.exec(QStringLiteral("delete from yhczrz "));
}

namespace {

// A short-lived connection of its own to one SQLite file, for the work the
// program's connection cannot do (VACUUM, ATTACH outside its transactions).
class FileConnection {
public:
    explicit FileConnection(const QString &file)
        : m_name(QStringLiteral("maintenance-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // URIs let a file be attached read-only.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_URI"));
        m_open = db.open();
    }
    ~FileConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    FileConnection(const FileConnection &) = delete;
    FileConnection &operator=(const FileConnection &) = delete;

    bool isOpen() const { return m_open; }
    // Values bind by position to "?" placeholders; any prepare or exec failure gives only false,
    // with no error text.
    bool run(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            return false;
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    // nullopt on a failed statement or when there is no row; a NULL first column still comes back
    // as a null QVariant.
    std::optional<QVariant> scalar(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            return std::nullopt;
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return std::nullopt;
        return q.value(0);
    }

private:
    QString m_name;
    bool m_open = false;
};

// A consistent copy of the database behind connection, complete before it
// replaces target.
bool copyInto(FileConnection &connection, const QString &target)
{
    const QString partial = target + QStringLiteral(".partial");
    // VACUUM INTO refuses an existing file, so any leftover partial copy is removed first.
    QFile::remove(partial);
    if (!connection.run(QStringLiteral("vacuum into ?"), {partial})) {
        QFile::remove(partial);
        return false;
    }
    std::error_code error;
    // The copy is complete before the rename, so a half-written file never takes the target's
    // name.
    std::filesystem::rename(partial.toStdString(), target.toStdString(), error);
    if (error) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

QString canonicalFolder(const QString &path)
{
    // canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path
    // stands in and the comparison still works.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : c;
}

} // namespace

QString liveDatabaseFile(Tdbhouse &db)
{
    if (db.isPostgres())
        return {};
    return QSqlDatabase::database(db.connectionName(), false).databaseName();
}

QString backupFileIn(Tdbhouse &db, const QString &folder)
{
    // The backup keeps the live file's own name, placed in the chosen folder.
    return QDir(folder.trimmed()).filePath(QFileInfo(liveDatabaseFile(db)).fileName());
}

QString preRestoreFile(Tdbhouse &db)
{
    return liveDatabaseFile(db) + QStringLiteral(".before-restore");
}

Outcome backupDatabase(Tdbhouse &db, const QString &folder)
{
    if (db.isPostgres())
        return Outcome::refused(maintenancetext::serverBackup());
    const QString path = folder.trimmed();
    if (path.isEmpty())
        return Outcome::refused(maintenancetext::chooseBackupPath());
    const QFileInfo dir(path);
    if (!dir.exists() || !dir.isDir())
        return Outcome::refused(maintenancetext::pathMissing());
    const QString live = liveDatabaseFile(db);
    // The backup would take the live file's name, so in the live file's own folder it would be
    // renamed over the live database.
    if (canonicalFolder(path) == canonicalFolder(QFileInfo(live).absolutePath()))
        return Outcome::refused(maintenancetext::wrongBackupPath());
    if (!dir.isWritable())
        return Outcome::refused(maintenancetext::pathNotWritable());
    FileConnection connection(live);
    if (!connection.isOpen() || !copyInto(connection, backupFileIn(db, path)))
        return Outcome::refused(maintenancetext::backupFailed());
    return Outcome::done(maintenancetext::backupDone());
}

Outcome restoreDatabase(Tdbhouse &db, const QString &sourceFile)
{
    if (db.isPostgres())
        return Outcome::refused(maintenancetext::serverBackup());
    const QString source = sourceFile.trimmed();
    if (source.isEmpty())
        return Outcome::refused(maintenancetext::chooseRestoreSource());
    if (!QFileInfo(source).isFile())
        return Outcome::refused(maintenancetext::restoreSourceMissing());
    const QString live = liveDatabaseFile(db);
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        return Outcome::refused(maintenancetext::notOurBackup());
    if (db.inTransaction())
        return Outcome::refused(maintenancetext::restoreFailed());
    // The tables come from the program's connection, without SQLite's own tables and
    // schema_version, so the live version table is never replaced.
    const QStringList tables = [&] {
        QStringList out;
        for (const QString &t : db.tables())
            if (!t.startsWith(u"sqlite_") && t != u"schema_version")
                out << t;
        return out;
    }();
    QHash<QString, QStringList> columns;
    // The live column lists name the columns in each insert, so a table copies by name even if the
    // source holds its columns in another order.
    for (const QString &t : tables)
        columns.insert(t, db.columns(t));

    FileConnection connection(live);
    if (!connection.isOpen())
        return Outcome::refused(maintenancetext::restoreFailed());
    // Read-only: a restore never writes the chosen file, not even to roll back a journal left beside it.
    const QString readOnly = QUrl::fromLocalFile(QFileInfo(source).absoluteFilePath()).toString(QUrl::FullyEncoded)
        + QStringLiteral("?mode=ro");
    // A file that cannot be attached is treated as not one of this program's backups.
    if (!connection.run(QStringLiteral("attach database ? as restoresrc"), {readOnly}))
        return Outcome::refused(maintenancetext::notOurBackup());
    // Only a database of this program, at this schema version, with every table.
    const auto version = connection.scalar(QStringLiteral("select max(version) from restoresrc.schema_version"));
    // A source without schema_version gives nullopt here and is refused; its version must equal
    // the current one exactly.
    bool ours = version && dbInt(*version) == Schema::currentVersion();
    for (const QString &t : tables) {
        if (!ours)
            break;
        // Every live table must exist in the source, and a failed count counts as missing; extra
        // tables in the source are ignored.
        ours = connection
                   .scalar(QStringLiteral(
                               "select count(*) from restoresrc.sqlite_master where type = 'table' and name = ?"),
                       {t})
                   .value_or(0)
                   .toInt()
            == 1;
    }
    if (!ours) {
        connection.run(QStringLiteral("detach database restoresrc"));
        return Outcome::refused(maintenancetext::notOurBackup());
    }
    // The data being replaced stays beside the live file.
    if (!copyInto(connection, preRestoreFile(db))) {
        connection.run(QStringLiteral("detach database restoresrc"));
        return Outcome::refused(maintenancetext::restoreFailed());
    }
    // Takes the write lock before the first delete, then empties and refills the tables one by
    // one, stopping at the first failure.
    bool done = connection.run(QStringLiteral("begin immediate"));
    for (const QString &t : tables) {
        if (!done)
            break;
        const QString cols = columns.value(t).join(u',');
        done = connection.run(QStringLiteral("delete from main.%1").arg(t))
            && connection.run(QStringLiteral("insert into main.%1(%2) select %2 from restoresrc.%1").arg(t, cols));
    }
    // The sequence table is replaced too, so AUTOINCREMENT keys continue from the source's
    // counters.
    done = done && connection.run(QStringLiteral("delete from main.sqlite_sequence"))
        && connection.run(QStringLiteral("insert into main.sqlite_sequence(name, seq) "
                                         "select name, seq from restoresrc.sqlite_sequence"))
        && connection.run(QStringLiteral("commit"));
    // Any failure rolls back, leaving the live data as it was; the source is detached in both
    // cases.
    if (!done)
        connection.run(QStringLiteral("rollback"));
    connection.run(QStringLiteral("detach database restoresrc"));
    if (!done)
        return Outcome::refused(maintenancetext::restoreFailed());
    return Outcome::done(maintenancetext::restoreDone());
}

} // namespace quorvel
