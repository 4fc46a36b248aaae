/*
 * Writes one row of master data per call. Each function maps its struct's fields to the table's
 * columns and passes them to insert, which writes only fields that hold a value, so unset columns
 * keep the database default. Column turns text, numbers, flags and date-times into one optional
 * QVariant. Values are bound as parameters, while table and column names go into the SQL text as
 * written.
 */
#include "support/seed.h"

#include <initializer_list>

#include <QStringList>

#include "core/passwordhash.h"

namespace quorvel::test::seed {

namespace {

// One column of a seeded row; no value: not written.
struct Column {
    // A plain QString is always written, empty or not; the other constructors write nothing when
    // their optional is empty.
    Column(const char *name, const QString &value)
        : name(QString::fromLatin1(name))
        , value(value)
    {
    }
    Column(const char *name, const Text &value)
        : name(QString::fromLatin1(name))
    {
        if (value)
            this->value = *value;
    }
    Column(const char *name, const Int &value)
        : name(QString::fromLatin1(name))
    {
        if (value)
            this->value = *value;
    }
    // Flags are smallint 0/1 and bound as int.
    Column(const char *name, const Flag &value)
        : name(QString::fromLatin1(name))
    {
        if (value)
            this->value = *value ? 1 : 0;
    }
    Column(const char *name, const std::optional<QDateTime> &value)
        : name(QString::fromLatin1(name))
    {
        if (value)
            this->value = *value;
    }

    QString name;
    std::optional<QVariant> value;
};

void insert(Tdbhouse &db, const QString &table, std::initializer_list<Column> columns)
{
    QStringList names;
    QStringList placeholders;
    Params params;
    for (const Column &c : columns) {
        if (!c.value)
            continue;
        // Keys are numbered over the written columns only, so skipped ones leave no gaps: with xh
        // unset and fjh and fjmc set, the statement is insert into ftb(fjh, fjmc) values(:c0,
        // :c1).
        const QString key = u'c' + QString::number(names.size());
        names << c.name;
        placeholders << u':' + key;
        params.insert(key, *c.value);
    }
    db.exec(QStringLiteral("insert into %1(%2) values(%3)")
                .arg(table, names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        params);
}

} // namespace

void boatType(Tdbhouse &db, const BoatType &t)
{
    // Non-optional fields such as ftlx are always written, even when empty.
    insert(db, QStringLiteral("ftlxb"), {{"ftlx", t.ftlx}, {"dj", t.dj}, {"pyjsm", t.pyjsm}});
}

void boat(Tdbhouse &db, const Boat &b)
{
    insert(db, QStringLiteral("ftb"),
        {{"xh", b.xh}, {"fjh", b.fjh}, {"fjmc", b.fjmc}, {"fjzt", b.fjzt}, {"ftlx", b.ftlx}, {"edrs", b.edrs},
            {"bxfy", b.bxfy}, {"snr", b.snr}});
}

void tariff(Tdbhouse &db, const Tariff &t)
{
    insert(db, QStringLiteral("x_csb"),
        {{"sfjr", t.sfjr}, {"clx", t.clx}, {"jbsj", t.jbsj}, {"jbjg", t.jbjg}, {"waitsj", t.waitsj}, {"cgsj", t.cgsj},
            {"cgjg", t.cgjg}});
}

void item(Tdbhouse &db, const Item &i)
{
    insert(db, QStringLiteral("sfxmb"),
        {{"xh", i.xh}, {"xmmc", i.xmmc}, {"dl", i.dl}, {"xl", i.xl}, {"dw", i.dw}, {"Pyjsm", i.pyjsm}, {"cbdj", i.cost},
            {"yhhdj", i.price}, {"Sfcykc", i.stockKept}, {"sfcyjf", i.points}, {"Sfcyyf", i.discountable},
            {"Ygtc", i.commission}});
    // An item with a stock quantity also gets a cpkcb row carrying only its name and that
    // quantity; the other stock columns keep their defaults.
    if (i.stock)
        stock(db, {.xmmc = i.xmmc, .kcsl = i.stock});
}

void stock(Tdbhouse &db, const Stock &s)
{
    insert(db, QStringLiteral("cpkcb"),
        {{"cplb", s.cplb}, {"xmmc", s.xmmc}, {"pyjsm", s.pyjsm}, {"dw", s.dw}, {"dj", s.dj}, {"kcsl", s.kcsl},
            {"kcje", s.kcje}});
}

void package(Tdbhouse &db, const Package &p)
{
    insert(db, QStringLiteral("tcmlb"), {{"pyjsmtc", p.pyjsmtc}, {"tcmc", p.tcmc}});
}

void packageItem(Tdbhouse &db, const PackageItem &p)
{
    insert(db, QStringLiteral("tcszb"),
        {{"tcmc", p.tcmc}, {"xmmc", p.xmmc}, {"pyjsm", p.pyjsm}, {"sl", p.sl}, {"dw", p.dw}, {"yfhdj", p.yfhdj},
            {"dl", p.dl}, {"xl", p.xl}, {"djrq", p.djrq}});
}

void waiter(Tdbhouse &db, const Waiter &w)
{
    insert(db, QStringLiteral("fwydjb"), {{"xh", w.xh}, {"ygxm", w.ygxm}});
}

void operatorRow(Tdbhouse &db, const Operator &o)
{
    // The password is hashed before it is stored; pd is written whether or not a password was
    // given.
    insert(db, QStringLiteral("userk"),
        {{"dm", o.dm}, {"loginuser", o.loginuser}, {"pd", o.password ? hashPassword(*o.password) : QStringLiteral("")},
            {"userid", o.userid}});
}

void right(Tdbhouse &db, const QString &operatorCode, const QString &menuItem, const QString &caption)
{
    // An empty caption falls back to the menu item's name, so funccname is always written.
    insert(db, QStringLiteral("yhqxb"),
        {{"loginuser", operatorCode}, {"funcename", menuItem}, {"funccname", caption.isEmpty() ? menuItem : caption}});
}

void itemClass(Tdbhouse &db, const QString &xllx)
{
    insert(db, QStringLiteral("xlb"), {{"xllx", xllx}});
}

void unit(Tdbhouse &db, const QString &dwmc)
{
    insert(db, QStringLiteral("dwb"), {{"dwmc", dwmc}});
}

void cardType(Tdbhouse &db, const CardType &t)
{
    insert(db, QStringLiteral("fyklxb"),
        {{"klx", t.klx}, {"jfl", t.jfl}, {"zk", t.zk}, {"sfymm", t.sfymm}, {"sfczk", t.sfczk}});
}

void card(Tdbhouse &db, const Card &c)
{
    insert(db, QStringLiteral("fkb"),
        {{"khkh", c.khkh}, {"khmc", c.khmc}, {"sfzh", c.sfzh}, {"addr", c.addr}, {"tell", c.tell}, {"bkrq", c.bkrq},
            {"cvalue", c.cvalue}, {"mm", c.mm}, {"ye", c.ye}, {"kbz", c.kbz}, {"klx", c.klx}, {"kdhzjf", c.kdhzjf},
            {"fd", c.fd}});
}

void lossFlag(Tdbhouse &db, const QString &khkh, const QString &sfzh, const QString &gsflag)
{
    insert(db, QStringLiteral("gsb"), {{"khkh", khkh}, {"sfzh", sfzh}, {"gsflag", gsflag}});
}

} // namespace quorvel::test::seed
