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
    const Result<DateRange> range = typedRange(input.from, input.to);
    if (!range.ok())
        return Outcome(range);

    // Dates are stored at midnight: the day after the end, exclusive, keeps the whole last day.
    Params params {{u"rq0"_s, range.value.from}, {u"rq1"_s, range.value.to.addDays(1)}};
    QString where = u" where %1>= :rq0 and %1< :rq1"_s.arg(query.dateColumn);
    for (const QueryCriterion &c : query.criteria) {
        const QString chosen = input.criteria.value(c.name).toString().trimmed();
        if (c.typed && chosen.isEmpty())
            continue;
        if (chosen.isEmpty())
            return Outcome::refused(c.noneChosen, c.name);
        if (chosen == c.allEntry)
            continue;
        where += u" and %1= :%2"_s.arg(c.column, c.name);
        params.insert(c.name, chosen);
    }

    QueryResult result;
    result.ran = true;
    if (!query.totals.isEmpty()) {
        QStringList sums;
        for (int i = 0; i < query.totals.size(); ++i)
            sums << u"%1 as t%2"_s.arg(db.moneySumSql(query.totals.at(i).column)).arg(i);
        const auto row = db.selectOne(u"select %1 from %2%3"_s.arg(sums.join(u','), query.table, where), params);
        for (int i = 0; i < query.totals.size(); ++i)
            result.totals << totalText(row ? row->value(i) : QVariant(), query.totals.at(i).whole);
    }
    result.rows = db.select(u"select %1 from %2%3 %4"_s.arg(query.select, query.table, where, query.tail), params);
    if (result.rows.isEmpty()) {
        if (!query.totalsWhenEmpty)
            result.totals.clear();
        return {Outcome::refused(query.emptyText), result};
    }
    return {Outcome::done(), result};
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
