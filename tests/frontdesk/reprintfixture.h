#pragma once

#include "core/report/pagemodel.h"
#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/checkout.h"

namespace quorvel::test {

// The texts of a page model with where they stand, one per line, leaving out the given labels.
inline QStringList placed(const PageModel &pages, const QStringList &leftOut = {})
{
    QStringList out;
    for (int p = 0; p < pages.pageCount(); ++p) {
        for (const PageText &t : pages.pages[p].texts) {
            if (!leftOut.contains(t.source))
                out << QStringLiteral("%1 %2 %3,%4 %5")
                           .arg(p)
                           .arg(t.source)
                           .arg(t.rect.left())
                           .arg(t.rect.top())
                           .arg(t.text);
        }
    }
    return out;
}

inline QStringList textsFrom(const PageModel &pages, const QString &source)
{
    QStringList out;
    for (const ReportPage &p : pages.pages)
        out << p.textsFrom(source);
    return out;
}
// The labels a reprint fills from the stored bill rather than as the checkout did: the first
// line's start and end times, the bill's amount after the deduction, and no line after it.
inline QStringList reprintOwnLabels()
{
    return {QStringLiteral("qrsj"), QStringLiteral("qfwy"), QStringLiteral("qsdje"), QStringLiteral("QRLabel24"),
        QStringLiteral("qzl")};
}

// Settled bills to reprint: boats opened, lines entered, staged and settled
// through the checkout.
class ReprintFixture : public CheckoutFixture {
protected:
    static QDateTime at(int h, int m) { return QDateTime(today(), QTime(h, m)); }

    // Stages the boats and settles them together with one method.
    SettledBill settle(const QStringList &boats, int method, const QString &deduction = QStringLiteral("0"))
    {
        for (const QString &b : boats)
            EXPECT_TRUE(desk().stage(b).ok());
        CheckoutInput in;
        in.methodIndex = method;
        in.deduction = deduction;
        const Result<SettledBill> r = settleCheckout(db(), m_session, in);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        return r.value;
    }

    // A1 with a time fee, drinks of two entries and a dish, settled as one bill.
    SettledBill settleOneBoat(int method, const QString &deduction)
    {
        open(QStringLiteral("A01"), at(9, 5));
        Clock::set(at(9, 40));
        addOpenLine(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("3"), QStringLiteral("5"));
        addOpenLine(QStringLiteral("A01"), QStringLiteral("炒饭"), QStringLiteral("1"), QStringLiteral("28.5"));
        addOpenLine(QStringLiteral("A01"), QStringLiteral("可乐"), QStringLiteral("1"), QStringLiteral("5"));
        Clock::set(now());
        return settle({QStringLiteral("A01")}, method, deduction);
    }

    Row header(const QString &reallsh)
    {
        const auto h = db().selectOne(
            QStringLiteral("select * from ftxhhzb where reallsh= :r"), {{QStringLiteral("r"), reallsh}});
        EXPECT_TRUE(h.has_value());
        return h.value_or(Row());
    }
};

} // namespace quorvel::test
