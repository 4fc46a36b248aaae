#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/rowpages.h"
#include "core/tdbhouse.h"

namespace quorvel {

// One part of a unique row order.
struct PageKeyPart {
    QString column; // the name the row carries
    bool descending = false;
    QString expression; // empty: the column itself; otherwise selected "as column"
};

QList<PageKeyPart> ascendingKey(const QStringList &columns);

// "order by ..." of a key.
QString orderByKey(const QList<PageKeyPart> &key);

// Pages after the last row read, by the unique order key: nothing stays open between pages, so
// the connection's writes and transactions never wait on a window, and both backends page alike.
class KeysetPages final : public RowPages {
public:
    // where: empty or " where ..."; tail: the order by the key gives (and nothing after it).
    // select: a select list of its own (computed columns), naming the key's columns itself;
    // empty: the columns and the key's.
    KeysetPages(Tdbhouse &db, QStringList columns, const QString &table, const QString &where, Params params,
        QList<PageKeyPart> key, QString tail, const QString &select = {});

    // Only rows whose first key part lies between these.
    void bound(const QVariant &lowest, const QVariant &highest);
    // Only rows whose column is at most this: an insertion counter caps the list at the rows that
    // were there when its totals were read.
    void cap(const QString &column, const QVariant &highest);

    // Continues after this key (one value per key part), as if the row with it had been read last;
    // an empty key starts again at the first row.
    void resumeAfter(const QVariantList &key);
    // The key of a row these pages read.
    QVariantList keyOf(const Row &row) const;

    Rows next(int count) override { return read(count); }
    Rows rest() override { return read(0); }

    bool atEnd() const override { return m_end; }

private:
    Rows read(int count); // 0: no limit

    Tdbhouse &m_db;
    QList<PageKeyPart> m_key;
    Params m_params;
    QString m_select; // select ... from ...
    QString m_where; // the conditions, each after " and "
    QString m_tail; // order by ...
    QString m_after; // the rows after the last key read, first of the conditions
    QString m_from; // the first key part from the last key read on, next
    bool m_bounded = false; // the single key part is bounded by :klo and :khi
    QVariantList m_last;
    bool m_end = false;
};

} // namespace quorvel
