/*
 * Builds an open rental for the consumption-entry tests and gives them short ways to add lines and
 * read them back. SetUp seeds one boat type and two boats, opens A01 under the bill number from
 * bill(), and adds five charge items numbered in the order they are added. Packages are added per
 * test through addPackageItem. add and added enter a line through addConsumptionLine, first
 * looking the item up by name. columnsOf turns a stored line into text, and unwritten, rental and
 * merged build the expected maps that this text is compared with.
 */
#pragma once

#include <QMap>

#include "frontdesk/rental/consumption.h"
#include "frontdesk/rentalfixture.h"

namespace quorvel::test {

// An open rental on boat A01 ("一号船", type 脚踏船) with a few charge items and
// packages, for the tests of consumption entry.
class ConsumptionFixture : public RentalFixture {
protected:
    // Fixed bill number that openBoat writes into the boat's zdlsh; rental() expects it back on
    // every line.
    static QString bill() { return QStringLiteral("XH26071400100001"); }
    static QString caption() { return QStringLiteral("A01 脚踏船"); }

    void SetUp() override
    {
        RentalFixture::SetUp();
        // Stops when the base setup skipped or failed fatally, so nothing is seeded on an unusable
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(QStringLiteral("脚踏船"));
        addBoat(QStringLiteral("A01"), QStringLiteral("脚踏船"));
        addBoat(QStringLiteral("A02"), QStringLiteral("脚踏船"));
        // Only A01 is opened; A02 stays as seeded, for tests that need a second boat.
        openBoat(QStringLiteral("A01"));
        addItem(
            {.xmmc = u"可乐"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .pyjsm = u"kl"_s, .price = u"5"_s});
        addItem(
            {.xmmc = u"矿泉水"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .dw = u"瓶"_s, .pyjsm = u"kqs"_s, .price = u"3"_s});
        addItem({.xmmc = u"烤肋排"_s,
            .dl = u"厨部"_s,
            .xl = u"小吃"_s,
            .dw = u"份"_s,
            .pyjsm = u"klp"_s,
            .price = u"38"_s});
        // A boat type's mirror item: upper-case initials, the time-fee class.
        addItem({.xmmc = u"快乐船"_s,
            .dl = u"其它"_s,
            .xl = u"计时费用"_s,
            .dw = u"小时"_s,
            .pyjsm = u"KLC"_s,
            .price = u"60"_s});
        // Its price has four decimals, unlike the whole-number prices above.
        addItem({.xmmc = u"果盘"_s,
            .dl = u"厨部"_s,
            .xl = u"小吃"_s,
            .dw = u"份"_s,
            .pyjsm = u"gp"_s,
            .price = u"3.3333"_s});
    }

    // Marks the boat occupied by writing the rental columns straight into ftb: the fixed bill
    // number, sgdh S88, 4 guests and a registration at 9:40 on today(). Every call writes the same
    // bill number and boat name, whichever boat is passed.
    void openBoat(const QString &boat)
    {
        db().exec(QStringLiteral("update ftb set fjzt='占用', fjmc='一号船', zdlsh=:zdlsh, sgdh='S88', xhrs=4, "
                                 "fwy='小李', djsj=:djsj, scsj='2026-07-14 09:45:00' where fjh=:fjh"),
            {{QStringLiteral("zdlsh"), bill()}, {QStringLiteral("djsj"), QDateTime(today(), QTime(9, 40))},
                {QStringLiteral("fjh"), boat}});
    }
    // An item numbered in the order the suite adds them.
    void addItem(seed::Item item)
    {
        // The pre-increment gives the first item xh 1, so the five items of SetUp get 1 to 5 and
        // later ones continue from 6.
        item.xh = ++m_items;
        seed::item(db(), item);
    }
    void addPackageItem(const QString &package, const QString &item, const QString &quantity, const QString &price)
    {
        // The package header is seeded only when no row with that name exists yet, so several
        // lines of one package share one header.
        if (count(QStringLiteral("select count(*) from tcmlb where tcmc=:t"), {{QStringLiteral("t"), package}}) == 0)
            seed::package(db(), {.tcmc = package});
        // The package line copies the item's initials, unit and classes.
        const auto from
            = db().selectOne(QStringLiteral("select * from sfxmb where xmmc=:x"), {{QStringLiteral("x"), item}});
        // ASSERT_TRUE returns from this void helper, so a missing item stops the seeding and fails
        // the test.
        ASSERT_TRUE(from.has_value()) << item.toStdString();
        const auto column = [&](const char *name) {
            const QVariant v = from->value(QLatin1String(name));
            // A NULL column becomes an empty Text rather than going through dbText.
            return v.isNull() ? seed::Text() : dbText(v);
        };
        seed::packageItem(db(),
            {.tcmc = package,
                .xmmc = item,
                .pyjsm = column("pyjsm"),
                .sl = quantity,
                .dw = column("dw"),
                .yfhdj = price,
                .dl = column("dl"),
                .xl = column("xl")});
    }
    // Another PC's cashier desk stages the boat.
    void stage(const QString &boat, Tdbhouse &on)
    {
        // The row is written on the connection passed in, with czy 'other', so it shows as staged
        // by a desk other than the test's session.
        on.exec(QStringLiteral("insert into zbjzfjb(fjh, fjmc, czy) values(:fjh, :fjh, 'other')"),
            {{QStringLiteral("fjh"), boat}});
    }

