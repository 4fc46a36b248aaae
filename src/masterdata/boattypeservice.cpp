/*
 * Keeps boat types in ftlxb and, for each, a charge item of the same name and the time-fee class
 * in sfxmb. Every write that touches both tables runs in one transaction. Unique names with on
 * conflict do nothing decide races between PCs: insertType and insertMirror report through their
 * affected-row count whether they inserted. savePrice and the tariff methods build on these two
 * inserts and on resetMirror, and removal is refused while boats in ftb carry the type name.
 */
#include "masterdata/boattypeservice.h"

#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/routines.h"
#include "core/tablerows.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {
const QString TypeMissing = u"船类型不能为空！"_s;
} // namespace

QString BoatTypeInitials(QStringView name)
{
    static const QString keptPunctuation = u"()+,-.<>_~"_s;
    const QStringView text = name.trimmed();
    QString initials;
    qsizetype i = 0;
    while (i < text.size()) {
        // A high surrogate followed by any unit is read as a pair, so a character beyond the BMP
        // is looked up whole; an unpaired one at the end is a single unit.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, units);
        i += units;
        const QChar c = character.front();
        // ASCII keeps letters in their own case, digits and the listed punctuation; spaces and
        // other signs are dropped, e.g. "Duck (2)" gives "Duck(2)".
        if (c.unicode() < 128) {
            if ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')
                || keptPunctuation.contains(c))
                initials += c;
            continue;
        }
        // Characters without a known initial (full-width punctuation, rare characters) add nothing.
        const QChar initial = PinyinInitial(character);
        if (!initial.isNull())
            initials += initial;
    }
    return initials;
}

BoatTypeService::BoatTypeService(Tdbhouse &db)
    : m_db(db)
{
}

QStringList BoatTypeService::names()
{
    return firstColumnTexts(m_db, u"select ftlx from ftlxb order by iid"_s);
}

std::optional<Money> BoatTypeService::price(const QString &type)
{
    const auto row = m_db.selectOne(u"select dj from ftlxb where ftlx = :ftlx"_s, {{u"ftlx"_s, type.trimmed()}});
    if (!row)
        return std::nullopt;
    return Money::fromVariant(row->value(0));
}

QString BoatTypeService::priceText(const QString &typeText)
{
    if (typeText.trimmed().isEmpty())
        return u"0"_s;
    const auto p = price(typeText);
    return p ? p->toPlainString() : QString();
}

