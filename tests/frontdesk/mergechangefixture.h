#pragma once

#include "frontdesk/rental/mergechange.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rentalfixture.h"

namespace quorvel::test {

// Three free boats A01-A03 of one type, and rentals opened on them with open lines.
class MergeChangeFixture : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(QStringLiteral("脚踏船"));
        for (const char *b : {"A01", "A02", "A03"})
            addBoat(QString::fromLatin1(b), QStringLiteral("脚踏船"));
    }

    // Every boat free again, without lines or staging.
    void reset()
    {
        db().exec(QStringLiteral("delete from zbjzfjb"));
        db().exec(QStringLiteral("delete from ftxhmxlsb"));
        db().exec(QStringLiteral("update ftb set fjzt='空闲',zdlsh=null,yj=0,xhrs=0"));
    }

    // Opens a rental on the boat with its own slip and waiter, gives it lines of
    // 10 each filed under its bill number as consumption entry does, and
    // returns the boat as the window would remember it.
    ChosenBoat open(const QString &boat, const QString &guests, const QString &deposit, int lines,
        Tdbhouse *on = nullptr, const Session *as = nullptr)
    {
        OpeningInput in;
        in.boatNumber = boat;
        in.slipNo = QStringLiteral("S-") + boat;
        in.waiter = QStringLiteral("W-") + boat;
        in.guests = guests;
        in.deposit = deposit;
        in.openedAt = now().addSecs(-1800);
        Tdbhouse &d = on ? *on : db();
        const Result<Opening> r = openRental(d, as ? *as : m_session, in);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        const QString name = boat + QStringLiteral(" 脚踏船");
        for (int i = 0; i < lines; ++i)
            d.exec(QStringLiteral("insert into ftxhmxlsb(fjh,fjmc,zdlsh,reallsh,sgdh,fwy,rs,xmmc,xmmcbz,sl,xsje,zkhje) "
                                  "values(:fjh,:fjmc,:z,:z,:s,:w,:rs,'可乐','可乐',1,10,10)"),
                {{QStringLiteral("fjh"), boat}, {QStringLiteral("fjmc"), name},
                    {QStringLiteral("z"), r.value.billNumber}, {QStringLiteral("s"), in.slipNo},
                    {QStringLiteral("w"), in.waiter}, {QStringLiteral("rs"), guests.toInt()}});
        return chooseBoat(d, name).value_or(ChosenBoat {});
    }
};

} // namespace quorvel::test
