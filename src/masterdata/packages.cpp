/*
 * Stores packages as a header row in tcmlb, keyed by the name tcmc, and item rows in tcszb, keyed
 * by package and item name. Each item row copies its unit, initials, category and class from the
 * charge item in sfxmb that it names. The grid descriptions are used with TableRows::fromRecord to
 * turn selected records into grid rows. check validates the typed boxes and collects questions;
 * add runs check again and then, in one transaction, rereads the charge item, writes the header if
 * it is missing and writes the item only if it is new.
 */
#include "masterdata/packages.h"

#include <QSqlRecord>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "masterdata/boattypeservice.h"
#include "masterdata/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Exact-name lookup of the columns an item row copies. check and add both treat nullopt as the
// item having been deleted meanwhile.
std::optional<Row> chargeItem(Tdbhouse &db, const QString &name)
{
    return db.selectOne(u"select xmmc, dw, yhhdj, Pyjsm, dl, xl from sfxmb where xmmc= :xmmc"_s, {{u"xmmc"_s, name}});
}

} // namespace

Packages::Packages(Tdbhouse &db, const Session &session)
    : m_db(db)
    , m_session(session)
{
}

GridDef Packages::listDef()
{
    return {{{.name = u"tcmc"_s, .caption = u"套餐名称"_s, .width = 200, .readOnly = true}}};
}

GridDef Packages::itemsDef()
{
    return {{
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 160, .readOnly = true},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 60, .readOnly = true},
        {.name = u"sl"_s, .caption = u"数量"_s, .width = 60, .readOnly = true},
        {.name = u"yfhdj"_s, .caption = u"优惠单价"_s, .kind = CellKind::Money, .width = 80, .readOnly = true},
        {.name = u"djrq"_s, .caption = u"登记日期"_s, .width = 100, .readOnly = true},
    }};
}

GridDef Packages::chosenDef()
{
    return {{
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 140, .readOnly = true},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50, .readOnly = true},
        {.name = u"yfhdj"_s, .caption = u"优惠单价"_s, .kind = CellKind::Money, .width = 70, .readOnly = true},
        {.name = u"sl"_s, .caption = u"数量"_s, .width = 50, .readOnly = true},
        {.name = u"tcmc"_s, .caption = u"套餐名称"_s, .width = 120, .readOnly = true},
    }};
}

GridDef Packages::chargeItemsDef()
{
    return {{
        {.name = u"Pyjsm"_s, .caption = u"检索码"_s, .width = 80, .readOnly = true},
        {.name = u"xmmc"_s, .caption = u"项目名称"_s, .width = 140, .readOnly = true},
        {.name = u"yhhdj"_s, .caption = u"销售单价"_s, .kind = CellKind::Money, .width = 70, .readOnly = true},
        {.name = u"dw"_s, .caption = u"单位"_s, .width = 50, .readOnly = true},
    }};
}

QString Packages::allClasses()
{
    return u"所有类别"_s;
}

QString Packages::nameMissingOnEnter()
{
    return u"请输入套餐名称"_s;
}

QString Packages::packageDeleteQuestion(const QString &package)
{
    return u"您确定要删除套餐为："_s + package + u"的记录吗？"_s;
}

QString Packages::itemDeleteQuestion(const QString &item)
{
    return u"您确定要删除项目名称为："_s + item + u"的记录吗？"_s;
}

QList<TableRow> Packages::packages()
{
    QList<TableRow> rows;
    for (const Row &r : m_db.select(u"select iid, tcmc from tcmlb order by iid"_s))
        rows << TableRows::fromRecord(listDef(), r);
    return rows;
}

