/*
 * Backs the parameters window with four pick lists, each described by a ListDef, and with
 * single-row settings kept in dycsb, test3, xsb, x_szb and ccb. Some values go to the TGlobal ini
 * settings instead of, or as well as, the database. Each save method trims and validates the typed
 * text, returns a refusal message for the window to show, and only then writes. A single-row
 * update that touches no row becomes the save-failed refusal. Texts bound for dycsb columns are
 * fitted to their column widths before they are written. load seeds the test3 row first, so the
 * later discount-password update has a row to change.
 */
#include "admin/parameters.h"

#include <initializer_list>
#include <stdexcept>

#include <QTime>

#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/installdefaults.h"
#include "core/money.h"
#include "core/passwordhash.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// One pick list: its table, its text column, and the refusal texts for an empty add, an empty
// delete and a duplicate.
struct ListDef {
    QString table;
    QString column;
    QString emptyOnSave;
    QString emptyOnDelete;
    QString duplicate;
    QString caption; // names the entry in a refusal
};

// Classes leaves the switch and reaches the final return, so every enum value gets a definition;
// the four statics are built on the first call.
const ListDef &listDef(PickList list)
{
    static const ListDef units {
        u"dwb"_s, u"dwmc"_s, u"数量单位不能为空！"_s, u"数量单位不能为空！"_s, u"数量单位重复！"_s, u"数量单位"_s};
    static const ListDef posts {
        u"gwmcb"_s, u"gwmc"_s, u"岗位不能为空！"_s, u"岗位不能为空！"_s, u"记录重复！"_s, u"岗位"_s};
    static const ListDef departments {
        u"bmmcb"_s, u"bmmc"_s, u"部门不能为空！"_s, u"部门名称不能为空！"_s, u"记录重复！"_s, u"部门名称"_s};
    static const ListDef classes {
        u"xlb"_s, u"xllx"_s, u"小类不能为空！"_s, u"小类不能为空！"_s, u"小类重复！"_s, u"小类"_s};
    switch (list) {
    case PickList::Units:
        return units;
    case PickList::Posts:
        return posts;
    case PickList::Departments:
        return departments;
    case PickList::Classes:
        break;
    }
    return classes;
}

const QString SaveFailed = commontext::saveFailed();
const QString Saved = u"数据保存成功！"_s;
const QString BadNumber = u"数据格式不对！"_s;

bool isYesNo(const QString &flag)
{
    // Exact comparison with no trimming, so callers trim first where they need to.
    return flag == u"是" || flag == u"否";
}

bool allDigits(const QString &text)
{
    // An empty text passes, so saveOvertimeAmount accepts an empty minutes box.
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// A number typed into a box that only lets digits and the point through; negative values are not meant.
bool readNumber(const QString &text, Money *value)
{
    // value is written only when the text is accepted, so a refused text leaves the caller's Money
    // unchanged.
    const auto typed = Money::typedNonNegative(text, 4);
    if (typed)
        *value = *typed;
    return typed.has_value();
}

// Writes the ini file; its error text when that fails.
QString saveSettings(TGlobal &settings)
{
    try {
        // A std::runtime_error thrown by Save becomes the returned text; an empty return means the
        // file was written.
        settings.Save();
    } catch (const std::runtime_error &e) {
        return QString::fromStdString(e.what());
    }
    return {};
}

// A text of the slip settings (dycsb) as typed, the column it goes to and the name a refusal gives it.
struct SlipText {
    QString *value;
    QString column;
    QString caption;
};

// Makes the texts fit their columns; the refusal of the first one that is too long.
QString fitSlipTexts(std::initializer_list<SlipText> texts)
{
    // Each text reaches fitText through its pointer, so the caller's local copy is the one fitted.
    // The loop stops at the first refusal and leaves the later texts unfitted.
    for (const SlipText &t : texts) {
        if (QString tooLong = fitText(*t.value, u"dycsb"_s, t.column, t.caption); !tooLong.isEmpty())
            return tooLong;
    }
    return {};
}

QTime readTime(const QString &text)
{
    // The "h:mm" format takes "9:05" or "09:05", but minutes need two digits, so "9:5" gives an
    // invalid time.
    return QTime::fromString(text.trimmed(), u"h:mm"_s);
}

} // namespace

