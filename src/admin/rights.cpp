/*
 * Serves the rights window: reads the operator list and the main-function (fcd) and sub-function
 * (scd) catalogs, and reads and changes the per-operator rights table yhqxb. Every list handed out
 * is built by inMenuOrder, which turns the selected columns into the struct's text members and
 * sorts them by their place in commandCatalogue(). Grants write one row per (operator, function)
 * pair through grant's upsert. grantMain and grantSub share grantUnderMain, which checks the code
 * and the main function before opening the transaction. Revocations pass checkRevoke first, so an
 * empty code or a built-in operator is never touched.
 */
#include "admin/rights.h"

#include <algorithm>
#include <utility>

#include "admin/operators.h"
#include "admin/texts.h"
#include "core/commandcatalogue.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

// The catalogs have no order column: rows follow the main menu, unknown names last.
int menuPosition(const QString &name)
{
    // Scanned once for each comparison the sort makes, so the cost grows with menu length times
    // the number of comparisons.
    const QList<CommandEntry> &menu = commandCatalogue();
    for (qsizetype i = 0; i < menu.size(); ++i)
        if (menu.at(i).name == name)
            return int(i);
    // Every unknown name gets the same position, one past the last entry. With a 5-entry menu they
    // all rank 5, sort after every known name and, being equal, keep the order the query returned
    // them in.
    return int(menu.size());
}

// A row's first columns, in order, as the text members of T.
template<typename T, std::size_t... I> T textsOf(const Row &r, std::index_sequence<I...>)
{
    // Aggregate initialisation fills T's members in declaration order from columns 0..N-1, so the
    // select's column order has to match the struct. For MainFunction with two columns, ownerename
    // takes column 0 and ownercname takes column 1.
    return T {dbText(r.value(int(I)))...};
}

// The rows as T (Columns text members), sorted into menu order by the member `name`.
template<typename T, std::size_t Columns> QList<T> inMenuOrder(const QList<Row> &rows, QString T::*name)
{
    QList<T> out;
    for (const Row &r : rows)
        out << textsOf<T>(r, std::make_index_sequence<Columns> {});
    // A stable sort keeps rows with equal positions, such as unknown names, in their query order.
    std::stable_sort(
        out.begin(), out.end(), [&](const T &a, const T &b) { return menuPosition(a.*name) < menuPosition(b.*name); });
    return out;
}

// When the pair already exists, only its caption is overwritten, so granting twice leaves one row.
void grant(Tdbhouse &db, const QString &code, const QString &name, const QString &caption)
{
    // One row per pair: the key decides, also when another PC grants the same right meanwhile
    // (a delete and insert would collide with its row and fail).
    db.exec(QStringLiteral("insert into yhqxb(loginuser, funcename, funccname) values(:u, :n, :c) "
                           "on conflict (loginuser, funcename) do update set funccname = excluded.funccname"),
        {{QStringLiteral("u"), code}, {QStringLiteral("n"), name}, {QStringLiteral("c"), caption}});
}

// Grants a main function and then what grantSubs adds for the trimmed code,
// in one transaction; an empty code or an unknown main function is refused.
template<typename GrantSubs>
Outcome grantUnderMain(Tdbhouse &db, const QString &rawCode, const QString &mainName, GrantSubs grantSubs)
{
    // The trimmed code is used for the main grant and is also the code handed to grantSubs, so
    // both are written under the same key.
    const QString code = rawCode.trimmed();
    if (code.isEmpty())
        return Outcome::refused(righttext::noCode());
    // The main function's caption is read from fcd. A name that is missing there stops the grant
    // before anything is written.
    const auto main = db.selectOne(
        QStringLiteral("select ownercname from fcd where ownerename = :n"), {{QStringLiteral("n"), mainName}});
    if (!main)
        return Outcome::refused(righttext::noLevel());
    // commit is reached only after the main grant and every grant made by grantSubs have returned.
    Transaction tx(db);
    grant(db, code, mainName, dbText(main->value(0)));
    grantSubs(code);
    tx.commit();
    return Outcome::done();
}

} // namespace

RightsService::RightsService(Tdbhouse &db)
    : m_db(db)
{
}

QStringList RightsService::operatorCodes()
{
    QStringList out;
    // loginuser is selected but not used. Only dm (column 1) is returned, in dm order.
    for (const Row &r : m_db.select(QStringLiteral("select loginuser, dm from userk order by dm")))
        out << dbText(r.value(1));
    return out;
}