QList<TableRow> Packages::items(const QString &package)
{
    QList<TableRow> rows;
    const GridDef def = chosenDef();
    for (const Row &r :
        m_db.select(u"select * from tcszb where tcmc= :tcmc order by iid"_s, {{u"tcmc"_s, package.trimmed()}})) {
        TableRow row = TableRows::fromRecord(def, r);
        const QVariant quantity = r.value(u"sl"_s);
        // The quantity is read as Money and shown as a double; a NULL quantity stays NULL so the
        // cell shows empty.
        row.set(u"sl"_s, quantity.isNull() ? QVariant() : QVariant(Money::fromVariant(quantity).toDouble()));
        const QDateTime entered = dbDateTime(r.value(u"djrq"_s));
        // Only the date part of the registration time is shown; a NULL or unreadable time leaves
        // the cell empty.
        row.set(u"djrq"_s, entered.isValid() ? QVariant(entered.date()) : QVariant());
        rows << row;
    }
    return rows;
}

QStringList Packages::classes()
{
    // "所有类别" comes first, and both searchChargeItems and chargeItemsOfClass read it, like empty
    // text, as no class filter.
    return QStringList {allClasses()} + firstColumnTexts(m_db, u"select distinct xl from sfxmb order by xl"_s);
}

QList<TableRow> Packages::chargeItemRows(const QString &sql, const Params &params)
{
    QList<TableRow> rows;
    const GridDef def = chargeItemsDef();
    for (const Row &r : m_db.select(sql, params))
        rows << TableRows::fromRecord(def, r);
    return rows;
}

QList<TableRow> Packages::chargeItems()
{
    return chargeItemRows(u"select * from sfxmb order by iid"_s, {});
}

QList<TableRow> Packages::searchChargeItems(const QString &initials, const QString &itemClass)
{
    const bool anyClass = itemClass.isEmpty() || itemClass == allClasses();
    QString sql = u"select * from sfxmb where "_s;
    Params params;
    if (!initials.isEmpty()) {
        // Typed as it is; the initials match in either letter case.
        sql += m_db.likeNoCase(u"Pyjsm"_s, u"pyjsm"_s);
        params.insert(u"pyjsm"_s, Tdbhouse::likePrefix(initials));
    } else {
        // The placeholder condition lets the class filter below always append with " and".
        sql += u"1 = 1"_s;
    }
    if (!anyClass) {
        sql += u" and xl= :xl"_s;
        params.insert(u"xl"_s, itemClass);
    }
    // For example, initials "ab" with a real class gives the case-insensitive prefix match on
    // Pyjsm, then "and xl= :xl", ordered by name.
    return chargeItemRows(sql + u" order by xmmc"_s, params);
}

QList<TableRow> Packages::chargeItemsOfClass(const QString &itemClass)
{
    if (itemClass.isEmpty() || itemClass == allClasses())
        return chargeItemRows(u"select * from sfxmb order by xmmc"_s, {});
    return chargeItemRows(u"select * from sfxmb where  xl= :xl order by xmmc"_s, {{u"xl"_s, itemClass}});
}

Outcome Packages::check(PackageItemRequest &request)
{
    // The request is taken by reference, so the caller's empty quantity becomes "1" as well; add's
    // copy gets the same default when it calls check.
    if (request.quantity.trimmed().isEmpty())
        request.quantity = u"1"_s;
    request.package = request.package.trimmed();
    if (request.package.isEmpty())
        return Outcome::refused(u"请输入套餐名称！"_s, packagebox::name());
    // fitText returns a refusal text when the name is wider than the tcmc column, and empty text
    // otherwise.
    if (const QString tooLong = fitText(request.package, u"tcmlb"_s, u"tcmc"_s, u"套餐名称"_s); !tooLong.isEmpty())
        return Outcome::refused(tooLong, packagebox::name());
    if (request.price.trimmed().isEmpty())
        return Outcome::refused(u"请输入套餐单价！"_s, packagebox::price());
    if (request.item.trimmed().isEmpty())
        return Outcome::refused(u"没有项目要设置！"_s);
    // Both are checked before anything is written.
    const auto price = Money::typedNonNegative(request.price, 4);
    if (!price)
        return Outcome::refused(u"金额格式不对！"_s, packagebox::price());
    if (!Money::typedNonNegative(request.quantity, 4))
        return Outcome::refused(u"数量格式不对！"_s, packagebox::quantity());
    const auto item = chargeItem(m_db, request.item.trimmed());
    if (!item)
        return Outcome::refused(u"没有项目要设置！"_s); // deleted meanwhile
    Outcome out;
    // This is a question, not a refusal: the package price equals the item's own sales price
    // yhhdj, compared as Money values rather than as typed text.
    if (*price == Money::fromVariant(item->value(u"yhhdj"_s)))
        out.questions << u"套餐里的项目单价和原来的单价一样，您还要继续设置吗？"_s;
    return out;
}

