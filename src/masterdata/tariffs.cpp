/*
 * Keeps the tariff table x_csb, one row per clx and sfjr pair, and keeps the boat type of each row
 * in step through BoatTypeService. For the list, query turns stored numbers into display values,
 * and inputOf turns a listed row back into the text a dialog shows. For saving, read checks that
 * text and parses it into Values, then add or change binds Values::params and writes the row and
 * the matching BoatTypeService call in one Transaction. remove deletes a row and may drop its
 * type, and the two free functions read and write the holiday flag kept in TGlobal.
 */
#include "masterdata/tariffs.h"

#include <stdexcept>

#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "masterdata/boattypeservice.h"
#include "masterdata/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// These are the only two sfjr values that read accepts, and HolidayTariffsApply compares the
// stored setting with Holiday alone.
const QString Holiday = u"是"_s;
const QString Ordinary = u"否"_s;

// Minutes are shown as numbers (30.5), prices as money.
QVariant minutes(const QVariant &v)
{
    // The value goes through Money, so a stored 30.5 comes out as the double 30.5. A null column
    // stays a null QVariant and shows as an empty cell.
    return v.isNull() ? QVariant() : QVariant(Money::fromVariant(v).toDouble());
}

QVariant money(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant::fromValue(Money::fromVariant(v));
}

// Turns a listed value back into dialog text. An invalid or null value gives an empty string,
// which read then reports as a missing box.
QString plain(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    return Money::fromVariant(v).toPlainString();
}

} // namespace

struct Tariffs::Values {
    QString sfjr;
    QString clx;
    Money jbsj;
    Money jbjg;
    Money cgsj;
    Money cgjg;
    Money waitsj;

    // Binds all seven names: the insert uses each one as a value, and the update uses sfjr and clx
    // only in its where clause.
    Params params() const
    {
        return {{u"sfjr"_s, sfjr}, {u"clx"_s, clx}, {u"jbsj"_s, jbsj.toVariant()}, {u"jbjg"_s, jbjg.toVariant()},
            {u"cgsj"_s, cgsj.toVariant()}, {u"cgjg"_s, cgjg.toVariant()}, {u"waitsj"_s, waitsj.toVariant()}};
    }
};

Tariffs::Tariffs(Tdbhouse &db)
    : m_db(db)
{
}

GridDef Tariffs::listDef()
{
    return {{
        {.name = u"sfjr"_s, .caption = u"是否假日"_s, .width = 70, .readOnly = true},
        {.name = u"clx"_s, .caption = u"船类型"_s, .width = 140, .readOnly = true},
        {.name = u"jbsj"_s, .caption = u"基本时间"_s, .width = 80, .readOnly = true},
        {.name = u"jbjg"_s, .caption = u"基本价格"_s, .kind = CellKind::Money, .width = 80, .readOnly = true},
        {.name = u"cgsj"_s, .caption = u"超过多长时间(分)"_s, .width = 120, .readOnly = true},
        {.name = u"cgjg"_s, .caption = u"超时价格"_s, .kind = CellKind::Money, .width = 80, .readOnly = true},
        {.name = u"waitsj"_s, .caption = u"扣除等待时间"_s, .width = 100, .readOnly = true},
    }};
}

QStringList Tariffs::holidayFlags()
{
    return {Holiday, Ordinary};
}

QString Tariffs::deleteQuestion()
{
    return commontext::deleteRowQuestion();
}

