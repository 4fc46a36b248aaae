// Rows a new database starts with.
#include "core/commandcatalogue.h"
#include "core/installdefaults.h"
#include "core/passwordhash.h"
#include "core/schema.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

// The built-in operator with every right, and the catalogs rights are granted from.
void seedOperatorsAndRights(Tdbhouse &db)
{
    const QString admin = QStringLiteral("admin");
    db.exec(QStringLiteral("insert into userk(dm, loginuser, pd, userid) values(:dm, :name, :pd, :id)"),
        {{QStringLiteral("dm"), admin}, {QStringLiteral("name"), admin},
            {QStringLiteral("pd"), hashPassword(InstallDefaults::current().adminPassword)},
            {QStringLiteral("id"), QStringLiteral("001")}});
    for (const CommandEntry &e : commandCatalogue()) {
        if (e.isTopLevel())
            db.exec(QStringLiteral("insert into fcd(ownerename, ownercname) values(:n, :c)"),
                {{QStringLiteral("n"), e.name}, {QStringLiteral("c"), e.caption}});
        else
            db.exec(QStringLiteral("insert into scd(ownerename, funcename, funccname) values(:p, :n, :c)"),
                {{QStringLiteral("p"), e.parent}, {QStringLiteral("n"), e.name}, {QStringLiteral("c"), e.caption}});
        db.exec(QStringLiteral("insert into yhqxb(loginuser, funcename, funccname) values(:u, :n, :c)"),
            {{QStringLiteral("u"), admin}, {QStringLiteral("n"), e.name}, {QStringLiteral("c"), e.caption}});
    }
}

// The single-row parameter tables hold their row from the start; the
// windows only update it. The discount password row comes with the first login.
void seedParameters(Tdbhouse &db)
{
    db.exec(QStringLiteral("insert into dycsb(gsmc, dz, tcbl, qzdh, spdz, posdy) values('', '', 0, '', '', '是')"));
    db.exec(QStringLiteral("insert into x_szb(sfqy) values('是')"));
    db.exec(QStringLiteral("insert into xsb(dy45, xy30) values(45, 30)"));
    db.exec(QStringLiteral(
        "insert into ccb(cc, kssj, jssj) values('中午餐', '11:00', '14:00'), ('晚餐', '17:00', '21:00'), "
        "('夜宵', '21:00', '23:59')"));
    db.exec(QStringLiteral("insert into dlb(dllx) values('吧台'), ('厨部'), ('其它')"));
}

} // namespace

void seedNewDatabase(Tdbhouse &db)
{
    seedOperatorsAndRights(db);
    seedParameters(db);
}

} // namespace quorvel
