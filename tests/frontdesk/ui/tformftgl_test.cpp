/*
 * Drives the boat board TFormftgl against each backend: a QListView of boat captions with a
 * pop-up, a refresh timer and action buttons. The fixture seeds two types, one tariff and three
 * boats. A02 gets a running rental from 09:00 with two people and a deposit of 50, and B01 gets a
 * card ID. Helpers click list rows by index and press buttons by object name. Opening and
 * consumption go through injected dialog hooks, so the tests can see what the board hands over.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "frontdesk/rental/ui/msnpopup.h"
#include "frontdesk/rental/ui/tformftgl.h"
#include "frontdesk/rental/ui/tformktgl.h"
#include "frontdesk/rentalfixture.h"
#include "support/recordingmessages.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class BoardWindowTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s, u"30"_s);
        addType(u"电瓶船"_s, u"80"_s);
        addTariff(u"脚踏船"_s, u"是"_s, u"60"_s, u"50"_s, u"10"_s, u"30"_s, u"20"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        addBoat(u"A02"_s, u"脚踏船"_s, u"占用"_s);
        addBoat(u"B01"_s, u"电瓶船"_s, u"空闲"_s, u"0012345678"_s);
        // Gives A02 a start time, two people, a deposit and a bill number, so the board treats it
        // as a running rental.
        db().exec(u"update ftb set scsj='2026-07-14 09:00:00', djsj='2026-07-14 09:00:00', xhrs=2, yj=50, "
                  "zdlsh='XH26071400100009' where fjh='A02'"_s);
    }

    std::unique_ptr<TFormftgl> board()
    {
        auto w = std::make_unique<TFormftgl>(AppContext {&db(), &m_session, m_settings.get()});
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    // Looks up the board's list view by object name.
    static QListView *view(QWidget &w) { return w.findChild<QListView *>(u"ImageEnMView1"_s); }
    static QStringList captions(QWidget &w)
    {
        QStringList out;
        QAbstractItemModel *m = view(w)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }
    // Clicks the centre of a row's cell. With twice set, a double-click follows, so the row is
    // selected before it is activated.
    static void click(QWidget &w, int row, bool twice = false)
    {
        QListView *v = view(w);
        const QPoint at = v->visualRect(v->model()->index(row, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    }
    static void press(QWidget &w, const QString &button)
    {
        auto *b = w.findChild<QAbstractButton *>(button);
        // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
        // after a missing button.
        ASSERT_NE(b, nullptr) << button.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

TEST_P(BoardWindowTest, ShowsFiltersAndFindsBoatsByCard)
{
    auto w = board();
    EXPECT_EQ(w->windowTitle(), u"开台管理");
    EXPECT_EQ(captions(*w), (QStringList {u"A01 脚踏船"_s, u"A02 脚踏船"_s, u"B01 电瓶船"_s}));
    // Index 1 is A02, whose running rental shows the picture yr.bmp.
    EXPECT_EQ(w->boats()[1].picture, u"yr.bmp");
    EXPECT_EQ(w->selectedIndex(), -1);
    EXPECT_TRUE(w->refreshTimer()->isActive());
    // The board refreshes on a single-shot timer of 16000 ms.
    EXPECT_EQ(w->refreshTimer()->interval(), 16000);
    EXPECT_TRUE(w->refreshTimer()->isSingleShot());

    auto *filter = w->findChild<QComboBox *>(u"ComboBox1"_s);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->currentText(), u"所有");
    // Index 2 is the second type after 所有; once applied, it keeps only B01.
    filter->setCurrentIndex(2);
    EXPECT_EQ(captions(*w).size(), 3); // nothing until the filter button
    press(*w, u"spSkinButton1"_s);
    EXPECT_EQ(captions(*w), QStringList {u"B01 电瓶船"_s});

    // A card reader types the card ID and Enter.
    auto *search = w->findChild<QLineEdit *>(u"Edit2"_s);
    ASSERT_TRUE(search);
    filter->setCurrentIndex(0);
    // ToolButton5 reloads the board, so the reset filter applies before the card search.
    press(*w, u"ToolButton5"_s);
    QTest::keyClicks(search, u"0012345678"_s);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(captions(*w), QStringList {u"B01 电瓶船"_s});
    EXPECT_FALSE(w->refreshTimer()->isActive()); // the found boat stays
}

TEST_P(BoardWindowTest, ClickShowsThePopUpWithTheRunningFee)
{
    auto w = board();
    // Row 1 is the occupied A02.
    click(*w, 1);
    EXPECT_EQ(w->selectedIndex(), 1);
    MsnPopUp *popup = w->popUp();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isShowing());
    EXPECT_EQ(popup->size(), QSize(200, 250));
    EXPECT_EQ(popup->title(), u"船信息(占用)");
    EXPECT_EQ(popup->timeoutSeconds(), 7);
    // 90 minutes: one started unit after 60 + 10.
    EXPECT_TRUE(popup->text().contains(u"消费时长/分：90\n当前计时费用：70元"_s)) << popup->text().toStdString();

    // Clicking the pop-up hides it. A later row click reuses the same pop-up with the new boat's
    // title.
    QTest::mouseClick(popup, Qt::LeftButton);
    EXPECT_FALSE(popup->isShowing());
    click(*w, 0);
    EXPECT_EQ(popup->title(), u"船信息(空闲)");
}

// "开台" on a reserved boat: the reservation goes only when the boat really opens.
TEST_P(BoardWindowTest, OpeningAReservedBoatUsesUpItsReservation)
{
    RecordingMessages messages;
    // Reserves A01 for today from 10:00 to 11:00.
    addReservation(u"A01"_s, today(), QTime(10, 0), QTime(11, 0));
    auto w = board();
    press(*w, u"ToolButton5"_s); // the reservation turn
    EXPECT_EQ(w->boats()[0].picture, u"yd.bmp");

    bool opens = false;
    int shown = 0;
    // The hook receives the handover and builds a real TFormktgl on it. It opens by keyboard only
    // when opens is true and reports whether the dialog's result is ok.
    w->setOpeningDialog([&](QWidget *parent, const OpeningHandover &h) {
        ++shown;
        EXPECT_TRUE(h.reservationGuest);
        EXPECT_EQ(h.hourlyPrice, Money::fromString(u"30"));
        TFormktgl dialog(AppContext {&db(), &m_session, m_settings.get()}, h, parent);
        dialog.show();
        if (opens)
            dialog.openByKeyboard();
        return dialog.result().ok();
    });

    click(*w, 0);
    // A no to the reservation question never reaches the opening dialog.
    messages.answers = {false};
    press(*w, u"ToolButton1"_s);
    EXPECT_EQ(messages.asked, QStringList {u"此船被预订了，请您确定是否是预订的客人来开台"_s});
    EXPECT_EQ(shown, 0);

    messages.answers = {true}; // the guest came, but the dialog is closed without opening
    press(*w, u"ToolButton1"_s);
    EXPECT_EQ(shown, 1);
    // A dialog closed without opening keeps both the reservation row and the 预订 status.
    EXPECT_EQ(count(u"select count(*) from ftydb"_s), 1);
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"预订");

    opens = true;
    messages.answers = {true};
    // A real opening uses up the reservation and marks A01 occupied. It also switches A01's
    // picture to yr.bmp and restarts the refresh timer.
    press(*w, u"ToolButton1"_s);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"占用");
    EXPECT_EQ(count(u"select count(*) from ftydb"_s), 0);
    EXPECT_EQ(w->boats()[0].picture, u"yr.bmp");
    EXPECT_TRUE(w->refreshTimer()->isActive());

    messages.asked.clear();
    // A further opening on the now occupied boat is refused with a message.
    press(*w, u"ToolButton1"_s);
    EXPECT_EQ(messages.shown.last(), u"此船已占用！");
}

TEST_P(BoardWindowTest, ConsumptionOnlyOnAnOpenRental)
{
    RecordingMessages messages;
    // A01 is marked reserved, so it has no open rental.
    db().exec(u"update ftb set fjzt='预订' where fjh='A01'"_s);
    auto w = board();
    QStringList entered;
    // The hook only records the caption handed to the consumption dialog.
    w->setConsumptionDialog([&](QWidget *, const ConsumptionHandover &h) { entered << h.groupCaption; });

    // Without a selected boat, the consumption button shows no message.
    press(*w, u"ToolButton2"_s); // no selection: nothing
    EXPECT_TRUE(messages.shown.isEmpty());
    click(*w, 0);
    press(*w, u"ToolButton2"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请先开台！"_s});
    // A double-click on the occupied A02 goes straight to consumption and hides the pop-up.
    click(*w, 1, true);
    EXPECT_EQ(entered, QStringList {u"A02 脚踏船->消费清单"_s});
    EXPECT_FALSE(w->popUp()->isShowing());
    QTest::keyClick(view(*w), Qt::Key_Return); // Enter acts like the double-click
    EXPECT_EQ(entered.size(), 2);
}

TEST_P(BoardWindowTest, CancellingAnOpening)
{
    RecordingMessages messages;
    // Gives A02 a consumption line, which cancelling must delete from ftxhmxlsb.
    addLine(u"A02"_s, u"8"_s);
    auto w = board();
    press(*w, u"spSkinButton2"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请您先选择一个台号！"_s});

    click(*w, 1);
    messages.answers = {true};
    press(*w, u"spSkinButton2"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要取消台号为：A02 脚踏船的开台吗"_s});
    EXPECT_EQ(text(u"A02"_s, "fjzt"), u"空闲");
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb"_s), 0);
    EXPECT_EQ(w->boats()[1].picture, u"wr.bmp");
    // The selection stays on the cancelled boat.
    EXPECT_EQ(w->selectedIndex(), 1);
}

// A board opened while the server was away fills its type filter on the next refresh.
TEST_P(BoardWindowTest, TheFilterIsFilledOnceTheServerAnswers)
{
    RecordingMessages messages;
    // Queries on ftlxb fail while the board is built, so the filter starts empty and one error
    // message is shown.
    db().failMatching(QRegularExpression(u"from ftlxb"_s));
    auto w = board();
    db().clearFailure();
    auto *filter = w->findChild<QComboBox *>(u"ComboBox1"_s);
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->count(), 0);
    EXPECT_EQ(messages.shown.size(), 1);

    // With the failure cleared, the next reload fills the filter with 所有 and both types.
    press(*w, u"ToolButton5"_s);
    EXPECT_EQ(filter->count(), 3);
    EXPECT_EQ(filter->currentText(), u"所有");
    EXPECT_EQ(captions(*w).size(), 3);
}

QUORVEL_BACKENDS(BoardWindowTest);

} // namespace
