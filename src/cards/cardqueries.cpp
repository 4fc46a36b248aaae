/*
 * Defines the seven card queries as data and runs them. buildQueries gives each kind its window,
 * criteria boxes, grid columns, total labels and texts. clauses turns the typed criteria into a
 * where clause with named parameters and, for most kinds, a unique ordering key; aggregates
 * computes the count, the sums and the key bounds in its own statement. runCardQuery reads every
 * row, while openCardQuery reads the totals first and then pages by key through KeysetPages;
 * cardQueryExport builds a text table for the two kinds that export. Each path that reads rows
 * goes through clauses first, so unusable criteria are refused before any row is read.
 */
#include "cards/cardqueries.h"

#include <utility>

#include <QSqlField>

#include "cards/cardmodel.h"
#include "core/dbvalue.h"
#include "core/keysetpages.h"
#include "core/money.h"
#include "core/vocabulary.h"

namespace quorvel {

namespace {

using C = CardCriterion;

// Every column built here is read-only, and its kind defaults to text.
GridColumn column(const QString &name, const QString &caption, CellKind kind = CellKind::Text, bool hidden = false)
{
    GridColumn c;
    c.name = name;
    c.caption = caption;
    c.kind = kind;
    c.readOnly = true;
    c.hidden = hidden;
    return c;
}

// Each entry follows CardQueryDef's field order: kind, window name, caption, maximised, boxes,
// grid, total labels, empty text, export file, export empty text and print caption. Each kind has
// as many total labels as totals() returns values for it.
QList<CardQueryDef> buildQueries()
{
    const auto text = [](const char *name, const char *caption) {
        return column(QString::fromLatin1(name), QString::fromUtf8(caption));
    };
    const auto money = [](const char *name, const char *caption) {
        return column(QString::fromLatin1(name), QString::fromUtf8(caption), CellKind::Money);
    };
    const auto when = [](const char *name, const char *caption) {
        return column(QString::fromLatin1(name), QString::fromUtf8(caption), CellKind::DateTime);
    };
    const QString noData = QStringLiteral("没有您需要查询的数据");
    const QString notFound = QStringLiteral("没有找到您需要的数据!");
    QList<CardQueryDef> s;
    s << CardQueryDef {CardQueryKind::Issued, QStringLiteral("Formfkcx"), QStringLiteral("办理卡新查询"), true,
        {{C::Card, QStringLiteral("卡号")}, {C::From, QStringLiteral("办卡日期>=")}, {C::To, QStringLiteral("<=")},
            {C::Operator, QStringLiteral("操作员")}, {C::Birthday, QStringLiteral("生日(格式如:12-11)")},
            {C::Branch, QStringLiteral("分店")}},
        {{text("khkh", "卡号"), text("khmc", "姓名"), money("cvalue", "存卡金额"), money("ye", "可消费金额"),
            text("csrq", "生日"), text("klx", "会员类型"), text("jsr", "操作员"), when("bkrq", "日期"),
            text("tell", "电话"), column(QStringLiteral("kzk"), QStringLiteral("卡折扣"), CellKind::Quantity),
            text("kbz", "储值卡否"), text("fd", "分店"), text("bzsm", "备注")}},
        {QStringLiteral("总发卡数")}, noData + u'!', QStringLiteral("会员表"), noData + u'!', QStringLiteral("打印")};
    // The three labels pair with the sums s0 and s1 and their total, in that order, as totals()
    // returns them.
    s << CardQueryDef {CardQueryKind::TopUps, QStringLiteral("Formczcx"), QStringLiteral("充值查询"), true,
        {{C::Card, QStringLiteral("卡号")}, {C::Name, QStringLiteral("客户名称")}, {C::From, QStringLiteral("日期从")},
            {C::To, QStringLiteral("到")}, {C::Branch, QStringLiteral("分店")}},
        {{text("czpzh", "凭证号"), text("khkh", "客户号"), text("khmc", "客户名称"), money("xsje", "现收"),
            money("czje", "可消费金额"), money("yye", "原余额"), money("xye", "现余额"), when("czrq", "充值日期"),
            text("jsr", "经手人"), text("fd", "分店")}},
        {QStringLiteral("发卡金额合计"), QStringLiteral("充值金额合计"), QStringLiteral("总金额合计")}, noData + u'1',
        {}, {}, QStringLiteral("查询预览")};
    // The hidden sfzh column still belongs to the grid, so paged reads fetch it.
    s << CardQueryDef {CardQueryKind::Balances, QStringLiteral("Formyecx"), QStringLiteral("余额查询"), false,
        {{C::Card, QStringLiteral("卡号")}, {C::Name, QStringLiteral("客户名称")}, {C::From, QStringLiteral("日期从")},
            {C::To, QStringLiteral("到")}},
        {{text("khkh", "卡号"), text("khmc", "客户名称"),
            column(QStringLiteral("sfzh"), QStringLiteral("身份证"), CellKind::Text, true), money("cvalue", "总充值"),
            money("ye", "余额"), when("bkrq", "办卡日期")}},
        {QStringLiteral("充值合计"), QStringLiteral("余额合计")}, noData + u'1', {}, {}, QStringLiteral("打印")};
    // Birthdays has an export file but no print caption; its export empty text is what the export
    // says when nothing matches.
    s << CardQueryDef {CardQueryKind::Birthdays, QStringLiteral("Formsrcx"), QStringLiteral("生日查询"), false,
        {{C::From, QStringLiteral("日期从")}, {C::To, QStringLiteral("到")}},
        {{text("khkh", "卡号"), text("khmc", "客户名称"), text("tell", "联系电话"), text("csrq", "生日")}},
        {QStringLiteral("总人数")}, notFound, QStringLiteral("会员生日"), QStringLiteral("请先点击查询!"), {}};
    s << CardQueryDef {CardQueryKind::Refunds, QStringLiteral("Formtkcx"), QStringLiteral("退卡查询"), false,
        {{C::Card, QStringLiteral("卡号")}},
        {{text("khkh", "客户卡号"), text("khmc", "名称"), money("tkje", "金额"), when("tkrq", "日期"),
            text("czy", "操作员")}},
        {QStringLiteral("总记录数"), QStringLiteral("总金额")}, noData, {}, {}, {}};
    // Lost and Replacements have no total labels, and totals() gives them an empty list.
    s << CardQueryDef {CardQueryKind::Lost, QStringLiteral("Formgscx"), QStringLiteral("挂失查询"), false,
        {{C::Card, QStringLiteral("卡号")}},
        {{text("khkh", "卡号"), text("sfzh", "姓名"),
            column(QStringLiteral("gsflag"), QStringLiteral("挂失标志"), CellKind::Text, true)}},
        {}, noData, {}, {}, {}};
    s << CardQueryDef {CardQueryKind::Replacements, QStringLiteral("Formbkcx"), QStringLiteral("补卡查询"), false,
        {{C::Card, QStringLiteral("原卡号")}, {C::Name, QStringLiteral("姓名")}},
        {{text("ybh", "原卡号"), text("xbh", "换后卡号"), text("khmc", "姓名"), money("ye", "换卡时余额"),
            when("hkrq", "换卡日期")}},
        {}, notFound, {}, {}, {}};
    return s;
}

// The where clause of a query, one named parameter per criterion.
struct Where {
    // Must point at the database before prefix is called; clauses sets it first.
    const Tdbhouse *db = nullptr; // the dialect of the prefix searches
    QString sql;
    Params params;

