/*
 * Maintains charge items in sfxmb and the stock rows in cpkcb that follow them by name.
 * ChargeItemValidator runs around each grid save. beforePost checks required columns and name
 * clashes, keeps or assigns xh, moves the stock row on a rename and recomputes Pyjsm. afterPost
 * drops an empty stock row once stock keeping is turned off. ChargeItems supplies the grid
 * definition and a filtered query that export and batch pricing build on. Deletion and batch price
 * changes each lock the rows they read inside one transaction before writing.
 */
#include "masterdata/chargeitems.h"

#include <stdexcept>

#include "core/commontext.h"
#include "core/guarded.h"
#include "core/routines.h"
#include "core/tdbhouse.h"
#include "masterdata/texts.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

const QString Name = u"xmmc"_s;
const QString StockKept = u"Sfcykc"_s;

// A null or missing value exports as empty, a set flag as "True" and a cleared one as "False".
QString flagText(const TableRow &row, const QString &column)
{
    const QVariant v = row.value(column);
    if (!v.isValid() || v.isNull())
        return {};
    return row.flag(column) ? u"True"_s : u"False"_s;
}

} // namespace

Outcome ChargeItemValidator::beforePost(Tdbhouse &db, TableRow &row, const TableRow *old)
{
    const QString name = row.text(Name);
    // Without name, category, class and unit, the row gets the silent outcome and nothing is
    // checked or filled.
    if (name.isEmpty() || row.isBlank(u"dl"_s) || row.isBlank(u"xl"_s) || row.isBlank(u"dw"_s))
        return Outcome::silent();
    if (!old) {
        // A new row passes iid 0, so every existing item counts as another; its xh is one past the
        // current largest.
        if (nameTaken(db, name, 0))
            return Outcome::refused(itemtext::duplicateName());
        row.set(u"xh"_s, scalarInt(db, u"select max(xh) from sfxmb"_s) + 1);
    } else {
        // An edit keeps the stored xh, and only a changed name goes through rename.
        row.set(u"xh"_s, old->value(u"xh"_s));
        const QString oldName = old->text(Name);
        if (oldName != name) {
            const Outcome renamed = rename(db, oldName, name, row.iid);
            if (!renamed.ok())
                return renamed;
        }
    }
    // Blank cost, sale and commission amounts are stored as zero money.
    for (const QString &c : {u"cbdj"_s, u"yhhdj"_s, u"Ygtc"_s}) {
        if (row.isBlank(c))
            row.set(c, QVariant::fromValue(Money()));
    }
    // Pyjsm is always recomputed from the name, whatever the grid holds.
    row.set(u"Pyjsm"_s, HzSpell(name));
    // Only a row that keeps stock gets its stock row created or refreshed; turning stock keeping
    // off is handled in afterPost.
    if (row.flag(StockKept))
        keepStockRow(db, row);
    return Outcome::done();
}

bool ChargeItemValidator::nameTaken(Tdbhouse &db, const QString &name, qint64 iid)
{
    return takenByAnother(db, u"sfxmb"_s, u"xmmc"_s, name, iid);
}

QString ChargeItemValidator::conflictMessage(Tdbhouse &db, const TableRow &row)
{
    return nameTaken(db, row.text(Name), row.iid) ? itemtext::duplicateName() : QString();
}

void ChargeItemValidator::afterPost(Tdbhouse &db, const TableRow &row, const TableRow *old)
{
    // Only giving up stock keeping drops the stock row, and only an empty one.
    if (old && old->flag(StockKept) && !row.flag(StockKept))
        db.exec(u"delete from cpkcb where xmmc = :xmmc and kcsl = 0"_s, {{u"xmmc"_s, row.text(Name)}});
}

