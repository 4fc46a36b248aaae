/*
 * Keeps the boat table ftb through a setup grid and a few direct actions. BoatValidator runs
 * before each grid save: it fills defaults, blocks renaming a boat that is in use, keeps or
 * assigns the sequence xh and refuses duplicate names or numbers. Boats builds the grid's column
 * definition and turns the batch boxes into boat numbers, inserting them in one transaction. It
 * also clears rows and binds card IDs with direct statements. The session's BoatSetupPrice links
 * the two: chooseType sets it, and the validator copies it into every new boat.
 */
#include "masterdata/boats.h"

#include "core/columnwidth.h"
#include "core/commontext.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/vocabulary.h"
#include "masterdata/boattypeservice.h"
#include "masterdata/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString Number = u"fjh"_s;
const QString Name = u"fjmc"_s;
const QString State = u"fjzt"_s;

GridColumn hiddenColumn(const QString &name, CellKind kind)
{
    return {.name = name, .caption = name, .kind = kind, .hidden = true};
}

} // namespace

BoatValidator::BoatValidator(const Session &session)
    : m_session(session)
{
}

bool BoatValidator::inUse(Tdbhouse &db, const TableRow &stored)
{
    // A boat not in the free state counts as in use without any query; a free one is in use while
    // any of the three tables still holds its number.
    if (stored.text(State) != boatstate::free())
        return true;
    // Open or staged lines and a staging row carry the boat number.
    const Params p {{u"fjh"_s, stored.text(Number)}};
    return scalarInt(db, u"select count(*) from ftxhmxlsb where fjh = :fjh"_s, p) > 0
        || scalarInt(db, u"select count(*) from ftjzmxlsb where fjh = :fjh"_s, p) > 0
        || scalarInt(db, u"select count(*) from zbjzfjb where fjh = :fjh"_s, p) > 0;
}

Outcome BoatValidator::beforePost(Tdbhouse &db, TableRow &row, const TableRow *old)
{
    const QString number = row.text(Number);
    const QString name = row.text(Name);
    // A row without number, name or state gets the silent outcome, so no message is shown and
    // nothing is filled.
    if (number.isEmpty() || name.isEmpty() || row.isBlank(State))
        return Outcome::silent();
    if (row.isBlank(u"edrs"_s))
        row.set(u"edrs"_s, QVariant::fromValue(qint64(4)));
    if (old) {
        // The rental, its lines and the other PCs know the boat by its number and name.
        if ((old->text(Number) != number || old->text(Name) != name) && inUse(db, *old))
            return Outcome::refused(boattext::inUse());
        // An edited row keeps the stored sequence, whatever the grid sent.
        row.set(u"xh"_s, old->value(u"xh"_s));
    }
    if (const QString taken = conflictMessage(db, row); !taken.isEmpty())
        return Outcome::refused(taken);
    if (!old) {
        // A new boat takes the session price, not a typed bxfy; the other hidden columns get their
        // defaults only when blank.
        row.set(u"bxfy"_s, QVariant::fromValue(Money::fromVariant(m_session.BoatSetupPrice)));
        if (row.isBlank(u"sfjf"_s))
            row.set(u"sfjf"_s, 0);
        if (row.isBlank(u"xybxs"_s))
            row.set(u"xybxs"_s, QVariant::fromValue(qint64(30)));
        if (row.isBlank(u"dybxs"_s))
            row.set(u"dybxs"_s, QVariant::fromValue(qint64(60)));
        // The new sequence is one past the largest xh in ftb.
        row.set(u"xh"_s, scalarInt(db, u"select max(xh) from ftb"_s) + 1);
    }
    return Outcome::done();
}

QString BoatValidator::conflictMessage(Tdbhouse &db, const TableRow &row)
{
    // Another boat of that name or number; row.iid is 0 for a new boat.
    if (takenByAnother(db, u"ftb"_s, u"fjmc"_s, row.text(Name), row.iid))
        return boattext::duplicateName();
    if (takenByAnother(db, u"ftb"_s, u"fjh"_s, row.text(Number), row.iid))
        return boattext::duplicateNumber();
    return {};
}

Boats::Boats(Tdbhouse &db, Session &session)
    : m_db(db)
    , m_session(session)
    , m_table(db, tableDef(), std::make_shared<BoatValidator>(session))
{
}

TableRowsDef Boats::tableDef()
{
    TableRowsDef d;
    d.table = u"ftb"_s;
    d.columns = {
        {.name = Number, .caption = u"船号"_s, .width = 90},
        {.name = Name, .caption = u"名称"_s, .width = 160},
        {.name = State, .caption = u"状态"_s, .kind = CellKind::PickList, .width = 70, .choices = states()},
        {.name = u"ftlx"_s,
            .caption = u"船类型"_s,
            .kind = CellKind::PickList,
            .width = 120,
            .pickSql = u"select ftlx from ftlxb order by iid"_s},
        {.name = u"edrs"_s, .caption = u"额定人数"_s, .kind = CellKind::Number, .width = 70, .maxValue = 32767},
        {.name = u"snr"_s, .caption = u"对应卡片ID号"_s, .width = 160},
        hiddenColumn(u"xh"_s, CellKind::Number),
        hiddenColumn(u"sfjf"_s, CellKind::Flag),
        hiddenColumn(u"xybxs"_s, CellKind::Number),
        hiddenColumn(u"dybxs"_s, CellKind::Number),
        hiddenColumn(u"bxfy"_s, CellKind::Money),
    };
    d.nameColumn = Number;
    // The delete prompt ignores the row's name and always asks the common question.
    d.deleteQuestion = [](const QString &) { return deleteQuestion(); };
    return d;
}

