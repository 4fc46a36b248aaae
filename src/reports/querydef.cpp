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

} // namespace

Result<QueryResult> runQuery(Tdbhouse &db, const QueryDef &query, const QueryInput &input)
{
    Params params;
    QStringList clauses;
    if (query.dates != QueryDates::None) {
        const struct {
            QString typed, box, param, op;
            int days;
        } ends[] = {{input.from, u"Edit1"_s, u"rq0"_s, u">="_s, 0}, {input.to, u"Edit2"_s, u"rq1"_s, u"<"_s, 1}};
        if (query.dates == QueryDates::Required) {
            for (const auto &end : ends) {
                if (end.typed.trimmed().isEmpty())
                    return Outcome::refused(querytext::emptyDate(), end.box);
            }
        }
        // Dates are stored at midnight: the day after the end, exclusive, keeps the whole last day.
        for (const auto &end : ends) {
            if (end.typed.trimmed().isEmpty())
                continue; // an optional end left open
            const auto day = typedDate(end.typed);
            if (!day)
                return Outcome::refused(querytext::badDate(), end.box);
            clauses << u"%1%2 :%3"_s.arg(query.dateColumn, end.op, end.param);
            params.insert(end.param, day->addDays(end.days));
        }
    }
    for (const QueryCriterion &c : query.criteria) {
        const QString chosen = input.criteria.value(c.name).toString();
        if (c.kind == QueryCriterion::Kind::Prefix) {
            if (chosen.isEmpty())
                continue;
            if (!c.wholeWith.isEmpty() && narrowed(query, input, c.wholeWith)) {
                clauses << u"%1= :%2"_s.arg(c.column, c.name);
                params.insert(c.name, chosen);
            } else {
                clauses << db.likeNoCase(c.column, c.name);
                params.insert(c.name, Tdbhouse::likePrefix(chosen));
            }
            continue;
        }
        if (chosen.isEmpty())
            return Outcome::refused(c.noneChosen, c.name);
        if (c.kind == QueryCriterion::Kind::List && chosen == c.allEntry)
            continue;
        clauses << u"%1= :%2"_s.arg(c.column, c.name);
        params.insert(c.name, chosen);
    }
    const QString where = clauses.isEmpty() ? QString() : u" where "_s + clauses.join(u" and "_s);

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