Outcome Packages::add(PackageItemRequest request)
{
    // add goes on whenever check's outcome is ok; the questions have already been answered by the
    // caller.
    const Outcome checked = check(request);
    if (!checked.ok())
        return checked;
    const QString package = request.package.trimmed();
    // The package initials go into pyjsmtc of both the header and the item.
    const QString initials = BoatTypeInitials(package);
    Transaction tx(m_db);
    // The charge item is reread inside the transaction so the fields copied into the item row
    // match what is stored now.
    const auto item = chargeItem(m_db, request.item.trimmed());
    if (!item)
        return Outcome::refused(u"没有项目要设置！"_s);
    const QString name = dbText(item->value(u"xmmc"_s));
    // The count gives the duplicate refusal in the usual case; the "on conflict (tcmc,xmmc)" below
    // covers a row another PC stored after this count.
    if (scalarInt(m_db, u"select count(*) from tcszb where tcmc= :tcmc and xmmc= :xmmc"_s,
            {{u"tcmc"_s, package}, {u"xmmc"_s, name}})
        > 0)
        return Outcome::refused(packagetext::duplicateItem());
    // An existing package keeps its header and initials; only a new name gets a header row.
    m_db.exec(u"insert into tcmlb(pyjsmtc,tcmc) values(:pyjsmtc,:tcmc) on conflict (tcmc) do nothing"_s,
        {{u"pyjsmtc"_s, initials}, {u"tcmc"_s, package}});
    bool ok = false;
    const int inserted = m_db.exec(u"insert into tcszb(pyjsmtc,tcmc,xmmc,dw,yfhdj,djrq,czy,pyjsm,dl,xl,sl)"
                                   u" values(:pyjsmtc,:tcmc,:xmmc,:dw,:yfhdj,:djrq,:czy,:pyjsm,:dl,:xl,:sl)"
                                   u" on conflict (tcmc,xmmc) do nothing"_s,
        {{u"pyjsmtc"_s, initials}, {u"tcmc"_s, package}, {u"xmmc"_s, name}, {u"dw"_s, dbText(item->value(u"dw"_s))},
            {u"yfhdj"_s, Money::parse(request.price, &ok).toVariant()}, {u"djrq"_s, Clock::today()},
            {u"czy"_s, m_session.CurrentOperatorName}, {u"pyjsm"_s, dbText(item->value(u"Pyjsm"_s))},
            {u"dl"_s, dbText(item->value(u"dl"_s))}, {u"xl"_s, dbText(item->value(u"xl"_s))},
            {u"sl"_s, Money::parse(request.quantity, &ok).toVariant()}});
    if (inserted != 1)
        return Outcome::refused(packagetext::duplicateItem()); // another PC added it meanwhile
    tx.commit();
    return {};
}

void Packages::removePackage(const QString &package)
{
    const Params p {{u"tcmc"_s, package}};
    Transaction tx(m_db);
    // Items are deleted before their header, in the same transaction.
    m_db.exec(u"delete from tcszb where tcmc= :tcmc"_s, p);
    m_db.exec(u"delete from tcmlb where tcmc= :tcmc"_s, p);
    tx.commit();
}

void Packages::removeItem(qint64 iid)
{
    // A single statement with no transaction; the header stays even when its last item is removed.
    m_db.exec(u"delete from tcszb where iid= :iid"_s, {{u"iid"_s, iid}});
}

} // namespace quorvel
