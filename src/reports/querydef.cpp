#include "reports/querydef.h"

#include <optional>

#include "core/dbvalue.h"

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

} // namespace

namespace {

// What the typed dates and criteria add to the statement; every statement of one run shares it.
struct Conditions {
    QString where; // " where ..."
    Params params;
};

Result<Conditions> conditionsOf(const QueryDef &query, const QueryInput &input)
{
    if (input.from.trimmed().isEmpty())
        return Outcome::refused(querytext::emptyDate(), u"Edit1"_s);
    if (input.to.trimmed().isEmpty())
        return Outcome::refused(querytext::emptyDate(), u"Edit2"_s);
    const auto from = typedDate(input.from);
    if (!from)
        return Outcome::refused(querytext::badDate(), u"Edit1"_s);
    const auto to = typedDate(input.to);
    if (!to)
        return Outcome::refused(querytext::badDate(), u"Edit2"_s);

    // Dates are stored at midnight: the day after the end, exclusive, keeps the whole last day.
    Conditions c;
    c.params = {{u"rq0"_s, *from}, {u"rq1"_s, to->addDays(1)}};
    c.where = u" where %1>= :rq0 and %1< :rq1"_s.arg(query.dateColumn);
    for (const QueryCriterion &criterion : query.criteria) {
        const QString chosen = input.criteria.value(criterion.name).toString();
        if (chosen.isEmpty())
            return Outcome::refused(criterion.noneChosen, criterion.name);
        if (chosen == criterion.allEntry)
            continue;
        c.where += u" and %1= :%2"_s.arg(criterion.column, criterion.name);
        c.params.insert(criterion.name, chosen);
    }
    return {Outcome::done(), c};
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
Outcome emptyResult(const QueryDef &query, QStringList &totals)
{
    if (!query.totalsWhenEmpty)
        totals.clear();
    return query.emptyText.isEmpty() ? Outcome::silent() : Outcome::refused(query.emptyText);
}

// Pages after the last row read, by the unique order key: nothing stays open between pages, so
// the connection's writes and transactions never wait on a window, and both backends page alike.
class KeysetPages final : public RowPages {
public:
    KeysetPages(Tdbhouse &db, const QueryDef &query, Conditions c)
        : m_db(db)
        , m_key(query.pageKey)
        , m_params(std::move(c.params))
    {
        QStringList columns;
        for (const GridColumn &g : query.grid.columns)
            columns << g.name.toLower();
        for (const QString &k : m_key) {
            if (!columns.contains(k.toLower()))
                columns << k.toLower();
        }
        m_head = u"select %1 from %2%3"_s.arg(columns.join(u", "_s), query.table, c.where);
        m_tail = query.tail;
        QStringList marks;
        for (int i = 0; i < m_key.size(); ++i)
            marks << u":pk%1"_s.arg(i);
        m_after = m_key.size() == 1 ? u" and %1> %2"_s.arg(m_key.front(), marks.front())
                                    : u" and (%1) > (%2)"_s.arg(m_key.join(u", "_s), marks.join(u", "_s));
    }

    void bound(const QVariant &lowest, const QVariant &highest)
    {
        m_head += u" and %1>= :klo and %1<= :khi"_s.arg(m_key.front());
        m_params.insert(u"klo"_s, lowest);
        m_params.insert(u"khi"_s, highest);
    }

    Rows next(int count) override { return read(count); }
    Rows rest() override { return read(0); }

    bool atEnd() const override { return m_end; }

private:
    Rows read(int count) // 0: no limit
    {
        if (m_end)
            return {};
        Params params = m_params;
        QString sql = m_head;
        if (!m_last.isEmpty()) {
            sql += m_after;
            for (int i = 0; i < m_key.size(); ++i)
                params.insert(u"pk%1"_s.arg(i), m_last.at(i));
        }
        sql += u' ' + m_tail;
        if (count > 0)
            sql += u" limit %1"_s.arg(count);
        Rows rows = m_db.select(sql, params);
        m_end = count <= 0 || rows.size() < count;
        if (!rows.isEmpty()) {
            m_last.clear();
            for (const QString &k : m_key)
                m_last << rows.last().value(k);
        }
        return rows;
    }

    Tdbhouse &m_db;
    QStringList m_key;
    Params m_params;
    QString m_head; // select ... where ...
    QString m_tail; // order by ...
    QString m_after; // the rows after the last key read
    QVariantList m_last;
    bool m_end = false;
};

} // namespace

Result<QueryResult> runQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input)
{
    const Result<Conditions> conditions = conditionsOf(query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);
    const QString &where = conditions.value.where;
    const Params &params = conditions.value.params;

    QueryResult result;
    result.ran = true;
    result.totals = totalTexts(query, sumsOf(db, query, conditions.value));
    result.rows = db.select(u"select %1 from %2%3 %4"_s.arg(query.select, query.table, where, query.tail), params);
    if (result.rows.isEmpty())
        return {emptyResult(query, result.totals), result};
    return {Outcome::done(), result};
}

Result<QueryOpening> openQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input, int firstPage)
{
    if (query.pageKey.isEmpty()) {
        Result<QueryResult> all = runQuery(db, query, input);
        return {Outcome(all), {std::move(all.value.rows), nullptr, std::move(all.value.totals), all.value.ran}};
    }
    const Result<Conditions> conditions = conditionsOf(query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);

    // A single key is bounded by the smallest and largest of the range, read with the totals: the
    // rows stay those the totals count, and SQLite pages by the key alone instead of sorting the range.
    const QString key = query.pageKey.size() == 1 ? query.pageKey.front() : QString();
    const QStringList bounds
        = key.isEmpty() ? QStringList() : QStringList {u"min(%1) as klo"_s.arg(key), u"max(%1) as khi"_s.arg(key)};
    const std::optional<Row> sums = sumsOf(db, query, conditions.value, bounds);

    QueryOpening opening;
    opening.ran = true;
    opening.totals = totalTexts(query, sums);
    auto pages = std::make_shared<KeysetPages>(db, query, conditions.value);
    if (!key.isEmpty())
        pages->bound(sums->value(u"klo"_s), sums->value(u"khi"_s));
    opening.first = pages->next(firstPage);
    if (!pages->atEnd())
        opening.more = std::move(pages);
    if (opening.first.isEmpty())
        return {emptyResult(query, opening.totals), opening};
    return {Outcome::done(), opening};
}

Result<Rows> queryRows(Tdbhouse &db, const QueryDef &query, const QueryInput &input)
{
    const Result<Conditions> conditions = conditionsOf(query, input);
    if (!conditions.ok())
        return static_cast<const Outcome &>(conditions);
    const QString &where = conditions.value.where;
    return {Outcome::done(),
        db.select(
            u"select %1 from %2%3 %4"_s.arg(query.select, query.table, where, query.tail), conditions.value.params)};
}

QStringList pickEntries(Tdbhouse &db, const QueryCriterion &criterion)
{
    QStringList out;
    for (const Row &r : db.select(criterion.pickSql))
        out << dbText(r.value(0));
    return out;
}

Rows billLines(Tdbhouse &db, const QString &reallsh)
{
    return db.select(u"select xmmcbz, dw, zkd, sl, yfhdj, zkhje, fwy, tcje, khkh, xhsj, djsj, scsj, jzsj, jzr "
                     "from ftxhmxb where reallsh= :t0 order by iid"_s,
        {{u"t0"_s, reallsh}});
}

} // namespace quorvel