QString RightsService::operatorName(const QString &code)
{
    // The lookup uses the trimmed code, the same form the grants store.
    return dbText(m_db.scalar(
        QStringLiteral("select loginuser from userk where dm = :dm"), {{QStringLiteral("dm"), code.trimmed()}}));
}

QList<MainFunction> RightsService::mainFunctions()
{
    return inMenuOrder<MainFunction, 2>(
        m_db.select(QStringLiteral("select ownerename, ownercname from fcd")), &MainFunction::ownerename);
}

QList<SubFunction> RightsService::subFunctions(const QString &mainName)
{
    // Only the sub-functions whose owner is mainName are returned, ordered by the menu position of
    // funcename.
    return inMenuOrder<SubFunction, 3>(
        m_db.select(QStringLiteral("select ownerename, funcename, funccname from scd where ownerename = :o"),
            {{QStringLiteral("o"), mainName}}),
        &SubFunction::funcename);
}

QList<RightRow> RightsService::rights(const QString &code)
{
    // The rights are looked up by the trimmed code and returned in menu order of funcename.
    return inMenuOrder<RightRow, 3>(
        m_db.select(QStringLiteral("select loginuser, funcename, funccname from yhqxb where loginuser = :c"),
            {{QStringLiteral("c"), code.trimmed()}}),
        &RightRow::funcename);
}

void RightsService::grantRow(const QString &code, const QString &name, const QString &caption)
{
    grant(m_db, code, name, caption);
}

Outcome RightsService::grantMain(const QString &rawCode, const QString &mainName)
{
    return grantUnderMain(m_db, rawCode, mainName, [&](const QString &code) {
        // This runs inside grantUnderMain's transaction. A main function with no scd rows gets
        // only its own row.
        for (const SubFunction &s : subFunctions(mainName))
            grantRow(code, s.funcename, s.funccname);
    });
}

Outcome RightsService::grantSub(const QString &rawCode, const QString &mainName, const QString &subName)
{
    return grantUnderMain(m_db, rawCode, mainName, [&](const QString &code) {
        // An empty subName grants the main function alone.
        if (subName.isEmpty())
            return;
        const auto sub
            = m_db.selectOne(QStringLiteral("select funccname from scd where funcename = :n and ownerename = :o"),
                {{QStringLiteral("n"), subName}, {QStringLiteral("o"), mainName}});
        // If the sub-function is not found under this main function, only the main row is written
        // and the call still reports done.
        if (sub)
            grantRow(code, subName, dbText(sub->value(0)));
    });
}

Outcome RightsService::grantAll(const QString &rawCode)
{
    const QString code = rawCode.trimmed();
    if (code.isEmpty())
        return Outcome::refused(righttext::noCode());
    // Written for the operator's own code: no shared placeholder code between two PCs.
    Transaction tx(m_db);
    const Params p {{QStringLiteral("u"), code}};
    // The operator's existing rights are deleted first, so afterwards they match the catalogs
    // exactly.
    m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :u"), p);
    for (const MainFunction &f : mainFunctions())
        grantRow(code, f.ownerename, f.ownercname);
    // All scd rows are read whatever their owner. A funcename that appears under two main
    // functions collapses into one row through the upsert, and the caption read last is the one
    // kept.
    for (const Row &r : m_db.select(QStringLiteral("select funcename, funccname from scd")))
        grantRow(code, dbText(r.value(0)), dbText(r.value(1)));
    tx.commit();
    return Outcome::done();
}

// Both revoke and revokeAll run this first. It refuses an empty trimmed code and any code that
// OperatorService::isBuiltIn accepts.
Outcome RightsService::checkRevoke(const QString &code) const
{
    if (code.trimmed().isEmpty())
        return Outcome::refused(righttext::noCode());
    if (OperatorService::isBuiltIn(code))
        return Outcome::refused(QStringLiteral("超级用户不能修改!"));
    return Outcome::done();
}

Outcome RightsService::revoke(const QString &code, const QString &funcename)
{
    const Outcome checked = checkRevoke(code);
    if (!checked.ok())
        return checked;
    // Deleting a pair that does not exist still reports done.
    m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :u and funcename = :n"),
        {{QStringLiteral("u"), code.trimmed()}, {QStringLiteral("n"), funcename}});
    return Outcome::done();
}

Outcome RightsService::revokeAll(const QString &code)
{
    const Outcome checked = checkRevoke(code);
    if (!checked.ok())
        return checked;
    m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :u"), {{QStringLiteral("u"), code.trimmed()}});
    // Unlike revoke, a successful revokeAll carries a message for the window to show.
    return Outcome::done(QStringLiteral("用户权限删除成功！"));
}

} // namespace quorvel
