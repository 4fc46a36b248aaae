#include "core/querydef.h"

#include <algorithm>
#include <optional>

#include "core/dbvalue.h"
#include "core/keysetpages.h"
#include "core/vocabulary.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

std::optional<QDate> typedDate(const QString &text)
{
    const QDate d = QDate::fromString(text.trimmed(), u"yyyy-MM-dd"_s);
    if (d.isValid())
        return d;
    return std::nullopt;
}

QString totalText(const QVariant &raw, bool whole)
{
    const Money sum = Tdbhouse::moneySum(raw); // NULL (no rows) reads as 0
    return whole ? QString::number(sum.raw() / Money::Scale) : sum.toPlainString();
}

// What the typed dates and criteria add to the statement.
struct Conditions {
    QString where; // empty, or " where ..."
    QString pageWhere; // where, as the pages read it
    QString widerWhere; // without the criteria that only narrow; null when there are none
    QString order; // the chosen ordering, after the tail
    Params params;
};

// Whether the named List criterion has an entry other than its first chosen.
bool narrowed(const QueryDef &query, const QueryInput &input, const QString &name)
{
    for (const QueryCriterion &c : query.criteria) {
        if (c.name == name) {
            const QString chosen = input.criteria.value(name).toString();
            return !chosen.isEmpty() && chosen != c.allEntry;
        }
    }
    return false;
}

Result<Conditions> conditionsOf(Tdbhouse &db, const QueryDef &query, const QueryInput &input)
{
    const bool noFrom = !query.hasDates || input.from.trimmed().isEmpty();
    const bool noTo = !query.hasDates || input.to.trimmed().isEmpty();
    const QString emptyDate = query.emptyDateText.isEmpty() ? querytext::emptyDate() : query.emptyDateText;
    const bool optional = query.datesOptional || !query.hasDates;
    if (noFrom && !optional)
        return Outcome::refused(emptyDate, u"Edit1"_s);
    if (noTo && !optional)
        return Outcome::refused(emptyDate, u"Edit2"_s);
    const auto from = noFrom ? std::nullopt : typedDate(input.from);
    if (!from && !noFrom)
        return Outcome::refused(querytext::badDate(), u"Edit1"_s);
    const auto to = noTo ? std::nullopt : typedDate(input.to);
    if (!to && !noTo)
        return Outcome::refused(querytext::badDate(), u"Edit2"_s);

    // Dates are stored at midnight: the day after the end, exclusive, keeps the whole last day.
    Conditions out;
    QStringList clauses;
    if (from) {
        clauses << u"%1>= :rq0"_s.arg(query.dateColumn);
        out.params.insert(u"rq0"_s, *from);
    }
    if (to) {
        clauses << u"%1< :rq1"_s.arg(query.dateColumn);
        out.params.insert(u"rq1"_s, to->addDays(1));
    }
    // SQLite, without statistics, prefers the date's index and sorts the range for every page;
    // over more than a month the order's own index is cheaper, the dates only filtering ("+").
    const bool filterDates
        = query.orderIndexed && !db.isPostgres() && !clauses.isEmpty() && (!from || !to || from->daysTo(*to) > 31);
    QStringList pageDates = clauses;
    if (filterDates) {
        for (QString &c : pageDates)
            c.prepend(u'+');
    }
    if (!query.condition.isEmpty())
        clauses << query.condition;
    QList<qsizetype> narrowing; // the clauses of criteria that only narrow
    for (const QueryCriterion &c : query.criteria) {
        if (c.narrowsOnly)
            narrowing << clauses.size();
        QString chosen = input.criteria.value(c.name).toString();
        if (c.kind == QueryCriterion::Kind::Text)
            chosen = chosen.trimmed();
        if (c.kind == QueryCriterion::Kind::Order) {
            // Only an ordering of the definition reaches the statement.
            out.order = c.choices.isEmpty() ? QString() : c.choices.first().value;
            for (const QueryChoice &choice : c.choices) {
                if (choice.value == chosen)
                    out.order = choice.value;
            }
            continue;
        }
        if (chosen.isEmpty()) {
            if (c.kind == QueryCriterion::Kind::List)
                return Outcome::refused(c.noneChosen, c.name);
            continue;
        }
        if (!c.allEntry.isEmpty() && chosen == c.allEntry)
            continue;
        // Typed text that is none of the entries chooses nothing.
        if (c.typed && c.kind == QueryCriterion::Kind::List) {
            const QList<QueryChoice> entries = pickChoices(db, c);
            if (std::none_of(entries.begin(), entries.end(), [&](const QueryChoice &e) { return e.text == chosen; }))
                return Outcome::refused(c.noneChosen, c.name);
        }
        if (!c.wholeWith.isEmpty() && narrowed(query, input, c.wholeWith)) {
            clauses << u"%1= :%2"_s.arg(c.column, c.name);
            out.params.insert(c.name, chosen);
            continue;
        }
        switch (c.match) {
        case QueryCriterion::Match::Equal:
            clauses << u"%1= :%2"_s.arg(c.column, c.name);
            out.params.insert(c.name, chosen);
            break;
        case QueryCriterion::Match::Prefix:
            // Typed % and _ are text; initials match in either case on both backends.
            clauses << db.likeNoCase(c.column, c.name);
            out.params.insert(c.name, Tdbhouse::likePrefix(chosen));
            break;
        case QueryCriterion::Match::Contains:
            clauses << u"%1 like :%2"_s.arg(c.column, c.name);
            out.params.insert(c.name, u'%' + chosen + u'%');
            break;
        case QueryCriterion::Match::ContainsWritten:
            if (std::none_of(
                    c.choices.begin(), c.choices.end(), [&](const QueryChoice &e) { return e.value == chosen; }))
                return Outcome::refused(c.noneChosen, c.name);
            clauses << linemarker::markedSql(c.column, chosen);
            break;
        }
    }
    if (!clauses.isEmpty()) {
        out.where = u" where "_s + clauses.join(u" and "_s);
        out.pageWhere = u" where "_s + (pageDates + clauses.mid(pageDates.size())).join(u" and "_s);
    }
    QStringList wider;
    for (qsizetype i = 0; i < clauses.size(); ++i) {
        if (!narrowing.contains(i))
            wider << clauses.at(i);
    }
    if (wider.size() < clauses.size())
        out.widerWhere = wider.isEmpty() ? u""_s : u" where "_s + wider.join(u" and "_s);
    return {Outcome::done(), out};
}

