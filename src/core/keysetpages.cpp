#include "core/keysetpages.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

QString valueOf(const PageKeyPart &p)
{
    return p.expression.isEmpty() ? p.column : p.expression;
}

} // namespace

QList<PageKeyPart> ascendingKey(const QStringList &columns)
{
    QList<PageKeyPart> key;
    for (const QString &c : columns)
        key << PageKeyPart {c, false, {}};
    return key;
}

QString orderByKey(const QList<PageKeyPart> &key)
{
    QStringList parts;
    for (const PageKeyPart &p : key)
        parts << (p.descending ? valueOf(p) + u" desc"_s : valueOf(p));
    return u"order by "_s + parts.join(u", "_s);
}

KeysetPages::KeysetPages(Tdbhouse &db, QStringList columns, const QString &table, const QString &where, Params params,
    QList<PageKeyPart> key, QString tail, const QString &select)
    : m_db(db)
    , m_key(std::move(key))
    , m_params(std::move(params))
    , m_tail(std::move(tail))
{
    for (QString &c : columns)
        c = c.toLower();
    QStringList marks;
    QStringList values;
    bool ascending = true;
    for (int i = 0; i < m_key.size(); ++i) {
        const PageKeyPart &k = m_key.at(i);
        if (!k.expression.isEmpty())
            columns << u"%1 as %2"_s.arg(k.expression, k.column);
        else if (!columns.contains(k.column.toLower()))
            columns << k.column.toLower();
        marks << u":pk%1"_s.arg(i);
        values << valueOf(k);
        ascending = ascending && !k.descending;
    }
    // The page conditions follow with "and": a query without conditions gets a neutral one.
    m_head = u"select %1 from %2%3"_s.arg(
        select.isEmpty() ? columns.join(u", "_s) : select, table, where.isEmpty() ? u" where 1=1"_s : where);
    if (m_key.size() == 1) {
        m_after = u" and %1%2 %3"_s.arg(values.front(), ascending ? u">"_s : u"<"_s, marks.front());
    } else if (ascending) {
        m_after = u" and (%1) > (%2)"_s.arg(values.join(u", "_s), marks.join(u", "_s));
    } else {
        // Mixed directions admit no row comparison: each part decides once the ones before it tie.
        QStringList alternatives;
        for (int i = 0; i < m_key.size(); ++i) {
            QStringList terms;
            for (int j = 0; j < i; ++j)
                terms << u"%1 = %2"_s.arg(values.at(j), marks.at(j));
            terms << u"%1 %2 %3"_s.arg(values.at(i), m_key.at(i).descending ? u"<"_s : u">"_s, marks.at(i));
            alternatives << u"(%1)"_s.arg(terms.join(u" and "_s));
        }
        m_after = u" and (%1)"_s.arg(alternatives.join(u" or "_s));
    }
}

void KeysetPages::bound(const QVariant &lowest, const QVariant &highest)
{
    m_head += u" and %1>= :klo and %1<= :khi"_s.arg(valueOf(m_key.front()));
    m_params.insert(u"klo"_s, lowest);
    m_params.insert(u"khi"_s, highest);
}

void KeysetPages::cap(const QString &column, const QVariant &highest)
{
    // A filter, never the way in: "+" keeps either planner from reading by this column instead of
    // the range's own index.
    m_head += u" and +%1<= :cap"_s.arg(column);
    m_params.insert(u"cap"_s, highest);
}

Rows KeysetPages::read(int count)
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
        for (const PageKeyPart &k : m_key)
            m_last << rows.last().value(k.column);
    }
    return rows;
}

} // namespace quorvel
