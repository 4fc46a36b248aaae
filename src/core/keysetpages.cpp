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
    m_select = u"select %1 from %2"_s.arg(select.isEmpty() ? columns.join(u", "_s) : select, table);
    static const QString whereWord = u" where "_s;
    Q_ASSERT(where.isEmpty() || where.startsWith(whereWord, Qt::CaseInsensitive));
    m_where = where.isEmpty() ? QString() : u" and ("_s + where.mid(whereWord.size()) + u')';
    // Implied by the rows after the key, but a bound of its own: both backends then enter the
    // order's index at the page instead of at the range's start. SQLite takes the first bound of
    // a column it meets, so the page's come before the range's own: the row comparison first
    // (a bound of as many index columns as it matches), then the first part alone (a
    // single part is its own bound).
    if (m_key.size() > 1)
        m_from = u" and %1 %2 :pk0"_s.arg(values.front(), m_key.front().descending ? u"<="_s : u">="_s);
    if (m_key.size() == 1) {
        m_after = u" where %1%2 %3"_s.arg(values.front(), ascending ? u">"_s : u"<"_s, marks.front());
    } else if (ascending) {
        m_after = u" where (%1) > (%2)"_s.arg(values.join(u", "_s), marks.join(u", "_s));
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
        m_after = u" where (%1)"_s.arg(alternatives.join(u" or "_s));
    }
}

void KeysetPages::bound(const QVariant &lowest, const QVariant &highest)
{
    m_where += u" and %1>= :klo and %1<= :khi"_s.arg(valueOf(m_key.front()));
    m_params.insert(u"klo"_s, lowest);
    m_params.insert(u"khi"_s, highest);
    m_bounded = true;
}

void KeysetPages::resumeAfter(const QVariantList &key)
{
    Q_ASSERT(key.isEmpty() || key.size() == m_key.size());
    m_last = key;
    m_end = false;
}

QVariantList KeysetPages::keyOf(const Row &row) const
{
    QVariantList key;
    for (const PageKeyPart &k : m_key)
        key << row.value(k.column);
    return key;
}

void KeysetPages::cap(const QString &column, const QVariant &highest)
{
    // A filter, never the way in: "+" keeps either planner from reading by this column instead of
    // the range's own index.
    m_where += u" and +%1<= :cap"_s.arg(column);
    m_params.insert(u"cap"_s, highest);
}

Rows KeysetPages::read(int count)
{
    if (m_end)
        return {};
    Params params = m_params;
    QString sql = m_select;
    if (m_last.isEmpty()) {
        // The conditions follow with "and": the first page starts with a neutral one.
        sql += u" where 1=1"_s + m_where;
    } else {
        sql += m_after + m_from + m_where;
        for (int i = 0; i < m_key.size(); ++i)
            params.insert(u"pk%1"_s.arg(i), m_last.at(i));
        // The key's bounds narrowed to the page as well: whichever one a planner takes, it starts there.
        if (m_bounded)
            params.insert(m_key.front().descending ? u"khi"_s : u"klo"_s, m_last.front());
    }
    sql += u' ' + m_tail;
    if (count > 0)
        sql += u" limit %1"_s.arg(count);
    Rows rows = m_db.select(sql, params);
    m_end = count <= 0 || rows.size() < count;
    if (!rows.isEmpty())
        m_last = keyOf(rows.last());
    return rows;
}

} // namespace quorvel