// The tail with the ordering the operator chose.
QString tailOf(const QueryDef &query, const Conditions &c)
{
    return c.order.isEmpty() ? query.tail : query.tail + u' ' + c.order;
}

// Sums over the conditions in one statement, never over the rows read: a window may not have read
// them all. The further aggregates follow the sums, by name. Nothing when nothing is asked.
std::optional<Row> sumsOf(Tdbhouse &db, const QueryDef &query, const Conditions &c, const QStringList &more = {})
{
    QStringList sums;
    for (int i = 0; i < query.totals.size(); ++i)
        sums << u"%1 as t%2"_s.arg(db.moneySumSql(query.totals.at(i).column)).arg(i);
    sums << more;
    if (sums.isEmpty())
        return std::nullopt;
    return db.selectOne(u"select %1 from %2%3"_s.arg(sums.join(u','), query.table, c.where), c.params);
}

QStringList totalTexts(const QueryDef &query, const std::optional<Row> &sums)
{
    QStringList out;
    for (int i = 0; i < query.totals.size(); ++i)
        out << totalText(sums ? sums->value(i) : QVariant(), query.totals.at(i).whole);
    return out;
}

// Nothing found: the member's text, and the totals only where it shows them after the text.
Outcome emptyResult(Tdbhouse &db, const QueryDef &query, const Conditions &c, QStringList &totals)
{
    if (!c.widerWhere.isNull()
        && db.selectOne(u"select 1 from %1%2 limit 1"_s.arg(query.table, c.widerWhere), c.params))
        return Outcome::silent(); // the totals of nothing: 0
    if (!query.totalsWhenEmpty)
        totals.clear();
    return query.emptyText.isEmpty() ? Outcome::silent() : Outcome::refused(query.emptyText);
}

// The rows of a paged query in its key's order, within the bounds its totals were read with.
std::shared_ptr<KeysetPages> pagesOf(Tdbhouse &db, const QueryDef &query, const Conditions &c,
    const QStringList &columns, const QString &select, const PageBounds &bounds)
{
    auto pages = std::make_shared<KeysetPages>(
        db, columns, query.table, c.pageWhere, c.params, ascendingKey(query.pageKey), tailOf(query, c), select);
    if (bounds.keyBounded)
        pages->bound(bounds.lowest, bounds.highest);
    if (bounds.capped)
        pages->cap(query.insertionOrder, bounds.cap);
    return pages;
}

} // namespace

void QueryDef::pageBy(const QStringList &key)
{
    pageKey = key;
    tail = orderByKey(ascendingKey(key));
}