Outcome BoatTypeService::savePrice(const QString &typeText, const QString &priceText, bool alsoBoats)
{
    QString type = typeText.trimmed();
    if (type.isEmpty())
        return Outcome::refused(TypeMissing);
    if (const QString tooLong = fitText(type, u"ftlxb"_s, u"ftlx"_s, u"船类型"_s); !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    if (priceText.trimmed().isEmpty())
        return Outcome::refused(u"每小时计时价不能为空！"_s);
    // A negative or malformed amount is refused here, before any write.
    const auto typedPrice = Money::typedNonNegative(priceText, 4);
    if (!typedPrice)
        return Outcome::refused(u"金额格式不对！"_s);
    const Money newPrice = *typedPrice;

    Outcome out;
    Transaction tx(m_db);
    // The unique type name decides between a new type and a new price, also when another PC saves the same type.
    if (insertType(type, newPrice, BoatTypeInitials(type))) {
        out.texts << u"数据保存成功！"_s;
        // The type's own initials go to ftlxb, while its item takes HzSpell's. When an item
        // already carries the name, the type stays without a mirror and the second message is
        // added.
        if (!insertMirror(type, newPrice, HzSpell(type)))
            out.texts << u"项目名称相同！"_s;
    } else {
        // For an existing type, the typed price replaces the type's dj. It also replaces the cost
        // and sale prices of the item of that name, but only when that item is of the time-fee
        // class; an ordinary item of the same name keeps its prices.
        m_db.exec(
            u"update ftlxb set dj= :dj where ftlx= :ftlx"_s, {{u"dj"_s, newPrice.toVariant()}, {u"ftlx"_s, type}});
        m_db.exec(u"update sfxmb set cbdj= :cbdj,yhhdj= :yhhdj where xmmc= :xmmc and xl= :xl"_s,
            {{u"cbdj"_s, newPrice.toVariant()}, {u"yhhdj"_s, newPrice.toVariant()}, {u"xmmc"_s, type},
                {u"xl"_s, itemclass::timeFee()}});
        if (alsoBoats)
            m_db.exec(u"update ftb set bxfy= :bxfy where ftlx= :ftlx"_s,
                {{u"bxfy"_s, newPrice.toVariant()}, {u"ftlx"_s, type}});
        out.texts << u"单价修改保存成功！"_s;
    }
    tx.commit();
    return out;
}

Outcome BoatTypeService::createForTariff(const QString &typeText, const Money &basePrice)
{
    const QString type = typeText.trimmed();
    if (type.isEmpty())
        return Outcome::refused(TypeMissing);
    Outcome out;
    Transaction tx(m_db);
    // A type deleted with its last tariff left its mirror item behind: the type takes it back.
    if (insertType(type, basePrice, QString(u""_s)) && !insertMirror(type, basePrice, HzSpell(type))
        && !resetMirror(type, basePrice))
        out.texts << u"项目名称相同！"_s; // the type stays, without an item of its own
    tx.commit();
    return out;
}

bool BoatTypeService::resetMirror(const QString &type, const Money &price)
{
    // Only the type's own item: an ordinary item that happened to carry the name first stays as it is.
    return m_db.exec(u"update sfxmb set dl= :dl,xl= :xl,dw= :dw,cbdj= :cbdj,yhhdj= :yhhdj,sfcykc= :sfcykc,"
                     u"sfcyjf= :sfcyjf,sfcyyf= :sfcyyf,ygtc= :ygtc where xmmc= :xmmc and xl= :xl"_s,
               {{u"dl"_s, u"其它"_s}, {u"xl"_s, itemclass::timeFee()}, {u"dw"_s, u"小时"_s},
                   {u"cbdj"_s, price.toVariant()}, {u"yhhdj"_s, price.toVariant()}, {u"sfcykc"_s, 0}, {u"sfcyjf"_s, 1},
                   {u"sfcyyf"_s, 1}, {u"ygtc"_s, 0}, {u"xmmc"_s, type}})
        > 0;
}

void BoatTypeService::repriceForTariff(const QString &typeText, const Money &basePrice)
{
    const QString type = typeText.trimmed();
    Transaction tx(m_db);
    // A type missing from ftlxb updates no row here, and whether the item was reset is ignored.
    m_db.exec(u"update ftlxb set dj= :dj where ftlx= :ftlx"_s, {{u"dj"_s, basePrice.toVariant()}, {u"ftlx"_s, type}});
    resetMirror(type, basePrice);
    tx.commit();
}

int BoatTypeService::boatsOfType(const QString &type)
{
    return int(scalarInt(m_db, u"select count(*) from ftb where ftlx = :ftlx"_s, {{u"ftlx"_s, type}}));
}

Outcome BoatTypeService::checkRemove(const QString &typeText)
{
    const QString type = typeText.trimmed();
    if (type.isEmpty())
        return Outcome::refused(TypeMissing);
    // Boats keep their type name; without the type row they would lose their price and their place in the lists.
    if (boatsOfType(type) > 0)
        return Outcome::refused(u"此船类型还有船只，不能删除！"_s);
    return Outcome::ask(commontext::deleteRowQuestion());
}

Outcome BoatTypeService::remove(const QString &typeText)
{
    return removeType(typeText, Mirror::Delete);
}

Outcome BoatTypeService::removeForTariff(const QString &typeText)
{
    return removeType(typeText, Mirror::Keep);
}

Outcome BoatTypeService::removeType(const QString &typeText, Mirror mirror)
{
    const QString type = typeText.trimmed();
    if (type.isEmpty())
        return Outcome::refused(TypeMissing);
    Transaction tx(m_db);
    // Checked in the delete itself, so a boat another PC set up meanwhile still protects its type.
    m_db.exec(u"delete from ftlxb where ftlx= :ftlx and not exists (select 1 from ftb where ftb.ftlx = ftlxb.ftlx)"_s,
        {{u"ftlx"_s, type}});
    // The delete did nothing while boats exist, and the refusal returns before commit. A type that
    // does not exist passes through and returns the default outcome.
    if (boatsOfType(type) > 0)
        return Outcome::refused(u"此船类型还有船只，不能删除！"_s);
    // Tariff rows stay: they still price the type should it come back.
    if (mirror == Mirror::Delete)
        m_db.exec(
            u"delete from sfxmb where xmmc= :xmmc and xl= :xl"_s, {{u"xmmc"_s, type}, {u"xl"_s, itemclass::timeFee()}});
    tx.commit();
    return {};
}

bool BoatTypeService::insertType(const QString &type, const Money &price, const QString &initials)
{
    // exec returns the affected-row count, which is 1 only when the row was new.
    return m_db.exec(u"insert into ftlxb(ftlx,dj,pyjsm) values(:ftlx,:dj,:pyjsm) on conflict (ftlx) do nothing"_s,
               {{u"ftlx"_s, type}, {u"dj"_s, price.toVariant()}, {u"pyjsm"_s, initials}})
        == 1;
}

// Selecting coalesce(max(xh), 0) + 1 from sfxmb without grouping gives one row, so an empty table
// gets xh 1 and otherwise max plus one.
bool BoatTypeService::insertMirror(const QString &type, const Money &price, const QString &initials)
{
    // The unique item name decides when an item of that name exists, or another PC mirrors the type meanwhile.
    return m_db.exec(u"insert into sfxmb(xmmc,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,pyjsm,ygtc,xh,dl,xl,dw) "
                     u"select cast(:xmmc as varchar(80)), cast(:dj as numeric(19,4)), cast(:dj as numeric(19,4)), "
                     u"0, 1, 1, cast(:pyjsm as varchar(80)), 0, coalesce(max(xh), 0) + 1, '其它', "
                     u"cast(:xl as varchar(80)), '小时' from sfxmb where 1 = 1 on conflict (xmmc) do nothing"_s,
               {{u"xmmc"_s, type}, {u"dj"_s, price.toVariant()}, {u"pyjsm"_s, initials},
                   {u"xl"_s, itemclass::timeFee()}})
        == 1;
}

int BoatTypeService::mirrorMissing()
{
    // Any item of the type's name, of whatever class, counts as its mirror here.
    const Rows types = m_db.select(
        u"select ftlx, dj, pyjsm from ftlxb where not exists (select 1 from sfxmb where sfxmb.xmmc = ftlxb.ftlx) "
        u"order by ftlx"_s);
    int made = 0;
    for (const Row &t : types) {
        // Types come in name order; made counts only inserts that took, so a race lost to another
        // PC is not counted.
        if (insertMirror(dbText(t.value(u"ftlx"_s)), Money::fromVariant(t.value(u"dj"_s)), dbText(t.value(u"pyjsm"_s))))
            ++made;
    }
    return made;
}

void mirrorBoatTypesAsItems(Tdbhouse &db)
{
    BoatTypeService(db).mirrorMissing();
}

} // namespace quorvel
