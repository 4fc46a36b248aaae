/*
 * Drives the checkout dialog TFormqrjz against each backend. It runs on a staged boat with a
 * deposit of 120 and one line of 5 at 20, which makes a bill of 100. The tests check how each
 * payment method lays the dialog out and that refusals keep it open and write nothing. They also
 * check that a settled bill is written once, even with a non-numeric margin setting. The
 * member-card path is covered, including a card spent from a second connection between lookup and
 * charge.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "cards/cardmodel.h"
#include "frontdesk/checkoutfixture.h"
#include "frontdesk/settlement/cardpayment.h"
#include "frontdesk/settlement/ui/tformqrjz.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CheckoutDialogTest : public CheckoutFixture {
protected:
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }
    // True when the named child is not hidden itself. Unlike isVisible, this does not depend on
    // its parents being shown.
    static bool shown(QWidget &w, const char *name) { return !child<QWidget>(w, name)->isHidden(); }

    // C001 of 李四: a stored-value card with password 123, 200 on it, 10% off.
    void seedCard()
    {
        // The password is stored locked with the settings' card cipher.
        seed::cardType(db(), {.klx = u"金卡"_s, .sfymm = true, .sfczk = true, .jfl = u"0"_s, .zk = u"9"_s});
        seed::card(db(),
            {.khkh = u"C001"_s,
                .khmc = u"李四"_s,
                .mm = cardCipher(*m_settings).lock(u"123"_s),
                .ye = u"200"_s,
                .kbz = u"是"_s,
                .klx = u"金卡"_s,
                .kdhzjf = u"0"_s});
    }

    // A staged boat with one line of 100 and the dialog opened on it, laid out for cash.
    std::unique_ptr<TFormqrjz> dialogFor100()
    {
        addType(u"画舫"_s);
        addBoat(u"B01"_s, u"画舫"_s);
        // Opens the rental half an hour ago with 120, which the dialog shows as received.
        open(u"B01"_s, now().addSecs(-1800), u"120"_s);
        addOpenLine(u"B01"_s, u"可乐"_s, u"20"_s, u"5"_s);
        // Staging picks the boat, so checkoutHandover has a rental to hand over.
        EXPECT_TRUE(desk().stage(u"B01"_s).ok());
        const Result<CheckoutHandover> h = desk().checkoutHandover();
        EXPECT_TRUE(h.ok());
        auto d = std::make_unique<TFormqrjz>(context(), h.value);
        d->show();
        // Stopping the timer and calling startLayout directly makes the layout run at once and
        // only once.
        d->layoutTimer()->stop();
        d->startLayout();
        return d;
    }
};

TEST_P(CheckoutDialogTest, EachMethodLaysTheDialogOut)
{
    auto d = dialogFor100();
    QComboBox *method = child<QComboBox>(*d, "ComboBox1");
    EXPECT_EQ(method->count(), 11);
    EXPECT_EQ(child<QLineEdit>(*d, "Edit1")->text(), u"120"); // the deposit counts as received
    // The change is 120 received less the 100 bill, which gives 20.00.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit2")->text(), u"20.00");

    // Each case gives a method index, which of the received, deduction and card fields it shows,
    // and the deduction caption.
    const struct {
        int index;
        bool received;
        bool deduction;
        bool card;
        const char *caption;
    } cases[] = {
        {1, false, false, false, "优惠金额"},
        {0, true, true, false, "优惠金额"},
        {2, false, true, false, "优惠金额"},
        {6, false, true, false, "优惠金额"},
        {7, false, true, true, "优惠金额"},
        {9, false, true, false, "优惠金额"},
        {10, true, true, false, "其中赠卷金额"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        // Edit7 is set to 3 before each switch, to show that changing the method resets the
        // deduction to 0.
        child<QLineEdit>(*d, "Edit7")->setText(u"3"_s);
        method->setCurrentIndex(c.index);
        EXPECT_EQ(shown(*d, "Edit1"), c.received);
        EXPECT_EQ(shown(*d, "Edit2"), c.received);
        EXPECT_EQ(shown(*d, "Edit7"), c.deduction);
        EXPECT_EQ(shown(*d, "fy"), c.card);
        EXPECT_EQ(shown(*d, "Label1"), !c.card); // "消费金额合计" gives way to the card panel
        EXPECT_EQ(child<QLabel>(*d, "Label7")->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), u"0");
    }
    // "." changes nothing.
    child<QLineEdit>(*d, "Edit7")->setText(u"3"_s);
    method->setCurrentIndex(8);
    EXPECT_EQ(child<QLineEdit>(*d, "Edit7")->text(), u"3");
    EXPECT_EQ(child<QLabel>(*d, "Label7")->text(), u"其中赠卷金额");

    // The invoice amount shows while the box is ticked.
    EXPECT_FALSE(shown(*d, "Edit3"));
    child<QCheckBox>(*d, "cb1")->setChecked(true);
    EXPECT_TRUE(shown(*d, "Edit3"));
    EXPECT_TRUE(shown(*d, "Label4"));
}

TEST_P(CheckoutDialogTest, RefusalsKeepTheDialogOpenAndASettledBillIsNotWrittenTwice)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    auto d = dialogFor100();
    QComboBox *method = child<QComboBox>(*d, "ComboBox1");
    QPushButton *confirm = child<QPushButton>(*d, "spSkinButton5");

    // Three refusals: method 8 counts as no method chosen, and method 7 has no card number. A
    // deduction of 100.5 exceeds the 100 bill.
    method->setCurrentIndex(8);
    QTest::mouseClick(confirm, Qt::LeftButton);
    method->setCurrentIndex(7);
    QTest::mouseClick(confirm, Qt::LeftButton);
    method->setCurrentIndex(0);
    child<QLineEdit>(*d, "Edit7")->setText(u"100.5"_s);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(messages.shown,
        (QStringList {
            u"请先选择结帐方式！"_s, u"卡号不存在,不能消费！"_s, u"优惠金额不能小于0，也不能大于消费金额！"_s}));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 0);

    // A margin setting that is no number does not stop the settled bill from closing the dialog.
    m_settings->strleft = u"x"_s;
    messages.shown.clear();
    // Method 10 with 20 in Edit7 settles the bill, and the preview's QRLabel22 carries that
    // method's caption.
    method->setCurrentIndex(10);
    child<QLineEdit>(*d, "Edit7")->setText(u"20"_s);
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_TRUE(d->isSettled());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed[0].pages[0].textsFrom(u"QRLabel22"_s), QStringList {u"其中赠卷金额"_s});

    d->settle(); // a second "确定" writes nothing
    // There is still one header, and its zjje holds the 20 from Edit7.
    EXPECT_EQ(count(u"select count(*) from ftxhhzb"_s), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select zjje from ftxhhzb"_s)), m("20"));
}

// The card path through the dialog: leaving the card number previews the discount
// without writing, "确定" charges the card and previews the card slip.
TEST_P(CheckoutDialogTest, PaysWithAMemberCard)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    seedCard();
    auto d = dialogFor100();
    child<QComboBox>(*d, "ComboBox1")->setCurrentIndex(paymentindex::Card);
    QLineEdit *number = child<QLineEdit>(*d, "Edit8");

    number->setText(u"C404"_s);
    // cardNumberLeft is called directly, as when focus leaves the field. An unknown number shows a
    // message and clears the field.
    d->cardNumberLeft();
    EXPECT_EQ(messages.shown, QStringList {u"不存在此会员卡号！"_s});
    EXPECT_TRUE(number->text().isEmpty());

    number->setText(u"C001"_s);
    d->cardNumberLeft();
    EXPECT_EQ(child<QLineEdit>(*d, "Edit10")->text(), u"李四");
    EXPECT_EQ(child<QLineEdit>(*d, "Edit11")->text(), u"200.00");
    // Edit12 is the 100 bill after 10% off.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit12")->text(), u"90.00");
    // The lookup writes no discount and no card number into the ftjzmxlsb lines.
    EXPECT_EQ(count(u"select count(*) from ftjzmxlsb where zkd<>10 or coalesce(khkh,'')<>''"_s), 0);

    child<QLineEdit>(*d, "Edit9")->setText(u"123"_s);
    QTest::mouseClick(child<QPushButton>(*d, "spSkinButton5"), Qt::LeftButton);
    // The charge shows exactly one message.
    EXPECT_EQ(messages.shown.size(), 1) << messages.shown.join(u' ').toStdString();
    EXPECT_TRUE(d->isSettled());
    // The card pays the discounted 90, so 200 less 90 leaves 110.
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select ye from fkb where khkh='C001'"_s)), m("110"));
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed[0].pages[0].textsFrom(u"qxye"_s), QStringList {u"110.00"_s});
}

// The card was spent on another PC after it was looked up: the refusal leaves the
// dialog showing the balance as it is now.
TEST_P(CheckoutDialogTest, ACardRefusalShowsTheCardAsItIsNow)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    seedCard();
    auto d = dialogFor100();
    child<QComboBox>(*d, "ComboBox1")->setCurrentIndex(paymentindex::Card);
    child<QLineEdit>(*d, "Edit8")->setText(u"C001"_s);
    child<QLineEdit>(*d, "Edit9")->setText(u"123"_s);
    d->cardNumberLeft();
    ASSERT_EQ(child<QLineEdit>(*d, "Edit11")->text(), u"200.00");

    // The second connection lowers the balance to 50, below the 90 charge, after the dialog has
    // read 200.
    secondConnection()->exec(u"update fkb set ye=50 where khkh='C001'"_s);
    QTest::mouseClick(child<QPushButton>(*d, "spSkinButton5"), Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList {cardpaytext::balanceTooLow()});
    EXPECT_FALSE(d->isSettled());
    EXPECT_EQ(child<QLineEdit>(*d, "Edit10")->text(), u"李四");
    // The refusal reads the card again, so Edit11 shows 50.00 while the discounted total stays
    // 90.00.
    EXPECT_EQ(child<QLineEdit>(*d, "Edit11")->text(), u"50.00");
    EXPECT_EQ(child<QLineEdit>(*d, "Edit12")->text(), u"90.00");
}

QUORVEL_BACKENDS(CheckoutDialogTest);

} // namespace