    SaleItem item(const QString &name)
    {
        // An empty search text with the all-categories value lists every item; the first one whose
        // name matches exactly is returned.
        for (const SaleItem &i : searchItems(db(), QString(), QStringLiteral("所有类别")))
            if (i.xmmc == name)
                return i;
        // Records a failure but still returns an empty item, so the caller runs on and its own
        // checks report further.
        ADD_FAILURE() << name.toStdString();
        return {};
    }
    Result<qint64> add(const QString &name, const QString &quantity, const QString &boat = QStringLiteral("A01"))
    {
        // The boat defaults to A01, the one SetUp opened.
        return addConsumptionLine(db(), m_session, {boat, caption(), item(name), quantity});
    }
    qint64 added(const QString &name, const QString &quantity)
    {
        const Result<qint64> r = add(name, quantity);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        // Returns value even when the add failed; the EXPECT above has already recorded that
        // failure.
        return r.value;
    }

    // Every column of a line but iid, as comparable text ("<null>" for NULL).
    QMap<QString, QString> columnsOf(qint64 iid)
    {
        const auto r
            = db().selectOne(QStringLiteral("select * from ftxhmxlsb where iid=:iid"), {{QStringLiteral("iid"), iid}});
        EXPECT_TRUE(r.has_value());
        QMap<QString, QString> m;
        if (!r)
            return m;
        static const QStringList numbers {QStringLiteral("xh"), QStringLiteral("rs"), QStringLiteral("sl"),
            QStringLiteral("yfhdj"), QStringLiteral("xsje"), QStringLiteral("zkd"), QStringLiteral("zkhje"),
            QStringLiteral("zkdj"), QStringLiteral("tcje")};
        static const QStringList dates {QStringLiteral("djsj"), QStringLiteral("djrq"), QStringLiteral("jzsj")};
        for (int i = 0; i < r->count(); ++i) {
            // Field names are lower-cased so that the maps compare alike whatever case a backend
            // reports.
            const QString name = r->fieldName(i).toLower();
            const QVariant v = r->value(i);
            // iid is assigned by the database, so leaving it out lets expected maps be written
            // without knowing it.
            if (name == u"iid")
                continue;
            // NULL becomes "<null>". Numeric columns go through Money and date columns through one
            // fixed format, so the text does not depend on how a backend stores them.
            if (v.isNull())
                m[name] = QStringLiteral("<null>");
            else if (numbers.contains(name))
                m[name] = Money::fromVariant(v).toPlainString();
            else if (dates.contains(name))
                m[name] = dbDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            else
                m[name] = dbText(v);
        }
        return m;
    }
    // What every writer leaves empty on an open line.
    static QMap<QString, QString> unwritten()
    {
        QMap<QString, QString> m;
        for (const char *c : {"kwsm", "khkh", "jzfs", "jzsj", "tdyy", "jzr", "bz", "xhsj", "scsj", "tcje"})
            m[QString::fromLatin1(c)] = QStringLiteral("<null>");
        return m;
    }
    // The rental columns every writer copies from the boat.
    static QMap<QString, QString> rental()
    {
        return {{QStringLiteral("fjh"), QStringLiteral("A01")}, {QStringLiteral("zdlsh"), bill()},
            {QStringLiteral("sgdh"), QStringLiteral("S88")}, {QStringLiteral("rs"), QStringLiteral("4")},
            {QStringLiteral("fwy"), QStringLiteral("小李")}, {QStringLiteral("dyf"), QStringLiteral("否")},
            {QStringLiteral("zkd"), QStringLiteral("10")}, {QStringLiteral("czy"), QStringLiteral("admin")},
            {QStringLiteral("djsj"), QStringLiteral("2026-07-14 10:30:00")},
            {QStringLiteral("djrq"), QStringLiteral("2026-07-14 00:00:00")}};
    }
    static QMap<QString, QString> merged(QMap<QString, QString> a, const QMap<QString, QString> &b)
    {
        // Keys of b override those of a; a is taken by value, so the caller's map is untouched.
        // For example, merged(rental(), {{"zkd", "9"}}) keeps every rental column but sets zkd to
        // 9.
        for (auto it = b.begin(); it != b.end(); ++it)
            a[it.key()] = it.value();
        return a;
    }
    QList<int> numbers(const QString &boat = QStringLiteral("A01"))
    {
        QList<int> xs;
        // The xh of each open line, in the order openLines returns them.
        for (const ConsumptionLine &l : openLines(db(), boat))
            xs << l.xh;
        return xs;
    }
    qint64 lineCount(const QString &boat = QStringLiteral("A01"))
    {
        // Counts every line row of the boat in ftxhmxlsb, with no filter on its state.
        return count(QStringLiteral("select count(*) from ftxhmxlsb where fjh=:fjh"), {{QStringLiteral("fjh"), boat}});
    }

    // The last xh handed out by addItem; it starts at 0 in each test, because gtest builds a new
    // fixture for every test.
    int m_items = 0;
};

} // namespace quorvel::test