QList<TableRow> Tariffs::query(const TariffFilter &filter)
{
    QString sql = u"select * from x_csb"_s;
    Params params;
    const QString type = filter.type.trimmed();
    const QString holiday = filter.holiday.trimmed();
    // If only the holiday flag is set, the clx like clause is still added, bound to the prefix of
    // an empty type. The where clause is left out only when both filters are empty.
    if (!type.isEmpty() || !holiday.isEmpty()) {
        sql += u" where "_s + m_db.likeNoCase(u"clx"_s, u"clx"_s);
        params.insert(u"clx"_s, Tdbhouse::likePrefix(type));
        if (!holiday.isEmpty()) {
            sql += u" and sfjr= :sfjr"_s;
            params.insert(u"sfjr"_s, holiday);
        }
    }
    sql += u" order by clx,sfjr"_s;
    QList<TableRow> rows;
    for (const Row &r : m_db.select(sql, params)) {
        TableRow row;
        row.iid = dbInt(r.value(u"iid"_s));
        row.set(u"sfjr"_s, dbText(r.value(u"sfjr"_s)));
        row.set(u"clx"_s, dbText(r.value(u"clx"_s)));
        row.set(u"jbsj"_s, minutes(r.value(u"jbsj"_s)));
        row.set(u"jbjg"_s, money(r.value(u"jbjg"_s)));
        row.set(u"cgsj"_s, minutes(r.value(u"cgsj"_s)));
        row.set(u"cgjg"_s, money(r.value(u"cgjg"_s)));
        row.set(u"waitsj"_s, minutes(r.value(u"waitsj"_s)));
        rows << row;
    }
    return rows;
}

QStringList Tariffs::types()
{
    return firstColumnTexts(m_db, u"select distinct clx from x_csb order by clx"_s);
}

TariffInput Tariffs::inputOf(const TableRow &listed)
{
    return {listed.text(u"sfjr"_s), listed.text(u"clx"_s), plain(listed.value(u"jbsj"_s)),
        plain(listed.value(u"jbjg"_s)), plain(listed.value(u"cgsj"_s)), plain(listed.value(u"cgjg"_s)),
        plain(listed.value(u"waitsj"_s))};
}

QString Tariffs::read(const TariffInput &input, bool emptyOvertimeIsOne, Values &out)
{
    out.sfjr = input.sfjr.trimmed();
    out.clx = input.clx.trimmed();
    if (out.sfjr.isEmpty())
        return u"是否节假日不能为空！"_s;
    if (out.clx.isEmpty())
        return u"船类型不能为空！"_s;
    // A non-empty result from fitText, checked against the x_csb.clx column, becomes the refusal
    // before any number is looked at.
    if (const QString tooLong = fitText(out.clx, u"x_csb"_s, u"clx"_s, u"船类型"_s); !tooLong.isEmpty())
        return tooLong;
    struct Box {
        QString text;
        const char16_t *caption;
        Money *value;
    };
    const Box boxes[] = {
        {input.jbsj.trimmed(), u"基本时间", &out.jbsj},
        {input.jbjg.trimmed(), u"基本价格", &out.jbjg},
        {input.cgsj.trimmed(), u"超过时间", &out.cgsj},
        {input.cgjg.trimmed(), u"超过价格", &out.cgjg},
        {input.waitsj.trimmed(), u"等待时间", &out.waitsj},
    };
    for (const Box &b : boxes) {
        // The overtime box is recognised by its target address. With emptyOvertimeIsOne it alone
        // may stay empty, and any other empty box refuses with its caption. Boxes are checked in
        // array order, so the first empty one is the one reported.
        if (b.text.isEmpty() && !(emptyOvertimeIsOne && b.value == &out.cgsj))
            return QString::fromUtf16(b.caption) + u"不能为空！"_s;
    }
    // The flag decides which tariff the time fee takes: nothing but the two values.
    if (!holidayFlags().contains(out.sfjr))
        return tarifftext::badHoliday();
    // This second pass is reached only when every box has text or only the allowed overtime box is
    // blank. That blank becomes "1", so a change with an empty cgsj stores 1. A failed parse stops
    // at its box, and the boxes before it are already written into out.
    for (const Box &b : boxes) {
        const QString text = b.text.isEmpty() ? u"1"_s : b.text; // only the overtime of a change is left empty here
        const auto typed = Money::typedNonNegative(text, 4);
        if (!typed)
            return QString::fromUtf16(b.caption) + u"必须为数字！"_s;
        *b.value = *typed;
    }
    return {};
}