Outcome ChargeItemValidator::rename(Tdbhouse &db, const QString &oldName, const QString &newName, qint64 iid)
{
    const Params old {{u"xmmc"_s, oldName}};
    // ftxhmxlsb, ftjzmxlsb and tcszb refer to the item by name, so any use there blocks the
    // rename.
    const qint64 uses = scalarInt(db, u"select count(*) from ftxhmxlsb where xmmc = :xmmc"_s, old)
        + scalarInt(db, u"select count(*) from ftjzmxlsb where xmmc = :xmmc"_s, old)
        + scalarInt(db, u"select count(*) from tcszb where xmmc = :xmmc"_s, old);
    if (uses > 0)
        return Outcome::refused(itemtext::nameInUse());
    if (nameTaken(db, newName, iid))
        return Outcome::refused(itemtext::duplicateName());
    // The stock row goes with its item, quantity and value included.
    if (scalarInt(db, u"select count(*) from cpkcb where xmmc = :xmmc"_s, old) > 0) {
        // The move is refused when the new name already has a stock row, so two stock rows never
        // share a name.
        if (scalarInt(db, u"select count(*) from cpkcb where xmmc = :xmmc"_s, {{u"xmmc"_s, newName}}) > 0)
            return Outcome::refused(itemtext::stockNameTaken());
        db.exec(
            u"update cpkcb set xmmc = :newName where xmmc = :xmmc"_s, {{u"xmmc"_s, oldName}, {u"newName"_s, newName}});
    }
    return Outcome::done();
}

void ChargeItemValidator::keepStockRow(Tdbhouse &db, const TableRow &row)
{
    const Params p {{u"cplb"_s, row.text(u"xl"_s)}, {u"xmmc"_s, row.text(Name)}, {u"pyjsm"_s, row.text(u"Pyjsm"_s)},
        {u"dw"_s, row.text(u"dw"_s)}, {u"dj"_s, QVariant::fromValue(row.money(u"cbdj"_s))}};
    // Only price, unit, class and initials are written. kcsl and kcje are never touched by the
    // update, and a freshly inserted row starts them at zero.
    const QString update = u"update cpkcb set dj = :dj, dw = :dw, cplb = :cplb, pyjsm = :pyjsm where xmmc = :xmmc"_s;
    if (db.exec(update, p) > 0)
        return;
    // Another PC may create the row meanwhile: the unique name keeps one, and ours then updates it.
    const int inserted = db.exec(u"insert into cpkcb(cplb, xmmc, pyjsm, dw, dj, kcsl, kcje) "
                                 "values(:cplb, :xmmc, :pyjsm, :dw, :dj, 0, 0) on conflict (xmmc) do nothing"_s,
        p);
    if (inserted == 0)
        db.exec(update, p);
}

ChargeItems::ChargeItems(Tdbhouse &db)
    : m_db(db)
    , m_table(db, tableDef(), std::make_shared<ChargeItemValidator>())
{
}

TableRowsDef ChargeItems::tableDef()
{
    TableRowsDef d;
    d.table = u"sfxmb"_s;
    d.columns = {
        {.name = u"xh"_s, .caption = u"序号"_s, .kind = CellKind::Number, .width = 50, .readOnly = true},
        {.name = Name, .caption = u"项目名称"_s, .width = 160},
        {.name = u"dl"_s,
            .caption = u"大类"_s,
            .kind = CellKind::PickList,
            .pickSql = u"select dllx from dlb order by iid"_s},
        {.name = u"xl"_s,
            .caption = u"小类"_s,
            .kind = CellKind::PickList,
            .pickSql = u"select xllx from xlb order by iid"_s},
        {.name = u"dw"_s,
            .caption = u"单位"_s,
            .kind = CellKind::PickList,
            .pickSql = u"select dwmc from dwb order by iid"_s},
        {.name = u"cbdj"_s, .caption = u"成本单价"_s, .kind = CellKind::Money, .width = 90},
        {.name = u"yhhdj"_s, .caption = u"销售单价"_s, .kind = CellKind::Money, .width = 90},
        {.name = StockKept, .caption = u"是否参与库存"_s, .kind = CellKind::Flag, .width = 90},
        {.name = u"sfcyjf"_s, .caption = u"是否参与积分"_s, .kind = CellKind::Flag, .width = 90},
        {.name = u"Sfcyyf"_s, .caption = u"是否参与折扣"_s, .kind = CellKind::Flag, .width = 90},
        {.name = u"Ygtc"_s, .caption = u"员工提成/元"_s, .kind = CellKind::Money, .width = 90},
        // recomputed at every save
        {.name = u"Pyjsm"_s, .caption = u"拼音检索码"_s, .width = 100, .readOnly = true},
    };
    d.sequenceColumn = u"xh"_s;
    d.nameColumn = Name;
    d.deleteQuestion = [](const QString &name) { return u"您确定要删除项目名称为："_s + name + u"的记录吗？"_s; };
    return d;
}

