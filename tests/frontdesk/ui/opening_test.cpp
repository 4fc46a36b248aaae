/*
 * Widget tests of the opening dialog TFormktgl and the guest-data dialog TFormktxg on
 * RentalFixture. SetUp adds a boat type with 30, a tariff, boat A01 and two waiters, and sets
 * strhelptell and strcpdz, whose values the receipt must show. Each test builds a dialog from
 * openingHandover or a boat number and drives it with keys and clicks. It then checks both what
 * the dialog shows and what it writes to the boat row and zdlshb. The cases are a normal open with
 * a receipt, refusals, F7, a busy or lost database, guest-data edits and box lengths.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frontdesk/rental/board.h"
#include "frontdesk/rental/ui/tformktgl.h"
#include "frontdesk/rental/ui/tformktxg.h"
#include "frontdesk/rentalfixture.h"
#include "support/otherpc.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class OpeningDialogTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s, u"30"_s);
        // These values reappear in the preview as 50元/60分钟 + 20元/30分钟.
        addTariff(u"脚踏船"_s, u"是"_s, u"60"_s, u"50"_s, u"10"_s, u"30"_s, u"20"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        addWaiter(u"小李"_s);
        addWaiter(u"小王"_s);
        m_settings->strhelptell = u"12345"_s;
        m_settings->strcpdz = u"东门码头"_s;
    }

    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }
    // Dereferences the optional handover, which is expected because A01 is added in SetUp.
    OpeningHandover handover() { return *openingHandover(db(), u"A01"_s, false); }
};

TEST_P(OpeningDialogTest, OpensABoatThroughTheDialogAndPrintsTheReceipt)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormktgl dialog(context(), handover());
    dialog.show();
    // The dialog must be the active window for the focus checks and key clicks to reach its
    // widgets.
    QApplication::setActiveWindow(&dialog);

    auto *caption = child<QLineEdit>(dialog, u"Edit3"_s);
    auto *bill = child<QLineEdit>(dialog, u"Edit2"_s);
    auto *slip = child<QLineEdit>(dialog, u"Edit1"_s);
    auto *waiter = child<QComboBox>(dialog, u"ComboBox1"_s);
    auto *guests = child<QLineEdit>(dialog, u"Edit4"_s);
    auto *deposit = child<QLineEdit>(dialog, u"Edit5"_s);
    ASSERT_TRUE(caption && bill && slip && waiter && guests && deposit);
    EXPECT_EQ(caption->text(), u"A01 脚踏船");
    // The number is only proposed at this point; zdlshb gains the row when the boat opens.
    EXPECT_EQ(bill->text(), u"XH26071400100001");
    EXPECT_EQ(waiter->count(), 2);
    // Two waiters are listed, but none is preselected.
    EXPECT_TRUE(waiter->currentText().isEmpty());
    EXPECT_TRUE(slip->hasFocus());

    // Enter walks slip, waiter and guests to the open button, as at the counter.
    QTest::keyClicks(slip, u"S88"_s);
    QTest::keyClick(slip, Qt::Key_Return);
    EXPECT_TRUE(waiter->hasFocus());
    waiter->setCurrentIndex(1);
    QTest::keyClick(waiter, Qt::Key_Return);
    EXPECT_TRUE(guests->hasFocus());
    QTest::keyClicks(guests, u"4"_s);
    QTest::keyClicks(deposit, u"1x00"_s); // the letter is dropped
    EXPECT_EQ(deposit->text(), u"100");

    messages.answers = {true}; // print the receipt
    // spSkinButton5 is the open button: it asks whether to print and, on yes, writes the boat,
    // closes the dialog and prints one page.
    QTest::mouseClick(child<QPushButton>(dialog, u"spSkinButton5"_s), Qt::LeftButton);
    EXPECT_EQ(messages.asked, QStringList {u"您确定是否需要打印！"_s});
    EXPECT_EQ(dialog.result().value.billNumber, u"XH26071400100001");
    EXPECT_FALSE(dialog.isVisible());

    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"fjzt"_s)), u"占用");
    EXPECT_EQ(dbText(b.value(u"sgdh"_s)), u"S88");
    EXPECT_EQ(dbText(b.value(u"fwy"_s)), u"小王");
    EXPECT_EQ(dbInt(b.value(u"xhrs"_s)), 4);
    EXPECT_EQ(Money::fromVariant(b.value(u"yj"_s)), Money::fromString(u"100"));
    EXPECT_EQ(dbText(b.value(u"zdlsh"_s)), u"XH26071400100001");
    // djsj holds the clock time as a date-time, while scsj is stored as text and so is compared as
    // a string.
    EXPECT_EQ(dbDateTime(b.value(u"djsj"_s)), now());
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"2026-07-14 10:30:00");
    EXPECT_EQ(count(u"select count(*) from zdlshb where zdlsh='XH26071400100001'"_s), 1);

    ASSERT_EQ(printer.printed.size(), 1);
    ASSERT_EQ(printer.printed[0].pageCount(), 1);
    const QStringList texts = printer.printed[0].pages[0].textList();
    // The receipt must carry the boat type's 30 as 30元, the deposit as 100元, both settings and 张三.
    for (const QString &t : {u"押金收款收据"_s, u"船名:"_s, u"A01 脚踏船"_s, u"2026-07-14 10:30:00"_s, u"30元"_s,
             u"100元"_s, u"12345"_s, u"东门码头"_s, u"张三"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
}

TEST_P(OpeningDialogTest, ZeroDepositAsksAndBadGuestsKeepTheDialogOpen)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormktgl dialog(context(), handover());
    dialog.show();
    auto *guests = child<QLineEdit>(dialog, u"Edit4"_s);
    auto *open = child<QPushButton>(dialog, u"spSkinButton5"_s);
    ASSERT_TRUE(guests && open);

    messages.answers = {false}; // not without a deposit
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(messages.asked, QStringList {u"押金为0，您确定吗？"_s});
    EXPECT_EQ(guests->text(), u"0");
    EXPECT_TRUE(dialog.isVisible());

    // With yes queued for the deposit question, 2.5 still fails the whole-number check, so A01
    // stays 空闲 and zdlshb stays empty.
    guests->setText(u"2.5"_s);
    messages.asked.clear();
    messages.answers = {true};
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList {u"消费人数格式不对，应为整数！"_s});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 0);

    // The receipt preview writes nothing and shows the tariff.
    QTest::mouseClick(child<QPushButton>(dialog, u"spSkinButton2"_s), Qt::LeftButton);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed[0].pages[0].textList().contains(u"标准收费:50元/60分钟 + 20元/30分钟(超时)"_s));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 0);
}

TEST_P(OpeningDialogTest, F7OpensAtTheCurrentTimeWithoutQuestions)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    // F7 runs here with DepositStartsTiming at 否, and the boat ends with an empty scsj and a zero
    // deposit, without any question.
    m_session.DepositStartsTiming = u"否"_s;
    TFormktgl dialog(context(), handover());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    auto *date = dialog.findChild<QWidget *>(u"dtrq"_s);
    ASSERT_TRUE(date);
    // Moving the clock 125 seconds shows that F7 stores the time of the key press, not the
    // pickers' time.
    Clock::set(now().addSecs(125)); // the pickers still show 10:30:00

    // Another PC took the number shown meanwhile.
    db().exec(u"insert into zdlshb(zdlsh) values('XH26071400100001')"_s);
    QTest::keyClick(&dialog, Qt::Key_F7);
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_TRUE(printer.printed.isEmpty());
    EXPECT_FALSE(dialog.isVisible());
    // The shown number is already taken, so the next one, ending 00002, is used, and
    // billNumberChanged reports the switch.
    EXPECT_EQ(dialog.result().value.billNumber, u"XH26071400100002");
    EXPECT_TRUE(dialog.result().value.billNumberChanged);
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbText(b.value(u"zdlsh"_s)), u"XH26071400100002");
    EXPECT_EQ(dbDateTime(b.value(u"djsj"_s)), now().addSecs(125));
    EXPECT_EQ(dbText(b.value(u"scsj"_s)), u"");
    EXPECT_TRUE(Money::fromVariant(b.value(u"yj"_s)).isZero());
}

// Another PC holding the boats past the wait, or a server that dropped the
// connection: one plain text, nothing opened, and the next press opens.
TEST_P(OpeningDialogTest, BusyOrLostDatabaseOpensNothingAndTheNextPressWorks)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormktgl dialog(context(), handover());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    QStringList expected {u"数据库正忙，请稍后再试！"_s};
    db().setLockTimeout(200);
    {
        // While this block holds the other connection's write on ftb, F7 meets the lock and must
        // give up with the busy message.
        OtherPcWriting other(secondConnection(), u"ftb"_s);
        QTest::keyClick(&dialog, Qt::Key_F7);
    }
    // Only on PostgreSQL does the test also drop a connection and expect the lost-connection text
    // as a second message.
    if (db().isPostgres()) {
        dropConnection(db(), *secondConnection());
        QTest::keyClick(&dialog, Qt::Key_F7);
        expected << u"数据库连接已断开，请重试！"_s;
    }
    EXPECT_EQ(messages.shown, expected);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");
    EXPECT_EQ(count(u"select count(*) from zdlshb"_s), 0);

    // With the lock gone, the next F7 opens A01 and adds no message.
    QTest::keyClick(&dialog, Qt::Key_F7);
    EXPECT_EQ(messages.shown, expected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"占用");
}

TEST_P(OpeningDialogTest, GuestDataDialogSavesWithoutMovingTheOpening)
{
    RecordingMessages messages;
    OpeningInput in;
    in.boatNumber = u"A01"_s;
    in.waiter = u"小李"_s;
    in.guests = u"2"_s;
    // Opened an hour ago so that the guest-data save can be seen not to move djsj.
    in.openedAt = now().addSecs(-3600);
    ASSERT_TRUE(openRental(db(), m_session, in).ok());

    TFormktxg dialog(context(), u"A01"_s);
    dialog.show();
    auto *guests = child<QLineEdit>(dialog, u"Edit4"_s);
    auto *waiter = child<QComboBox>(dialog, u"ComboBox1"_s);
    ASSERT_TRUE(guests && waiter);
    EXPECT_EQ(child<QLineEdit>(dialog, u"Edit2"_s)->text(), u"XH26071400100001");
    EXPECT_EQ(child<QLineEdit>(dialog, u"Edit3"_s)->text(), u"A01 脚踏船");
    EXPECT_EQ(waiter->currentText(), u"小李");
    EXPECT_EQ(guests->text(), u"2");

    guests->setText(u"6"_s);
    waiter->setCurrentIndex(1);
    // The save must change guests to 6 and the waiter to 小王 while djsj keeps its value from an
    // hour back.
    QTest::mouseClick(child<QPushButton>(dialog, u"spSkinButton5"_s), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_FALSE(dialog.isVisible());
    const Row b = boat(u"A01"_s);
    EXPECT_EQ(dbInt(b.value(u"xhrs"_s)), 6);
    EXPECT_EQ(dbText(b.value(u"fwy"_s)), u"小王");
    EXPECT_EQ(dbDateTime(b.value(u"djsj"_s)), now().addSecs(-3600));
}

TEST_P(OpeningDialogTest, SlipAndWaiterBoxesHoldNoMoreThanTheirColumns)
{
    // A01 must be open for TFormktxg, and A02 is added free for TFormktgl.
    ASSERT_TRUE(openRental(db(), m_session, {u"A01"_s, {}, u"小李"_s, u"2"_s, {}, now(), false, {}}).ok());
    addBoat(u"A02"_s, u"脚踏船"_s);
    TFormktgl opening(context(), *openingHandover(db(), u"A02"_s, false));
    TFormktxg guestData(context(), u"A01"_s);
    for (QDialog *dialog : {static_cast<QDialog *>(&opening), static_cast<QDialog *>(&guestData)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->show();
        auto *slip = child<QLineEdit>(*dialog, u"Edit1"_s);
        auto *waiter = child<QComboBox>(*dialog, u"ComboBox1"_s);
        ASSERT_TRUE(slip && waiter && waiter->lineEdit());
        // The boxes' limits, 30 and 40, match the slip and waiter lengths that the service refuses
        // beyond.
        EXPECT_EQ(slip->maxLength(), 30);
        EXPECT_EQ(waiter->lineEdit()->maxLength(), 40);
        slip->clear();
        // Typing 35 digits keeps only the first 30, so an over-long slip cannot be entered in the
        // box.
        QTest::keyClicks(slip, QString(35, u'9'));
        EXPECT_EQ(slip->text(), QString(30, u'9'));
    }
}

QUORVEL_BACKENDS(OpeningDialogTest);

} // namespace