Result<DateRange> typedRange(const QString &from, const QString &to)
{
    if (from.trimmed().isEmpty())
        return Outcome::refused(querytext::emptyDate(), u"Edit1"_s);
    if (to.trimmed().isEmpty())
        return Outcome::refused(querytext::emptyDate(), u"Edit2"_s);
    const auto d0 = typedDate(from);
    if (!d0)
        return Outcome::refused(querytext::badDate(), u"Edit1"_s);
    const auto d1 = typedDate(to);
    if (!d1)
        return Outcome::refused(querytext::badDate(), u"Edit2"_s);
    return {Outcome::done(), {*d0, *d1}};
}

Result<QueryResult> runQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input)
{
    const Result<Conditions> conditions = conditionsOf(db, query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);
    const QString &where = conditions.value.where;
    const Params &params = conditions.value.params;

    QueryResult result;
    result.ran = true;
    result.totals = totalTexts(query, sumsOf(db, query, conditions.value));
    result.rows = db.select(
        u"select %1 from %2%3 %4"_s.arg(query.select, query.table, where, tailOf(query, conditions.value)), params);
    if (result.rows.isEmpty())
        return {emptyResult(db, query, conditions.value, result.totals), result};
    return {Outcome::done(), result};
}

Result<QueryOpening> openQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input, int firstPage)
{
    if (query.pageKey.isEmpty()) {
        Result<QueryResult> all = runQuery(db, query, input);
        return {Outcome(all), {std::move(all.value.rows), nullptr, std::move(all.value.totals), all.value.ran}};
    }
    const Result<Conditions> conditions = conditionsOf(db, query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);

    // The rows stay those the totals count: the list stops at the last row inserted when the totals
    // were read (a bill settled meanwhile stays out). A single key is bounded by the smallest and
    // largest of the range as well, so SQLite pages by the key alone instead of sorting the range.
    const QString key = query.pageKey.size() == 1 ? query.pageKey.front() : QString();
    const bool capped = !query.insertionOrder.isEmpty() && key != query.insertionOrder;
    QStringList bounds;
    if (capped)
        bounds << u"max(%1) as ihi"_s.arg(query.insertionOrder);
    if (!key.isEmpty())
        bounds << u"min(%1) as klo"_s.arg(key) << u"max(%1) as khi"_s.arg(key);
    const std::optional<Row> sums = sumsOf(db, query, conditions.value, bounds);

    QueryOpening opening;
    opening.ran = true;
    opening.totals = totalTexts(query, sums);
    const Row read = sums.value_or(Row()); // nothing read when the query neither sums nor bounds
    opening.bounds = {!key.isEmpty(), read.value(u"klo"_s), read.value(u"khi"_s), capped, read.value(u"ihi"_s)};
    QStringList columns;
    for (const GridColumn &g : query.grid.columns)
        columns << g.name;
    auto pages = pagesOf(db, query, conditions.value, columns, query.pageSelect, opening.bounds);
    opening.first = pages->next(firstPage);
    if (!pages->atEnd())
        opening.more = std::move(pages);
    if (opening.first.isEmpty())
        return {emptyResult(db, query, conditions.value, opening.totals), opening};
    return {Outcome::done(), opening};
}

Result<Rows> queryRows(Tdbhouse &db, const QueryDef &query, const QueryInput &input, const PageBounds &bounds)
{
    const Result<Conditions> conditions = conditionsOf(db, query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);
    if (!query.pageKey.isEmpty())
        return {Outcome::done(), pagesOf(db, query, conditions.value, {}, query.select, bounds)->rest()};
    const QString &where = conditions.value.where;
    return {Outcome::done(),
        db.select(u"select %1 from %2%3 %4"_s.arg(query.select, query.table, where, tailOf(query, conditions.value)),
            conditions.value.params)};
}

QStringList pickEntries(Tdbhouse &db, const QueryCriterion &criterion)
{
    QStringList out;
    for (const QueryChoice &c : pickChoices(db, criterion))
        out << c.text;
    return out;
}

QList<QueryChoice> pickChoices(Tdbhouse &db, const QueryCriterion &criterion)
{
    QList<QueryChoice> out = criterion.choices;
    if (criterion.pickSql.isEmpty())
        return out;
    for (const Row &r : db.select(criterion.pickSql)) {
        const QString text = dbText(r.value(0));
        out << QueryChoice {text, r.count() > 1 ? dbText(r.value(1)) : text, {}};
    }
    return out;
}

Rows billLines(Tdbhouse &db, const QString &reallsh)
{
    return db.select(u"select xmmcbz, dw, zkd, sl, yfhdj, zkhje, fwy, tcje, khkh, xhsj, djsj, scsj, jzsj, jzr "
                     "from ftxhmxb where reallsh= :t0 order by iid"_s,
        {{u"t0"_s, reallsh}});
}

} // namespace quorvel