// Only the hash of the install default password is stored.
void seedDiscountPassword(Tdbhouse &db)
{
    // One row at most: the table's single-row key turns a second PC's insert into nothing.
    db.exec(u"insert into test3(ygbh) select cast(:ygbh as varchar(200)) where not exists (select 1 from test3) "
            u"on conflict do nothing"_s,
        {{u"ygbh"_s, hashPassword(InstallDefaults::current().defaultPassword)}});
}

Parameters::Parameters(Tdbhouse &db)
    : m_db(db)
{
}

std::pair<QString, QString> Parameters::listColumn(PickList list)
{
    const ListDef &d = listDef(list);
    return {d.table, d.column};
}

QStringList Parameters::entries(PickList list)
{
    const ListDef &d = listDef(list);
    QStringList out;
    // Table and column come from the fixed ListDef values, not from typed text.
    for (const Row &r : m_db.select(u"select %1 from %2 order by iid"_s.arg(d.column, d.table)))
        out << dbText(r.value(0));
    return out;
}

Result<QString> Parameters::addEntry(PickList list, const QString &text)
{
    const ListDef &d = listDef(list);
    // Trimmed first, so " box " and "box" are the same entry.
    QString entry = text.trimmed();
    if (entry.isEmpty())
        return Outcome::refused(d.emptyOnSave);
    if (const QString tooLong = fitText(entry, d.table, d.column, d.caption); !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    // The list's unique key decides, also when another PC adds the same entry meanwhile.
    const int inserted = m_db.exec(
        u"insert into %1(%2) values(:v) on conflict (%2) do nothing"_s.arg(d.table, d.column), {{u"v"_s, entry}});
    // Zero inserted rows means the value already existed. On success the returned value is the
    // trimmed and fitted entry the window should show.
    if (inserted == 0)
        return Outcome::refused(d.duplicate);
    return {Outcome::done(Saved), entry};
}

Outcome Parameters::checkRemoveEntry(PickList list, const QString &text)
{
    if (text.trimmed().isEmpty())
        return Outcome::refused(listDef(list).emptyOnDelete);
    // A non-empty text gets the shared delete question; removeEntry follows only after the user
    // agrees.
    return Outcome::ask(commontext::deleteRowQuestion());
}

Outcome Parameters::removeEntry(PickList list, const QString &text)
{
    const ListDef &d = listDef(list);
    const QString entry = text.trimmed();
    if (entry.isEmpty())
        return Outcome::refused(d.emptyOnDelete);
    // Items and staff rows keep the entry they were given.
    m_db.exec(u"delete from %1 where %2= :v"_s.arg(d.table, d.column), {{u"v"_s, entry}});
    // The delete count is not checked, so removing an entry that is absent also returns an empty
    // Outcome.
    return {};
}

ParameterValues Parameters::load()
{
    // Seeding comes first, so a fresh database has the test3 row that saveDiscountPassword's
    // update needs.
    seedDiscountPassword(m_db);
    ParameterValues v;
    // Each of the three tables is read as one row; a missing row leaves its fields of v empty.
    if (const auto r = m_db.selectOne(u"select gsmc, dz from dycsb"_s)) {
        v.companyName = dbText(r->value(u"gsmc"_s));
        v.remark = dbText(r->value(u"dz"_s));
    }
    if (const auto r = m_db.selectOne(u"select dy45, xy30 from xsb"_s)) {
        // The stored numbers are turned into plain text for the boxes.
        v.over = Money::fromVariant(r->value(u"dy45"_s)).toPlainString();
        v.under = Money::fromVariant(r->value(u"xy30"_s)).toPlainString();
    }
    if (const auto r = m_db.selectOne(u"select sfqy from x_szb"_s))
        v.depositStartsTiming = dbText(r->value(0));
    return v;
}

bool Parameters::updateSingleRow(const QString &sql, const QVariantMap &params)
{
    return m_db.exec(sql, params) > 0;
}

Result<QString> Parameters::savePrintInfo(
    const QString &companyName, const QString &remark, const QString &leftMargin, TGlobal &settings)
{
    // Both texts must be non-blank; the margin may be blank and then defaults to "1".
    if (companyName.trimmed().isEmpty() || remark.trimmed().isEmpty())
        return Outcome::refused(u"信息录入不全！"_s);
    QString company = companyName;
    QString remarkLine = remark;
    if (const QString tooLong = fitSlipTexts({{&company, u"gsmc"_s, u"公司名称"_s}, {&remarkLine, u"dz"_s, u"备注"_s}});
        !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    QString margin = leftMargin.trimmed();
    if (margin.isEmpty())
        margin = u"1"_s;
    bool ok = false;
    const int marginValue = margin.toInt(&ok);
    // Both tests must pass, because toInt would also take a sign such as "+3" and allDigits
    // rejects it. Example: " 07 " trims to "07", reads as 7 and is stored as "7".
    if (!ok || !allDigits(margin))
        return Outcome::refused(BadNumber);
    margin = QString::number(marginValue);

    // The database is written first, then the ini file. If the ini save fails, the new texts stay
    // in dycsb and the margin still comes back with the refusal.
    if (!updateSingleRow(u"update dycsb set gsmc= :gsmc ,dz= :dz"_s, {{u"gsmc"_s, company}, {u"dz"_s, remarkLine}}))
        return Outcome::refused(SaveFailed);
    settings.strleft = margin;
    if (const QString error = saveSettings(settings); !error.isEmpty())
        return {Outcome::refused(error), margin};
    return {Outcome::done(Saved), margin};
}

Outcome Parameters::saveDiscountPassword(const QString &typed)
{
    if (typed.isEmpty())
        return Outcome::refused(u"密码不能为空！"_s);
    // Hashed like operator passwords; with an empty test3 the update hits no row and the save is
    // refused.
    if (!updateSingleRow(u"update test3 set ygbh= :ygbh"_s, {{u"ygbh"_s, hashPassword(typed)}}))
        return Outcome::refused(SaveFailed);
    return Outcome::done(u"密码设置成功！"_s);
}

Outcome Parameters::savePhoneAndPlace(
    const QString &helpPhone, const QString &ticketOffice, const QString &handheldPrints, TGlobal &settings)
{
    // handheldPrints must be exactly one of the two yes/no texts; anything else gets the
    // bad-number refusal.
    if (!isYesNo(handheldPrints))
        return Outcome::refused(BadNumber);
    QString phone = helpPhone;
    QString office = ticketOffice;
    if (const QString tooLong = fitSlipTexts({{&phone, u"qzdh"_s, u"求助电话"_s}, {&office, u"spdz"_s, u"售票地址"_s}});
        !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    if (!updateSingleRow(u"update dycsb set qzdh= :qzdh,spdz= :spdz,posdy= :posdy"_s,
            {{u"qzdh"_s, phone}, {u"spdz"_s, office}, {u"posdy"_s, handheldPrints}}))
        return Outcome::refused(SaveFailed);
    settings.strhelptell = phone;
    settings.strcpdz = office;
    // When the ini save fails, the status is Refused, but the first message still reports the
    // database save and the error follows it.
    if (const QString error = saveSettings(settings); !error.isEmpty())
        return {Outcome::Status::Refused, {u"保存成功！"_s, error}, {}, {}};
    return Outcome::done({u"保存成功！"_s, Saved});
}

Result<QString> Parameters::saveCommissionRate(const QString &rate)
{
    if (rate.trimmed().isEmpty())
        return Outcome::refused(u"提成率不能为空！"_s);
    Money value;
    if (!readNumber(rate, &value))
        return Outcome::refused(BadNumber);
    if (!updateSingleRow(u"update dycsb set tcbl= :tcbl"_s, {{u"tcbl"_s, value.toVariant()}}))
        return Outcome::refused(SaveFailed);
    // Read back so the window shows the rate as the database holds it, not as it was typed.
    const QString stored = Money::fromVariant(m_db.scalar(u"select tcbl from dycsb"_s)).toPlainString();
    return {Outcome::done(u"保存成功！"_s), stored};
}

Result<QString> Parameters::saveDepositFlag(const QString &flag, Session &session)
{
    const QString value = flag.trimmed();
    if (value.isEmpty())
        return Outcome::refused(u"不能为空！"_s);
    if (!isYesNo(value))
        return Outcome::refused(BadNumber);
    if (!updateSingleRow(u"update x_szb set sfqy= :sfqy"_s, {{u"sfqy"_s, value}}))
        return Outcome::refused(SaveFailed);
    // The session copy is updated as well, so this PC uses the new flag at once.
    session.DepositStartsTiming = value;
    return {Outcome::done(u"设置成功！"_s), value};
}

QStringList Parameters::mealPeriods()
{
    // A fixed list; these texts must equal ccb's cc values for mealTimes and saveMealPeriod to
    // find their rows.
    return {u"中午餐"_s, u"晚餐"_s, u"夜宵"_s};
}

QStringList Parameters::mealTimes(const QString &period)
{
    const auto r = m_db.selectOne(u"select kssj, jssj from ccb where cc= :cc"_s, {{u"cc"_s, period}});
    // An unknown period gives two empty strings, so the result always has two elements.
    if (!r)
        return {QString(), QString()};
    return {dbText(r->value(0)), dbText(r->value(1))};
}

Outcome Parameters::saveMealPeriod(const QString &period, const QString &start, const QString &end)
{
    if (period.trimmed().isEmpty())
        return Outcome::refused(u"餐次不能为空！"_s);
    const QTime from = readTime(start);
    const QTime to = readTime(end);
    if (!from.isValid() || !to.isValid())
        return Outcome::refused(u"时间格式不对！"_s);
    // Times are stored as two-digit "HH:mm", so "9:05" becomes "09:05". An unknown period updates
    // no row and is refused as a failed save.
    if (!updateSingleRow(u"update ccb set kssj= :kssj ,jssj= :jssj where cc= :cc"_s,
            {{u"kssj"_s, from.toString(u"HH:mm"_s)}, {u"jssj"_s, to.toString(u"HH:mm"_s)},
                {u"cc"_s, period.trimmed()}}))
        return Outcome::refused(SaveFailed);
    return Outcome::done(u"餐次保存成功！"_s);
}

Outcome Parameters::checkHourBox(const QString &text)
{
    Money value;
    if (!readNumber(text, &value))
        return Outcome::refused(BadNumber);
    // An empty Outcome means the text reads as a number.
    return {};
}

Outcome Parameters::saveHourRounding(const QString &over, const QString &under)
{
    Money overValue;
    Money underValue;
    // Both boxes must read as numbers; neither value is written unless both do.
    if (!readNumber(over, &overValue) || !readNumber(under, &underValue))
        return Outcome::refused(BadNumber);
    if (!updateSingleRow(u"update xsb set dy45= :dy45 ,xy30= :xy30"_s,
            {{u"dy45"_s, overValue.toVariant()}, {u"xy30"_s, underValue.toVariant()}}))
        return Outcome::refused(SaveFailed);
    return Outcome::done(Saved);
}

Outcome Parameters::saveOvertimeAmount(const QString &amount, const QString &minutes, TGlobal &settings)
{
    const QString typedAmount = amount.trimmed();
    if (typedAmount.isEmpty())
        return Outcome::refused(u"金额不能为空！"_s);
    Money value;
    if (!readNumber(typedAmount, &value))
        return Outcome::refused(u"金额格式不对！"_s);
    const QString typedMinutes = minutes.trimmed();
    // The amount must be non-blank, but the minutes may be empty because allDigits accepts that.
    // The settings keep the texts as typed, not the values that were read.
    if (!allDigits(typedMinutes))
        return Outcome::refused(BadNumber);
    settings.strcg30 = typedAmount;
    settings.strzdsj = typedMinutes;
    if (const QString error = saveSettings(settings); !error.isEmpty())
        return Outcome::refused(error);
    return {};
}

} // namespace quorvel
