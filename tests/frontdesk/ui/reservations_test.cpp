/*
 * Drives the reservation windows through their widgets against each database backend. TFormftyd
 * writes an ftydb row, and TFormftydcx lists, previews and cancels that row. The TFormjscs dialog
 * writes a time change into xgsjb only after its question is answered yes. Widgets are reached by
 * object name, questions are answered through RecordingMessages, and results are checked with SQL
 * counts. Later steps in a test see the rows and messages the earlier steps left, so the order of
 * clicks matters.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "frontdesk/rental/ui/tformftyd.h"
#include "frontdesk/rental/ui/tformftydcx.h"
#include "frontdesk/rental/ui/tformjscs.h"
#include "frontdesk/rentalfixture.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Seeds one boat type and two boats: A02 is free and A01 carries the status 预订.
class ReservationWindowTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        // A skipped backend or a failed base setup leaves no database to seed, so seeding stops
        // there.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s);
        addBoat(u"A02"_s, u"脚踏船"_s);
        addBoat(u"A01"_s, u"脚踏船"_s, u"预订"_s);
    }
    AppContext appContext() { return {&db(), &m_session, m_settings.get()}; }
    template<typename W> std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>(appContext());
        // With WA_DeleteOnClose off, a window that closes itself is not deleted by Qt, so the
        // unique_ptr stays its only owner and nothing is freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

TEST_P(ReservationWindowTest, ReserveListCancelAndPrint)
{
    RecordingMessages messages;
    auto w = window<TFormftyd>();
    QComboBox *boats = w->boatList();
    // Both boats are listed even though A01 is reserved, and none is chosen at first.
    ASSERT_EQ(boats->count(), 2);
    EXPECT_EQ(boats->itemText(0), u"A01 脚踏船"); // by number
    EXPECT_EQ(boats->currentIndex(), -1);
    EXPECT_EQ(w->dateBox()->date(), today());

    // Pressing reserve with no boat chosen is refused with a message and writes nothing.
    click(w.get(), u"spSkinButton5"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请选择餐台号！"_s});

    boats->setCurrentIndex(0);
    child<QLineEdit>(*w, u"Edit2"_s)->setText(u"13900001111"_s);
    w->dateBox()->setDate(today().addDays(1));
    // Only MaskEdit1 gets a time here, so the format check refuses and no ftydb row is written.
    child<QLineEdit>(*w, u"MaskEdit1"_s)->setText(u"09:00"_s);
    click(w.get(), u"spSkinButton5"_s);
    EXPECT_EQ(messages.shown.last(), u"预定时间格式不对！");
    EXPECT_EQ(count(u"select count(*) from ftydb"_s), 0);

    // Typed through the mask, 1130 becomes 11:30 in MaskEdit2, which completes the times and lets
    // the reservation through.
    QTest::keyClicks(child<QLineEdit>(*w, u"MaskEdit2"_s), u"1130"_s);
    click(w.get(), u"spSkinButton5"_s);
    EXPECT_EQ(messages.shown.last(), u"预订成功！");
    // The written row carries the chosen boat, the phone number and tomorrow's date.
    EXPECT_EQ(count(u"select count(*) from ftydb where fjh='A01' and rs=0 and dh='13900001111' and ydrq=:d"_s,
                  {{u"d"_s, today().addDays(1)}}),
        1);
    // After a success the form clears the boat, date and phone but keeps the second time.
    EXPECT_EQ(boats->currentIndex(), -1);
    EXPECT_EQ(w->dateBox()->text(), u"");
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit2"_s)->text(), u"");
    EXPECT_EQ(child<QLineEdit>(*w, u"MaskEdit2"_s)->text(), u"11:30"); // kept for the next one

    RecordingPrintService printer;
    auto list = window<TFormftydcx>();
    // Printing before any query has nothing to preview.
    click(list.get(), u"spSkinButton3"_s); // nothing listed yet
    EXPECT_TRUE(printer.previewed.isEmpty());
    click(list.get(), u"spSkinButton1"_s);
    ASSERT_EQ(list->model()->rowCount(), 1);
    // The time comes back from the database with seconds.
    EXPECT_EQ(list->model()->row(0).value(u"ydsjd"_s).toString(), u"11:30:00");
    click(list.get(), u"spSkinButton3"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed[0].pages.value(0).textList().contains(u"13900001111"_s));

    // Answering no to the cancel question leaves the row and the listing as they were.
    messages.answers = {false};
    click(list.get(), u"spSkinButton2"_s);
    EXPECT_EQ(messages.asked.last(), u"您确定要取消台号为：A01 的预定吗？");
    EXPECT_EQ(list->model()->rowCount(), 1);

    messages.shown.clear();
    messages.answers = {true};
    QTableView *grid = list->grid();
    const QModelIndex cell = grid->model()->index(0, 1);
    const QPoint at = grid->visualRect(cell).center();
    // The single click selects the row first, and the double-click on column 1 then asks to cancel
    // that reservation.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(messages.asked.last(), u"您确定要取消船号为：A01餐次为：中午餐 的房间预定吗？");
    EXPECT_EQ(count(u"select count(*) from ftydb"_s), 0);
    // Cancelling also returns the boat's fjzt to 空闲 and reloads the list.
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");
    EXPECT_EQ(list->model()->rowCount(), 0);
    EXPECT_TRUE(messages.shown.isEmpty()); // the emptied list is read again without a word

    // Querying again with nothing reserved reports that no data was found.
    click(list.get(), u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询您需要的数据！"_s});
}

TEST_P(ReservationWindowTest, TimeReductionDialogLogsAfterTheQuestion)
{
    RecordingMessages messages;
    addBoat(u"A03"_s, u"脚踏船"_s, u"占用"_s);
    TFormjscs dialog(appContext());
    dialog.show();
    // The focus checks below need the dialog to be the active window first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QLineEdit *boat = child<QLineEdit>(dialog, u"Edit1"_s);
    QLineEdit *minutes = child<QLineEdit>(dialog, u"Edit2"_s);
    EXPECT_EQ(dialog.windowTitle(), u"减少时间");
    EXPECT_TRUE(boat->hasFocus());

    QTest::keyClicks(boat, u"A03"_s);
    // Return moves focus from the boat field to the minutes field.
    QTest::keyClick(boat, Qt::Key_Return);
    EXPECT_TRUE(minutes->hasFocus());
    QTest::keyClicks(minutes, u"-1x5"_s); // only the minus sign and digits get in
    EXPECT_EQ(minutes->text(), u"-15");

    messages.answers = {false};
    // Declining keeps the dialog open and logs nothing.
    click(&dialog, u"BitBtn1"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要减少船号为：A03的时间吗？"_s});
    EXPECT_EQ(count(u"select count(*) from xgsjb"_s), 0);
    EXPECT_TRUE(dialog.isVisible());

    messages.answers = {true};
    click(&dialog, u"BitBtn1"_s);
    // Accepting logs the negative minutes and accepts the dialog, which hides it.
    EXPECT_EQ(count(u"select count(*) from xgsjb where jssj=-15"_s), 1);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

// Instantiates the parameterised tests once for each backend the macro provides.
QUORVEL_BACKENDS(ReservationWindowTest);

} // namespace
