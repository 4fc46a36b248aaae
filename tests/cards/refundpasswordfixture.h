#pragma once

#include <memory>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include "cards/cardmodel.h"
#include "core/clock.h"
#include "core/tglobal.h"
#include "support/apptest.h"

namespace quorvel::test {

using namespace Qt::StringLiterals;

// Cards of three types (a stored-value type with a password, a plain type
// with a password, a plain type without) and a way to see every row the
// password change and the refund touch.
class CardCounterTest : public AppTest {
protected:
    void prepare() override
    {
        Clock::set(QDateTime(QDate(2024, 5, 6), QTime(14, 30, 0)));
        m_session.CurrentOperatorName = QStringLiteral("张三");
        m_settings = std::make_unique<TGlobal>(m_settingsDir.filePath(QStringLiteral("quorvel.ini")));
        db().exec(QStringLiteral("insert into fyklxb(klx, sfymm, sfczk) values"
                                 "('金卡', 1, 1), ('会员卡', 1, 0), ('普通卡', 0, 0), ('储值卡', 0, 1)"));
    }
    void TearDown() override
    {
        Clock::reset();
        AppTest::TearDown();
    }

    AppContext context() { return {&db(), &m_session, m_settings.get()}; }
    CardCipher cipher() const { return cardCipher(*m_settings); }

    // A card as the issue leaves it: fkb, gsb ("N" unless lost), bkpzh and, for a
    // stored-value type, its issue voucher; plus a top-up voucher the refund keeps.
    void addCard(const QString &khkh, const QString &klx, const QString &password, const QString &ye = u"120"_s,
        bool lost = false)
    {
        const bool storedValue = klx == u"金卡" || klx == u"储值卡";
        const Params card {{u"khkh"_s, khkh}, {u"klx"_s, klx}, {u"mm"_s, cipher().lock(password)}, {u"ye"_s, ye},
            {u"kbz"_s, storedValue ? u"是"_s : u"否"_s}};
        db().exec(u"insert into fkb(khkh, khmc, bkrq, cvalue, mm, ye, kbz, klx) "
                  "values(:khkh, '李四', '2024-05-01 10:00:00', 100, :mm, :ye, :kbz, :klx)"_s,
            card);
        db().exec(u"insert into gsb(khkh, sfzh, gsflag) values(:khkh, '李四', :flag)"_s,
            {{u"khkh"_s, khkh}, {u"flag"_s, lost ? u"Y"_s : u"N"_s}});
        db().exec(u"insert into bkpzh(khkh, bkrq, khmc, jbr, cvalue, ye, czpzh) "
                  "values(:khkh, '2024-05-01 10:00:00', '李四', 'kwd', 100, :ye, :czpzh)"_s,
            {{u"khkh"_s, khkh}, {u"ye"_s, ye}, {u"czpzh"_s, storedValue ? QVariant(u"CZ"_s + khkh) : QVariant()}});
        const QString voucher
            = u"insert into czpzb(czpzh, khkh, khmc, czje, fkbz) values(:czpzh, :khkh, '李四', :czje, :fkbz)"_s;
        if (storedValue)
            db().exec(
                voucher, {{u"czpzh"_s, u"CZ"_s + khkh}, {u"khkh"_s, khkh}, {u"czje"_s, ye}, {u"fkbz"_s, u"是"_s}});
        db().exec(
            voucher, {{u"czpzh"_s, u"CZT"_s + khkh}, {u"khkh"_s, khkh}, {u"czje"_s, u"50"_s}, {u"fkbz"_s, u"否"_s}});
    }

    // Every row of the card tables, as text, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        const QStringList queries {u"select khkh, khmc, mm, ye, kbz, klx from fkb order by khkh"_s,
            u"select khkh, gsflag from gsb order by khkh"_s, u"select khkh, ye from bkpzh order by khkh"_s,
            u"select czpzh, khkh, fkbz from czpzb order by czpzh"_s,
            u"select khkh, khmc, tkje, tkrq, czy from tkb order by khkh"_s};
        for (const QString &sql : queries) {
            for (const Row &r : db().select(sql)) {
                QStringList cells;
                for (int i = 0; i < r.count(); ++i)
                    cells << dbText(r.value(i));
                out << cells.join(u'|');
            }
            out << u"--"_s;
        }
        return out;
    }

    QString storedPassword(const QString &khkh)
    {
        return dbText(db().scalar(u"select mm from fkb where khkh = :khkh"_s, {{u"khkh"_s, khkh}}));
    }

    QTemporaryDir m_settingsDir;
    std::unique_ptr<TGlobal> m_settings;
};

} // namespace quorvel::test