GridDef ChargeItems::batchGridDef()
{
    GridDef d;
    for (const GridColumn &c : tableDef().columns) {
        // The batch grid shows every column except the flags and Ygtc; the name test is exact, so
        // case matters.
        if (c.kind != CellKind::Flag && c.name != u"Ygtc")
            d.columns << c;
    }
    return d;
}

QString ChargeItems::exportFileName()
{
    return u"收费项目明细"_s;
}

QString ChargeItems::findCaption()
{
    return u"提示"_s;
}

QString ChargeItems::findPrompt()
{
    return u"  请输入项目名称  "_s;
}

QStringList ChargeItems::categories()
{
    // dl and xl are defined in tableDef, so column() finds them; the choices come from each
    // column's pickSql.
    return m_table.pickValues(*m_table.def().column(u"dl"_s));
}

QStringList ChargeItems::classes()
{
    return m_table.pickValues(*m_table.def().column(u"xl"_s));
}

QList<TableRow> ChargeItems::query(const ItemFilter &filter)
{
    const TableRowsDef def = tableDef();
    // iid leads the column list so each TableRow carries the key that deletion and batch pricing
    // use.
    QStringList columns {u"iid"_s};
    for (const GridColumn &c : def.columns)
        columns << c.name;
    // The name filter is a case-insensitive prefix match. Initials must match in full,
    // case-insensitively, while category and class must match exactly. An empty initials, category
    // or class filter adds no condition.
    QString sql = u"select "_s + columns.join(u',') + u" from sfxmb where "_s + m_db.likeNoCase(Name, u"xmmc"_s);
    Params p {{u"xmmc"_s, Tdbhouse::likePrefix(filter.name)}};
    if (!filter.initials.isEmpty()) {
        sql += u" and "_s + m_db.equalsNoCase(u"pyjsm"_s, u"pyjsm"_s);
        p.insert(u"pyjsm"_s, filter.initials);
    }
    if (!filter.category.isEmpty()) {
        sql += u" and dl = :dl"_s;
        p.insert(u"dl"_s, filter.category);
    }
    if (!filter.itemClass.isEmpty()) {
        sql += u" and xl = :xl"_s;
        p.insert(u"xl"_s, filter.itemClass);
    }
    QList<TableRow> rows;
    for (const Row &r : m_db.select(sql + u" order by iid"_s, p))
        rows << TableRows::fromRecord(def, r);
    return rows;
}