Outcome Tariffs::add(const TariffInput &input)
{
    Values v;
    const QString refusal = read(input, false, v);
    if (!refusal.isEmpty())
        return Outcome::refused(refusal);
    // The tariff insert and the boat type creation share this transaction, and the duplicate
    // refusal below returns before commit.
    Transaction tx(m_db);
    // One tariff per type and flag; the unique key also settles two PCs adding the same pair.
    const int inserted
        = m_db.exec(u"insert into x_csb(sfjr,clx,jbsj,jbjg,cgsj,cgjg,waitsj)"
                    u" values(:sfjr,:clx,:jbsj,:jbjg,:cgsj,:cgjg,:waitsj) on conflict (clx,sfjr) do nothing"_s,
            v.params());
    // Because of the conflict clause, a duplicate pair inserts zero rows instead of raising an
    // error, and that count is what produces the duplicate refusal.
    if (inserted != 1)
        return Outcome::refused(tarifftext::duplicate());
    const Outcome type = BoatTypeService(m_db).createForTariff(v.clx, v.jbjg);
    tx.commit();
    // The note texts from createForTariff, one per line, become the done message; an empty list
    // gives an empty note.
    return Outcome::done(type.texts.join(u'\n'));
}

Outcome Tariffs::change(const TariffInput &input)
{
    Values v;
    const QString refusal = read(input, true, v);
    if (!refusal.isEmpty())
        return Outcome::refused(refusal);
    Transaction tx(m_db);
    // The pair in the where clause acts as the key, so a dialog with a different type or flag
    // updates another pair or none. Only the five numbers are ever written.
    const int changed = m_db.exec(u"update x_csb set jbsj= :jbsj,jbjg= :jbjg,cgsj= :cgsj,cgjg= :cgjg,waitsj= :waitsj"
                                  u" where sfjr= :sfjr and clx= :clx"_s,
        v.params());
    if (changed == 0)
        return Outcome::refused(commontext::saveFailed()); // another PC deleted it
    BoatTypeService(m_db).repriceForTariff(v.clx, v.jbjg);
    tx.commit();
    return Outcome::done(tarifftext::changed());
}

Outcome Tariffs::remove(qint64 iid)
{
    Transaction tx(m_db);
    // clx is read before the delete because the checks that follow still need the type after the
    // row is gone.
    const auto row = m_db.selectOne(u"select clx from x_csb where iid= :iid"_s + m_db.forUpdate(), {{u"iid"_s, iid}});
    if (!row)
        return Outcome::done(); // deleted meanwhile
    const QString type = dbText(row->value(0));
    m_db.exec(u"delete from x_csb where iid= :iid"_s, {{u"iid"_s, iid}});
    // The type goes with its last tariff, unless boats still carry it; its mirror item stays.
    const bool otherTariff = scalarInt(m_db, u"select count(*) from x_csb where clx= :clx"_s, {{u"clx"_s, type}}) > 0;
    const bool boats = scalarInt(m_db, u"select count(*) from ftb where ftlx= :ftlx"_s, {{u"ftlx"_s, type}}) > 0;
    // The counts run after the delete, so the deleted row is not counted, and a blank type is
    // never passed to removeForTariff.
    if (!otherTariff && !boats && !type.trimmed().isEmpty())
        BoatTypeService(m_db).removeForTariff(type);
    tx.commit();
    return Outcome::done();
}

bool HolidayTariffsApply(const TGlobal &settings)
{
    // True only for the exact holiday text; any other stored value, empty included, means ordinary
    // tariffs.
    return settings.strsfjr == Holiday;
}

std::optional<QString> SetHolidayTariffs(TGlobal &settings, bool holiday)
{
    const QString before = settings.strsfjr;
    // The flag is set before Save so the file holds the new value. On std::runtime_error it is
    // restored and the error text returned; other exception types pass through uncaught.
    settings.strsfjr = holiday ? Holiday : Ordinary;
    try {
        settings.Save();
    } catch (const std::runtime_error &e) {
        settings.strsfjr = before;
        return QString::fromStdString(e.what());
    }
    return std::nullopt;
}

} // namespace quorvel
