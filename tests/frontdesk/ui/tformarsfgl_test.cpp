/*
 * Drives the per-person billing window TFormarsfgl against each backend. The fixture seeds one 画舫
 * type, one boat and one tariff, and sets strjdyz to 是. The test issues a bill whose ticket goes
 * straight to the printer and checks the totals panels. It then shows that changing the payment
 * method clears the boat choice, that previewing writes no bill, and that deleting removes the
 * bill.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "frontdesk/rental/ui/tformarsfgl.h"
#include "frontdesk/rentalfixture.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class PerPersonWindowTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"画舫"_s);
        addBoat(u"H01"_s, u"画舫"_s);
        addTariff(u"画舫"_s, u"否"_s, u"60"_s, u"100"_s, u"10"_s, u"30"_s, u"50"_s);
        // Set in SetUp, so every window built in a test sees this value.
        m_settings->strjdyz = u"是"_s;
    }
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }
    // Counts every bill header in ftxhhzb, which shows which clicks write a bill.
    qint64 bills() { return count(u"select count(*) from ftxhhzb"_s); }
};

// Issues a bill through the window with the ticket printed directly, finds a
// cleared boat choice refused, previews without writing, and deletes the bill.
TEST_P(PerPersonWindowTest, IssuesPrintsListsAndDeletesABill)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormarsfgl w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    auto *type = child<QComboBox>(w, u"ComboBox1"_s);
    auto *boat = child<QComboBox>(w, u"ComboBox2"_s);
    auto *method = child<QComboBox>(w, u"ComboBox3"_s);
    auto *amount = child<QLineEdit>(w, u"Edit3"_s);
    ASSERT_TRUE(type && boat && method && amount);
    EXPECT_EQ(method->currentText(), u"现金结帐");
    // No "签单": a per-person bill names no credit unit, so its debt could never be collected.
    QStringList methods;
    for (int i = 0; i < method->count(); ++i)
        methods << method->itemText(i);
    // Besides the five methods, the box ends with an empty entry.
    EXPECT_EQ(methods, (QStringList {u"现金结帐"_s, u"微信"_s, u"银联卡结帐"_s, u"支付宝"_s, u"其它"_s, QString()}));
    EXPECT_TRUE(child<QCheckBox>(w, u"CheckBox1"_s)->isChecked());
    EXPECT_EQ(child<QLineEdit>(w, u"Edit4"_s)->text(), u"2026-07-14");

    type->setCurrentIndex(type->findText(u"画舫"_s));
    ASSERT_EQ(boat->count(), 1);
    boat->setCurrentIndex(0);
    // 4 persons at 25 each give the amount 100, which fills in as the fields are typed.
    QTest::keyClicks(child<QLineEdit>(w, u"Edit1"_s), u"4"_s);
    QTest::keyClicks(child<QLineEdit>(w, u"Edit2"_s), u"25"_s);
    EXPECT_EQ(amount->text(), u"100");

    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"开票成功！"_s});
    // With CheckBox1 ticked, the ticket is printed directly and does not go to preview.
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_TRUE(printer.printed.front().pages.front().textList().contains(u"4人"_s));
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(w.grid()->model()->rowCount(), 1);
    // Panel2 and Panel4 hold the count and the sum of the listed bills.
    EXPECT_EQ(child<QLabel>(w, u"Panel2"_s)->text(), u"1");
    EXPECT_EQ(child<QLabel>(w, u"Panel4"_s)->text(), u"100");

    // Choosing the payment method after the boat clears the boat.
    method->setCurrentIndex(1);
    EXPECT_EQ(boat->currentIndex(), -1);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.last(), u"船号船名，不能为空！");
    EXPECT_EQ(bills(), 1);

    boat->setCurrentIndex(0);
    // prt only previews: no bill is added, and zdlshb still holds a single row.
    click(&w, u"prt"_s);
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(bills(), 1);
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 1);

    messages.answers = {true};
    // Deleting asks first, and a yes removes the bill and empties the grid.
    click(&w, u"BitBtn4"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除你选择的这条记录吗？"_s});
    EXPECT_EQ(bills(), 0);
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
}

QUORVEL_BACKENDS(PerPersonWindowTest);

} // namespace
