/*
 * Tests the TFormyjzbwjz window, which turns a settled bill back into an open one. The test first
 * settles a bill for A01, then shows the window. It finds the bill by number, declines the
 * question, then confirms it. Finally it checks that the lines have returned, the boat is occupied
 * again and the window has cleared.
 */
#include <QLabel>
#include <QLineEdit>

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/ui/tformyjzbwjz.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReopenWindowTest : public CheckoutFixture { };

// Find the bill by its number, decline, then reopen it; the boat is occupied again.
TEST_P(ReopenWindowTest, FindsAndReopensABill)
{
    // A01 has been open 30 minutes with 2 drinks at 5. It is settled in cash with a deduction of
    // 2, which gives the 58 shown below.
    const QString bill = open(u"A01"_s, now().addSecs(-1800));
    addOpenLine(u"A01"_s, u"可乐"_s, u"2"_s, u"5"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    CheckoutInput in;
    in.methodIndex = 0;
    in.deduction = u"2"_s;
    ASSERT_TRUE(settleCheckout(db(), m_session, in).ok());

    RecordingMessages messages;
    TFormyjzbwjz w(AppContext {&db(), &m_session, m_settings.get()});
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(child<QLineEdit>(w, "Edit2")->text(), u"2026-07-14");
    click(&w, u"spSkinButton3"_s);
    EXPECT_EQ(messages.shown, QStringList {u"结帐单号不能为空！"_s});

    child<QLineEdit>(w, "Edit1")->setText(bill);
    click(&w, u"spSkinButton3"_s);
    ASSERT_EQ(w.model()->rowCount(), 2); // the drinks and the time fee
    EXPECT_EQ(child<QLabel>(w, "Label9")->text(), u"A01");
    EXPECT_EQ(child<QLabel>(w, "Label10")->text(), u"58"); // 10 + time fee 50, less 2
    EXPECT_EQ(child<QLineEdit>(w, "Edit4")->text(), u"现金结帐");
    EXPECT_EQ(child<QLineEdit>(w, "Edit5")->text(), u"2");
    EXPECT_TRUE(child<QLineEdit>(w, "Edit8")->isHidden());

    // Declining the question leaves the settled header in place.
    messages.answers = {false};
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked.last(), u"您确定要把结帐号为："_s + bill + u"单据置成未结帐状态吗？"_s);
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);

    messages.answers = {true};
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown.last(), u"转换成功！");
    // After the reopen the window clears its lines and fields, and both lines are back in
    // ftxhmxlsb.
    EXPECT_EQ(w.model()->rowCount(), 0);
    EXPECT_EQ(child<QLineEdit>(w, "Edit4")->text(), u"");
    EXPECT_EQ(dbText(boat(u"A01"_s).value(u"fjzt"_s)), u"占用");
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 2);

    // A second press has no bill to act on.
    const qsizetype asked = messages.asked.size();
    // The window no longer holds a bill, so this press asks nothing.
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked.size(), asked);
}

QUORVEL_BACKENDS(ReopenWindowTest);

} // namespace