    void add(const QString &clause, const QString &name, const QVariant &value)
    {
        // The first clause opens with " where " and later ones join with " and ", so sql is either
        // empty or starts with a space and can follow the table name directly.
        sql += (sql.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + clause;
        // Names must be distinct within one query, because a repeated name would overwrite the
        // earlier value.
        params.insert(name, value);
    }
    // Letters in either case, on both backends, as every prefix search of the program.
    void prefix(const QString &column, const QString &name, const QString &typed)
    {
        // Unlike equals, this adds its condition even for an empty box; what it then matches is
        // decided by likePrefix.
        add(db->likeNoCase(column, name), name, Tdbhouse::likePrefix(typed));
    }
    void equals(const QString &column, const QString &name, const QString &typed)
    {
        if (!typed.isEmpty())
            add(QStringLiteral("%1 = :%2").arg(column, name), name, typed);
    }
    // A business-date range: the whole of each day, whatever time a row carries.
    bool dates(const QString &column, const QString &from, const QString &to)
    {
        // From gives column >= its day, and to gives column < the following day, so a row at any
        // time of the last day is included: for bounds D1 and D2, d0 is D1 and d1 is D2 plus one
        // day.
        for (const auto &[typed, op, name, days] : {std::tuple {from, QStringLiteral(">="), QStringLiteral("d0"), 0},
                 std::tuple {to, QStringLiteral("<"), QStringLiteral("d1"), 1}}) {
            if (typed.isEmpty())
                continue;
            const QDateTime at = parseDbDateTime(typed);
            // An unreadable bound returns false at once; the caller still finishes the switch and
            // then refuses with the bad-date text.
            if (!at.isValid())
                return false;
            // Only the date part is kept, so any time typed with a bound is ignored.
            add(QStringLiteral("%1 %2 :%3").arg(column, op, name), name, dbDateText(at.date().addDays(days)));
        }
        return true;
    }
};

// Issued, Balances and Birthdays all fall to the default and read fkb.
QString table(CardQueryKind kind)
{
    switch (kind) {
    case CardQueryKind::TopUps:
        return QStringLiteral("czpzb");
    case CardQueryKind::Refunds:
        return QStringLiteral("tkb");
    case CardQueryKind::Lost:
        return QStringLiteral("gsb");
    case CardQueryKind::Replacements:
        return QStringLiteral("gzkgs");
    default:
        return QStringLiteral("fkb");
    }
}

// The where clause and order of a query. A key orders the rows uniquely, so the
// list can be read a page at a time; queries over the small logs have none.
struct Clauses {
    Where where;
    QString order; // " order by ...", or empty
    QList<PageKeyPart> key;
};

// The clauses of a query, or the refusal when the criteria cannot be used.
Result<Clauses> clauses(const Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &c)
{
    Clauses out;
    out.where.db = &db;
    Where &w = out.where;
    bool datesOk = true;
    // The card-number part of the key: it is the whole key for Issued, and it is appended to the
    // other keys to break ties.
    const PageKeyPart card {QStringLiteral("khkh"), false, {}};
    switch (kind) {
    case CardQueryKind::Issued:
        // Tested before any clause is built, so a bad birthday is refused even when every other
        // box is fine.
        if (!isBirthdayText(c.birthday))
            return Outcome::refused(cardtext::badBirthday());
        w.prefix(QStringLiteral("khkh"), QStringLiteral("kh"), c.card);
        datesOk = w.dates(QStringLiteral("dbkrq"), c.from, c.to);
        w.equals(QStringLiteral("jsr"), QStringLiteral("jsr"), c.operatorName);
        w.equals(QStringLiteral("csrq"), QStringLiteral("csrq"), c.birthday);
        w.equals(QStringLiteral("fd"), QStringLiteral("fd"), c.branch);
        out.key = {card};
        break;
    case CardQueryKind::TopUps:
    case CardQueryKind::Balances:
        w.prefix(QStringLiteral("khkh"), QStringLiteral("kh"), c.card);
        // The card prefix is always added; the name prefix is added only when a name is typed.
        if (!c.name.isEmpty())
            w.prefix(QStringLiteral("khmc"), QStringLiteral("mc"), c.name);
        if (kind == CardQueryKind::TopUps) {
            datesOk = w.dates(QStringLiteral("dczrq"), c.from, c.to);
            w.equals(QStringLiteral("fd"), QStringLiteral("fd"), c.branch);
            out.key = {{QStringLiteral("czpzh"), false, {}}};
        } else {
            datesOk = w.dates(QStringLiteral("dbkrq"), c.from, c.to);
            // Equal sums and days follow the card number; a card without a figure counts as 0,
            // without a day as the earliest.
            static const QList<QList<PageKeyPart>> orders {{card},
                {{QStringLiteral("kcvalue"), true, QStringLiteral("coalesce(cvalue, 0)")}, card},
                {{QStringLiteral("kye"), true, QStringLiteral("coalesce(ye, 0)")}, card},
                {{QStringLiteral("kbkrq"), false, QStringLiteral("coalesce(bkrq, '1900-01-01')")}, card}};
            // order picks one of the four keys; an index outside 0..3 falls back to card-number
            // order through value's default.
            out.key = orders.value(c.order, orders.first());
        }
        break;
    case CardQueryKind::Birthdays:
        // Both bounds are needed; if either is missing, the query is refused silently, with no
        // message.
        if (c.from.isEmpty() || c.to.isEmpty())
            return Outcome::silent();
        // "MM-DD" texts compare in calendar order; a range past the year's end wraps.
        if (c.from <= c.to) {
            // Within one year the plain range is enough, ordered by birthday and then by card.
            w.add(QStringLiteral("csrq >= :b0 and csrq <= :b1"), QStringLiteral("b0"), c.from);
            out.key = {{QStringLiteral("csrq"), false, {}}, card};
        } else {
            // An empty birthday is stored as '' and sorts before every day; a text an earlier
            // version let through ("13-45", "ab-cd") sorts after every day.
            w.add(QStringLiteral("((csrq >= :b0 and csrq <= '12-31') or (csrq <= :b1 and csrq >= '01-01'))"),
                QStringLiteral("b0"), c.from);
            out.key = {{QStringLiteral("kwrap"), false, QStringLiteral("case when csrq >= :b2 then 0 else 1 end")},
                {QStringLiteral("csrq"), false, {}}, card};
            // b2 repeats the lower bound for the key's expression, which is used apart from the
            // where clause.
            w.params.insert(QStringLiteral("b2"), c.from);
        }
        // b1 is shared by both branches.
        w.params.insert(QStringLiteral("b1"), c.to);
        break;
    case CardQueryKind::Refunds:
        // An exact match, not a prefix; Refunds has no key, so its rows come back whole and in no
        // set order.
        w.equals(QStringLiteral("khkh"), QStringLiteral("kh"), c.card);
        break;
    case CardQueryKind::Lost:
        w.prefix(QStringLiteral("khkh"), QStringLiteral("kh"), c.card);
        // Only rows with the lost flag are selected, whatever else gsb holds.
        w.add(QStringLiteral("gsflag = :flag"), QStringLiteral("flag"), lossflag::lost());
        break;
    case CardQueryKind::Replacements:
        w.prefix(QStringLiteral("ybh"), QStringLiteral("kh"), c.card);
        if (!c.name.isEmpty())
            w.prefix(QStringLiteral("khmc"), QStringLiteral("mc"), c.name);
        // A plain order with no key, so replacements are read in one statement rather than paged.
        out.order = QStringLiteral(" order by hkrq");
        break;
    }
    // Checked after the switch, since dates reports failure only through datesOk.
    if (!datesOk)
        return Outcome::refused(cardquerytext::badDate());
    if (!out.key.isEmpty())
        out.order = u' ' + orderByKey(out.key);
    return {Outcome::done(), out};
}

// The totals' own statement over the query's conditions: the count, the sums, and the bounds of a
// single-part key, so the pages read the rows the totals count.
Row aggregates(Tdbhouse &db, CardQueryKind kind, const Clauses &c)
{
    // A copy, so the fkbz parameters stay out of where.params, which the bound probes reuse with
    // the where clause alone.
    Params params = c.where.params;
    QStringList sums;
    switch (kind) {
    case CardQueryKind::TopUps:
        // Cash received on issue and on top-up vouchers; any other marker is in neither.
        sums << QStringLiteral("case when fkbz = :fkbz0 then xsje end")
             << QStringLiteral("case when fkbz = :fkbz1 then xsje end");
        params.insert(QStringLiteral("fkbz0"), yesno::yes());
        params.insert(QStringLiteral("fkbz1"), yesno::no());
        break;
    case CardQueryKind::Balances:
        sums << QStringLiteral("cvalue") << QStringLiteral("ye");
        break;
    case CardQueryKind::Refunds:
        sums << QStringLiteral("tkje");
        break;
    default:
        break;
    }
    // The sums are named s0, s1 and so on, which are the names totals() reads.
    QStringList select {QStringLiteral("count(*) as n")};
    for (int i = 0; i < sums.size(); ++i)
        select << QStringLiteral("%1 as s%2").arg(db.moneySumSql(sums.at(i))).arg(i);
    // Each bound alone is one probe of the key's index: beside the count they turned an index-only
    // count into a read of the table. SQLite, without statistics, would walk a date range for a
    // probe instead: with dates it takes them in the count's one pass.
    const bool bounded = c.key.size() == 1;
    const QString key = bounded ? c.key.front().column : QString();
    // On PostgreSQL the bounds come from separate probes; elsewhere they do only when no date
    // bound is in the where clause. Otherwise min and max are computed in the count statement.
    const bool probed = bounded
        && (db.isPostgres()
            || !(c.where.params.contains(QStringLiteral("d0")) || c.where.params.contains(QStringLiteral("d1"))));
    if (bounded && !probed)
        select << QStringLiteral("min(%1) as klo, max(%1) as khi").arg(key);
    // A statement that returns no row gives an empty Row.
    Row out = db.selectOne(QStringLiteral("select ") + select.join(u", ") + QStringLiteral(" from ") + table(kind)
                        + c.where.sql,
                    params)
                  .value_or(Row());
    // With no rows there is nothing to bound, so klo and khi are left out.
    if (probed && dbInt(out.value(QStringLiteral("n"))) > 0) {
        for (const auto &[name, bound] : {std::pair {"klo", "min"}, std::pair {"khi", "max"}}) {
            QSqlField f(QString::fromLatin1(name));
            f.setValue(db.scalar(
                QStringLiteral("select %1(%2) from %3%4").arg(QLatin1String(bound), key, table(kind), c.where.sql),
                c.where.params));
            out.append(f);
        }
    }
    return out;
}

// With sums of 100 and 50, TopUps shows 100, 50 and 150 in money format. Issued and Birthdays show
// the count, Refunds shows the count and one sum, and Lost and Replacements show nothing.
QStringList totals(CardQueryKind kind, const Row &sums)
{
    const QString count = QString::number(dbInt(sums.value(QStringLiteral("n"))));
    const auto sum = [&](int i) { return Tdbhouse::moneySum(sums.value(QStringLiteral("s%1").arg(i))); };
    switch (kind) {
    case CardQueryKind::Issued:
    case CardQueryKind::Birthdays:
        return {count};
    case CardQueryKind::TopUps:
        return {sum(0).toPlainString(), sum(1).toPlainString(), (sum(0) + sum(1)).toPlainString()};
    case CardQueryKind::Balances:
        return {sum(0).toPlainString(), sum(1).toPlainString()};
    case CardQueryKind::Refunds:
        return {count, sum(0).toPlainString()};
    default:
        return {};
    }
}

// select * reads every column, so these rows serve both the complete list and the export.
Rows everyRow(Tdbhouse &db, CardQueryKind kind, const Clauses &c)
{
    return db.select(QStringLiteral("select * from ") + table(kind) + c.where.sql + c.order, c.where.params);
}

// What a query that finds nothing says; the refunds of one card say it in their own words.
QString emptyText(CardQueryKind kind, const CardQueryCriteria &c)
{
    if (kind == CardQueryKind::Refunds && !c.card.isEmpty())
        return QStringLiteral("没有您需查询的数据");
    return cardQueryDef(kind).emptyText;
}

QString cellText(CellKind kind, const QVariant &value)
{
    // A null cell is blank whatever its kind.
    if (value.isNull())
        return {};
    switch (kind) {
    case CellKind::Money:
        return Money::fromVariant(value).toPlainString();
    case CellKind::DateTime:
        return dbDateTime(value).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return dbText(value);
    }
}

} // namespace

// Built once, on the first call, and shared after that.
const QList<CardQueryDef> &cardQueryDefs()
{
    static const QList<CardQueryDef> queries = buildQueries();
    return queries;
}

const CardQueryDef &cardQueryDef(CardQueryKind kind)
{
    for (const CardQueryDef &s : cardQueryDefs()) {
        if (s.kind == kind)
            return s;
    }
    // A kind absent from the table gets the first definition rather than a failure.
    return cardQueryDefs().first();
}

Result<CardQueryResult> runCardQuery(Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria)
{
    const auto c = clauses(db, kind, criteria);
    if (!c.ok())
        return Outcome(c);
    CardQueryResult result;
    // Rows are read before the totals, and the totals statement runs only when there are rows.
    result.rows = everyRow(db, kind, c.value);
    if (result.rows.isEmpty())
        return Outcome::refused(emptyText(kind, criteria));
    result.totals = totals(kind, aggregates(db, kind, c.value));
    return {Outcome::done(), result};
}

Result<CardQueryOpening> openCardQuery(
    Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria, int firstPage)
{
    const auto c = clauses(db, kind, criteria);
    if (!c.ok())
        return Outcome(c);
    // Here the count decides emptiness, before a single row is read.
    const Row sums = aggregates(db, kind, c.value);
    if (dbInt(sums.value(QStringLiteral("n"))) == 0)
        return Outcome::refused(emptyText(kind, criteria));
    CardQueryOpening opening;
    opening.totals = totals(kind, sums);
    // The keyless kinds (Refunds, Lost and Replacements) are read whole, with every column, and
    // marked complete.
    if (c.value.key.isEmpty()) {
        opening.first = everyRow(db, kind, c.value);
        opening.complete = true;
        return {Outcome::done(), opening};
    }
    // Paged reads fetch only the grid's columns, hidden ones included.
    QStringList columns;
    for (const GridColumn &g : cardQueryDef(kind).grid.columns)
        columns << g.name;
    auto pages = std::make_shared<KeysetPages>(
        db, columns, table(kind), c.value.where.sql, c.value.where.params, c.value.key, c.value.order.trimmed());
    // The count is above zero here, so aggregates has set klo and khi by one route or the other.
    if (c.value.key.size() == 1)
        pages->bound(sums.value(QStringLiteral("klo")), sums.value(QStringLiteral("khi")));
    opening.first = pages->next(firstPage);
    // more stays null when the first page already held every row.
    if (!pages->atEnd())
        opening.more = std::move(pages);
    return {Outcome::done(), opening};
}

Result<TRowDatas> cardQueryExport(Tdbhouse &db, CardQueryKind kind, const CardQueryCriteria &criteria)
{
    const CardQueryDef &query = cardQueryDef(kind);
    QList<GridColumn> columns;
    bool blankLast = false;
    // Only Issued and Birthdays export, each with its own export columns; any other kind is
    // refused silently before any query runs.
    if (kind == CardQueryKind::Issued) {
        columns = {column(QStringLiteral("khkh"), QStringLiteral("客户卡号")),
            column(QStringLiteral("khmc"), QStringLiteral("客户姓名")),
            column(QStringLiteral("cvalue"), QStringLiteral("总充值金额"), CellKind::Money),
            column(QStringLiteral("ye"), QStringLiteral("卡中余额"), CellKind::Money),
            column(QStringLiteral("csrq"), QStringLiteral("生日")),
            column(QStringLiteral("bkrq"), QStringLiteral("办卡日期"), CellKind::DateTime),
            column(QStringLiteral("tell"), QStringLiteral("电话")),
            column(QStringLiteral("klx"), QStringLiteral("会员类型"))};
    } else if (kind == CardQueryKind::Birthdays) {
        columns = {column(QStringLiteral("khkh"), QStringLiteral("卡号")),
            column(QStringLiteral("khmc"), QStringLiteral("客户名称")),
            column(QStringLiteral("tell"), QStringLiteral("电话")),
            column(QStringLiteral("csrq"), QStringLiteral("生日"))};
        // Birthdays adds an empty last column to the titles and to each row.
        blankLast = true;
    } else {
        return Outcome::silent();
    }
    const auto c = clauses(db, kind, criteria);
    if (!c.ok())
        return Outcome(c);
    // The export reads every matching row at once, not a page at a time.
    const Rows rows = everyRow(db, kind, c.value);
    if (rows.isEmpty())
        return Outcome::refused(query.exportEmptyText);
    TRowDatas out;
    TColDatas titles;
    for (const GridColumn &c : columns)
        titles << c.caption;
    if (blankLast)
        titles << QString();
    // The titles form the first row, followed by one row per record in the query's order.
    out << titles;
    for (const Row &r : rows) {
        TColDatas cells;
        for (const GridColumn &c : columns)
            cells << cellText(c.kind, r.value(c.name));
        if (blankLast)
            cells << QString();
        out << cells;
    }
    return {Outcome::done(), out};
}

} // namespace quorvel