QStringList Boats::states()
{
    return {boatstate::free(), boatstate::occupied(), boatstate::reserved()};
}

QStringList Boats::letters()
{
    QStringList out;
    // Walks A to Z and skips only L, giving 25 letters.
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (c != 'L')
            out << QString(QLatin1Char(c));
    }
    return out;
}

QString Boats::deleteQuestion()
{
    return commontext::deleteRowQuestion();
}

QString Boats::clearQuestion()
{
    return u"您确定要清除所有桌台数据吗？"_s;
}

QVariantMap Boats::newRowValues(const QString &type)
{
    return {{State, boatstate::free()}, {u"ftlx"_s, type}, {u"sfjf"_s, 0},
        {u"xybxs"_s, QVariant::fromValue(qint64(30))}, {u"dybxs"_s, QVariant::fromValue(qint64(60))},
        {u"bxfy"_s, QVariant::fromValue(Money::fromRaw(20 * Money::Scale))}};
}

QStringList Boats::types()
{
    return BoatTypeService(m_db).names();
}

Money Boats::chooseType(const QString &type)
{
    // A blank choice and an unknown type both give a zero price.
    const Money price = type.trimmed().isEmpty() ? Money() : BoatTypeService(m_db).price(type).value_or(Money());
    // The session keeps the price as a double; setupPrice and the validator read it back through
    // Money::fromVariant.
    m_session.BoatSetupPrice = price.toDouble();
    return price;
}

Money Boats::setupPrice() const
{
    return Money::fromVariant(m_session.BoatSetupPrice);
}

BoatNumbering Boats::numbering(const BoatBatch &batch)
{
    const QString fromText = batch.from.trimmed();
    const QString toText = batch.to.trimmed();
    if (fromText.isEmpty() || toText.isEmpty() || batch.type.trimmed().isEmpty())
        return {boattext::incomplete(), {}};
    bool fromOk = false;
    bool toOk = false;
    const int from = fromText.toInt(&fromOk);
    const int to = toText.toInt(&toOk);
    // Non-integer or negative texts such as "1.5" or "-3" are refused.
    if (!fromOk || !toOk || from < 0 || to < 0)
        return {boattext::notWholeNumber(), {}};
    if (to < from)
        return {boattext::range(), {}};
    const QString letter = batch.letter.trimmed();
    // With a letter, the typed width of from decides the zero padding, so both boxes are capped at
    // four characters.
    if (!letter.isEmpty() && (fromText.size() > 4 || toText.size() > 4))
        return {boattext::letterWidth(), {}};
    BoatNumbering out;
    // n is 64-bit, so the step past a to of INT_MAX cannot wrap and the loop ends.
    for (qint64 n = from; n <= to; ++n) {
        if (letter.isEmpty())
            out.numbers << QString::number(n);
        else
            out.numbers << letter + QString::number(n).rightJustified(fromText.size(), u'0');
    }
    return out;
}

Outcome Boats::generate(const BoatBatch &batch, const Money &price)
{
    // The numbers are recomputed here, so a refusal comes back before any transaction starts.
    const BoatNumbering plan = numbering(batch);
    if (!plan.refusal.isEmpty())
        return Outcome::refused(plan.refusal);
    const QString type = batch.type.trimmed();
    Transaction tx(m_db);
    // Each insert uses fixed values: capacity 4, sfjf 1, xh 1, the given price and the name
    // "<number> <type>", e.g. "A01 " followed by the type.
    for (const QString &number : plan.numbers) {
        // A boat of that number or name is left as it is.
        m_db.exec(u"insert into ftb(fjh,fjmc,fjzt,ftlx,edrs,sfjf,xybxs,dybxs,bxfy,xh)"
                  u" values(:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:xybxs,:dybxs,:bxfy,:xh) on conflict do nothing"_s,
            {{u"fjh"_s, number}, {u"fjmc"_s, number + u' ' + type}, {u"fjzt"_s, boatstate::free()}, {u"ftlx"_s, type},
                {u"edrs"_s, 4}, {u"sfjf"_s, 1}, {u"xybxs"_s, 30}, {u"dybxs"_s, 60}, {u"bxfy"_s, price.toVariant()},
                {u"xh"_s, 1}});
    }
    // Nothing is committed unless every insert ran.
    tx.commit();
    return Outcome::done(boattext::generated());
}

qint64 Boats::count()
{
    return scalarInt(m_db, u"select count(*) from ftb"_s);
}

void Boats::clearAll()
{
    // Removes every row of ftb in one statement, without the in-use checks the validator applies.
    m_db.exec(u"delete from ftb "_s);
}

Outcome Boats::setCardId(qint64 iid, const QString &cardId)
{
    QString id = cardId.trimmed();
    // fitText returns a refusal text when the trimmed ID does not fit the snr column.
    if (const QString tooLong = fitText(id, u"ftb"_s, u"snr"_s, u"对应卡片ID号"_s); !tooLong.isEmpty())
        return Outcome::refused(tooLong);
    const int changed = m_db.exec(u"update ftb set snr = :snr where iid = :iid"_s, {{u"snr"_s, id}, {u"iid"_s, iid}});
    if (changed != 1)
        return Outcome::refused(commontext::saveFailed()); // another PC deleted the boat
    return Outcome::done();
}

} // namespace quorvel