TRowDatas ChargeItems::exportRows(const ItemFilter &filter)
{
    const QList<TableRow> items = query(filter);
    // When no item matches, no rows are returned at all, not even the header.
    if (items.isEmpty())
        return {};
    TRowDatas rows;
    // Header and data rows both end in an empty column, twelve entries each; Sfcyyf and iid are
    // not exported.
    rows << TColDatas {u"序号"_s, u"项目名称"_s, u"大类"_s, u"小类"_s, u"单位"_s, u"成本单价"_s, u"销售单价"_s,
        u"是否参与库存"_s, u"是否参与积分"_s, u"员工提成"_s, u"拼音检索码"_s, QString()};
    for (const TableRow &i : items) {
        const auto amount = [&](const QString &c) { return i.isBlank(c) ? QString() : i.money(c).toPlainString(); };
        // A blank xh or amount exports as empty text rather than 0.
        rows << TColDatas {i.isBlank(u"xh"_s) ? QString() : QString::number(i.number(u"xh"_s)), i.text(Name),
            i.text(u"dl"_s), i.text(u"xl"_s), i.text(u"dw"_s), amount(u"cbdj"_s), amount(u"yhhdj"_s),
            flagText(i, StockKept), flagText(i, u"sfcyjf"_s), amount(u"Ygtc"_s), i.text(u"Pyjsm"_s), QString()};
    }
    return rows;
}

QString ChargeItems::stockQuestion(const QString &name)
{
    return u"项目名称为： "_s + name + u"还有库存数量，您确定要删除吗？"_s;
}

Outcome ChargeItems::checkDelete(const TableRow &item)
{
    const QString name = item.text(Name);
    // The plain confirmation is always asked; the stock question is added when cpkcb shows a
    // positive quantity.
    QStringList questions {u"您确定要删除项目名称为： "_s + name + u"记录吗？"_s};
    const Money onHand
        = Money::fromVariant(m_db.scalar(u"select kcsl from cpkcb where xmmc = :xmmc"_s, {{u"xmmc"_s, name}}));
    if (onHand > Money())
        questions << stockQuestion(name);
    return Outcome::ask(questions);
}

Outcome ChargeItems::deleteItem(qint64 iid, bool stockQuestionAnswered)
{
    return guarded(commontext::deleteFailed(), [&] {
        Transaction transaction(m_db);
        // The item and then its stock row stay locked for the rest of the transaction, so the
        // quantity checked is the one at delete time.
        const auto item
            = m_db.selectOne(u"select xmmc from sfxmb where iid = :iid"_s + m_db.forUpdate(), {{u"iid"_s, iid}});
        if (!item)
            return Outcome::done(); // already gone
        const QString name = dbText(item->value(0));
        const Money onHand = Money::fromVariant(
            m_db.scalar(u"select kcsl from cpkcb where xmmc = :xmmc"_s + m_db.forUpdate(), {{u"xmmc"_s, name}}));
        // A stock quantity that appeared after checkDelete brings the question back unless it was
        // already answered; nothing is committed then.
        if (onHand > Money() && !stockQuestionAnswered)
            return Outcome::ask({stockQuestion(name)});
        m_db.exec(u"delete from sfxmb where iid = :iid"_s, {{u"iid"_s, iid}});
        // The stock row goes with its item, whatever its quantity.
        m_db.exec(u"delete from cpkcb where xmmc = :xmmc"_s, {{u"xmmc"_s, name}});
        transaction.commit();
        return Outcome::done();
    });
}

std::optional<Money> ChargeItems::percentOf(const BatchPriceChange &change)
{
    return Money::typedNonNegative(change.percent, 4);
}

Outcome ChargeItems::checkBatch(const BatchPriceChange &change, int rowCount)
{
    if (rowCount <= 0)
        return Outcome::silent();
    // Checks run in order: empty selection (silent), empty percent, no price kind, unparsable
    // percent, then a cut above 100%; a 100% cut is allowed and brings prices to zero.
    if (change.percent.trimmed().isEmpty())
        return Outcome::refused(change.up ? u"上调百分比不能为空！"_s : u"下调百分比不能为空！"_s);
    if (!change.kind)
        return Outcome::refused(u"请选择调整类型！"_s);
    const auto p = percentOf(change);
    if (!p)
        return Outcome::refused(change.up ? u"上调百分比必须为数字！"_s : u"下调百分比必须为数字！"_s);
    // A price never goes below zero.
    if (!change.up && *p > Money::fromRaw(100 * Money::Scale))
        return Outcome::refused(u"下调百分比不能大于100！"_s);
    return Outcome::ask({u"您确定要调整查询出来的项目价格吗？"_s});
}

Money ChargeItems::adjustedPrice(const Money &price, const Money &percent, bool up, bool roundToWhole)
{
    // price * (100 +- p) / 100 in whole ten-thousandths: no binary fraction decides a tie.
    constexpr qint64 hundred = 100 * Money::Scale;
    // E.g. 5.00 lowered by 50% gives 2.50. With roundToWhole this becomes 2, since half-even goes
    // to the even neighbour, while 3.50 would give 4.
    const qint64 factor = up ? hundred + percent.raw() : hundred - percent.raw();
    qint64 product = 0;
    // The product of two raw values can exceed 64 bits, so overflow throws instead of wrapping.
    if (__builtin_mul_overflow(price.raw(), factor, &product))
        throw std::out_of_range("price out of range");
    // Dividing by hundred leaves ten-thousandths; dividing by hundred times Scale leaves whole
    // units, which are multiplied back to raw.
    const qint64 raw = roundToWhole ? roundedDivide(product, hundred * Money::Scale, Rounding::HalfEven) * Money::Scale
                                    : roundedDivide(product, hundred, Rounding::HalfEven);
    // Money holds ten-thousandths in 64 bits; a price beyond that is a typing slip.
    constexpr qint64 limit = 100'000'000'000'000 * Money::Scale;
    if (raw >= limit || raw <= -limit)
        throw std::out_of_range("price out of range");
    return Money::fromRaw(raw);
}

Outcome ChargeItems::applyBatch(const BatchPriceChange &change, const QList<qint64> &iids)
{
    // The form checks run again on the rows actually passed, and an outcome that is not ok returns
    // before any transaction.
    const Outcome checked = checkBatch(change, int(iids.size()));
    if (!checked.ok())
        return checked;
    const Money percent = *percentOf(change);
    const bool cost = change.kind == PriceKind::Cost;
    try {
        Transaction transaction(m_db);
        for (qint64 iid : iids) {
            const auto item = m_db.selectOne(
                u"select xmmc, cbdj, yhhdj from sfxmb where iid = :iid"_s + m_db.forUpdate(), {{u"iid"_s, iid}});
            // An item deleted meanwhile is skipped.
            if (!item)
                continue;
            const QString name = dbText(item->value(0));
            // Each price is read under a row lock, so the change applies to the value stored at
            // this moment.
            const Money price
                = adjustedPrice(Money::fromVariant(item->value(cost ? 1 : 2)), percent, change.up, change.roundToWhole);
            if (cost) {
                m_db.exec(u"update sfxmb set cbdj = :cbdj where iid = :iid"_s,
                    {{u"cbdj"_s, QVariant::fromValue(price)}, {u"iid"_s, iid}});
                // A cost change also sets the unit price of the item's stock row, if there is one.
                m_db.exec(u"update cpkcb set dj = :dj where xmmc = :xmmc"_s,
                    {{u"dj"_s, QVariant::fromValue(price)}, {u"xmmc"_s, name}});
            } else {
                m_db.exec(u"update sfxmb set yhhdj = :yhhdj where iid = :iid"_s,
                    {{u"yhhdj"_s, QVariant::fromValue(price)}, {u"iid"_s, iid}});
            }
        }
        // One failing row, whether a database error or a price out of range, leaves the whole
        // batch uncommitted.
        transaction.commit();
    } catch (const DbError &e) {
        return Outcome::refused(e.operatorText(commontext::saveFailed()));
    } catch (const std::out_of_range &) {
        return Outcome::refused(commontext::saveFailed());
    } catch (const std::overflow_error &) { // a stored price past what Money holds
        return Outcome::refused(commontext::saveFailed());
    }
    return Outcome::done();
}

} // namespace quorvel
