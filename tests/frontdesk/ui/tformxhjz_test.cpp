/*
 * Tests the TFormxhjz consumption window for boat A01, driven through its keyboard, mouse and
 * function keys. The window is built from consumptionHandover. The enter helper books one item the
 * way a user would: type the initials, arrow to the item, type a quantity and press Return twice.
 * rows renders the window's lines as text for comparison. Return, gift and package actions go
 * through dialog callbacks that each test installs. Inside those callbacks the tests construct the
 * real dialogs and confirm them, so the effects on lines, totals and messages can be checked
 * afterwards. A second connection shows how a boat staged elsewhere blocks further edits.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "frontdesk/consumptionfixture.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/ui/tformtc.h"
#include "frontdesk/rental/ui/tformtdgl.h"
#include "frontdesk/rental/ui/tformxhjz.h"
#include "frontdesk/rental/ui/tformzsgl.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ConsumptionWindowTest : public ConsumptionFixture {
protected:
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }

    // Builds the window from A01's handover. EXPECT is used instead of ASSERT because gtest's
    // ASSERT macros only work in functions that return void.
    std::unique_ptr<TFormxhjz> window()
    {
        const auto handover = consumptionHandover(db(), u"A01"_s);
        EXPECT_TRUE(handover.has_value());
        auto w = std::make_unique<TFormxhjz>(context(), *handover);
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // Types the initials, walks to the item with the arrows and enters the quantity, all by keyboard.
    static void enter(TFormxhjz &w, const QString &initials, const QString &item, const QString &quantity)
    {
        auto *search = child<QLineEdit>(w, u"Edit1"_s);
        auto *amount = child<QLineEdit>(w, u"Edit2"_s);
        QTest::keyClicks(search, initials);
        // Presses Down once for each row above the wanted item, for example twice for an item on
        // row 2. The search box keeps focus while the grid moves.
        for (int row = 0; row < w.items().size() && w.items()[row].xmmc != item; ++row)
            QTest::keyClick(search, Qt::Key_Down);
        // Return picks the current row and moves focus to the quantity box, which starts at 1.
        QTest::keyClick(search, Qt::Key_Return);
        ASSERT_TRUE(amount->hasFocus());
        ASSERT_EQ(amount->text(), u"1");
        QTest::keyClicks(amount, quantity); // replaces the "1"
        // Return in the quantity box moves focus to spSkinButton1, and a further Return there adds
        // the line.
        QTest::keyClick(amount, Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), u"spSkinButton1"); // "添加"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    static QStringList rows(TFormxhjz &w)
    {
        QStringList out;
        for (const ConsumptionLine &l : w.lines())
            out << QString::number(l.xh) + u' ' + l.xmmcbz + u' ' + l.sl.toPlainString();
        return out;
    }
};

TEST_P(ConsumptionWindowTest, EntersLinesByKeyboardAndDeletes)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    auto w = window();
    auto *search = child<QLineEdit>(*w, u"Edit1"_s);
    auto *grid = child<QTableView>(*w, u"DBGrid2"_s);
    auto *total = child<QLabel>(*w, u"lhj"_s);
    ASSERT_TRUE(search && grid && total);
    EXPECT_EQ(w->windowTitle(), u"录入消费数据");
    EXPECT_EQ(child<QGroupBox>(*w, u"GroupBox2"_s)->title(), u"A01 脚踏船->消费清单");
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit3"_s)->text(), u"A01");
    EXPECT_EQ(child<QComboBox>(*w, u"ComboBox1"_s)->currentText(), u"所有类别");
    EXPECT_TRUE(search->hasFocus());
    // Four items are listed before any search; the filter below narrows them to three.
    EXPECT_EQ(w->items().size(), 4);

    // Upper-case initials find the items and the boat type; the arrows move the grid, not the focus.
    QTest::keyClicks(search, u"KL"_s);
    ASSERT_EQ(w->items().size(), 3);
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Down);
    QTest::keyClick(search, Qt::Key_Down); // stays on the last
    EXPECT_EQ(grid->currentIndex().row(), 2);
    QTest::keyClick(search, Qt::Key_Up);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_TRUE(search->hasFocus());
    search->clear();

    // After the add, focus returns to the emptied search box and the quantity box is cleared for
    // the next item.
    enter(*w, u"KL"_s, u"可乐"_s, u"3"_s);
    EXPECT_TRUE(search->hasFocus());
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit2"_s)->text().isEmpty());
    // An empty quantity keeps the preset 1, as the row "2 矿泉水 1" shows.
    enter(*w, u"kqs"_s, u"矿泉水"_s, {});
    enter(*w, u"gp"_s, u"果盘"_s, u"2"_s);
    EXPECT_EQ(rows(*w), (QStringList {u"1 可乐 3"_s, u"2 矿泉水 1"_s, u"3 果盘 2"_s}));
    EXPECT_EQ(w->lineGrid()->currentIndex().row(), 2);
    // Three colas at 5 give 15 (stored as xsje below), one 矿泉水 gives 3 and two 果盘 give 6.6666, for
    // 24.6666 in all. The 3 for the water is confirmed when the total drops to 21.6666 after it is
    // deleted.
    EXPECT_EQ(total->text(), u"24.6666");
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();

    const auto first = openLines(db(), u"A01"_s).first();
    EXPECT_EQ(first.fjmc, u"A01 脚踏船");
    EXPECT_EQ(first.czy, u"admin");
    EXPECT_EQ(first.xsje, Money::fromString(u"15"));

    // Double-click on the second line deletes it after the question; the rest are numbered again.
    QTableView *lines = w->lineGrid();
    // Queues a yes for the confirmation question that the double-click raises.
    messages.answers = {true};
    // Targets column 1 of the second line; the plain click first makes that line current before
    // the double-click.
    const QPoint at = lines->visualRect(lines->model()->index(1, 1)).center();
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(lines->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除项目名称为：矿泉水的记录吗？"_s});
    // The remaining lines are renumbered, so 果盘 moves from 3 to 2.
    EXPECT_EQ(rows(*w), (QStringList {u"1 可乐 3"_s, u"2 果盘 2"_s}));
    EXPECT_EQ(total->text(), u"21.6666");

    // F7: the pre-checkout slip in preview.
    QTest::keyClick(w.get(), Qt::Key_F7);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed[0].pages[0].textList().contains(u"预打印结算单"_s));

    // Staged at another PC meanwhile: the add is refused with the message and nothing is written.
    auto pc2 = secondConnection();
    // A01 is staged through another connection after this window opened, which must block further
    // adds here.
    stage(u"A01"_s, *pc2);
    enter(*w, u"kl"_s, u"可乐"_s, {});
    EXPECT_EQ(messages.shown, QStringList {u"此船已准备结帐了，不能修改消费数据！"_s});
    // Still only the two lines left after the deletion, so the refused add wrote nothing.
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(search->hasFocus());
}

// Clicked into, the quantity's "1" is selected: typing 2 books 2, not 12.
TEST_P(ConsumptionWindowTest, ClickingIntoTheQuantitySelectsIt)
{
    RecordingMessages messages;
    auto w = window();
    auto *amount = child<QLineEdit>(*w, u"Edit2"_s);
    // Clicks near the right edge, where the caret would otherwise land after the 1 and typing 2
    // would give 12.
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() - 4, amount->height() / 2));
    ASSERT_TRUE(amount->hasFocus());
    EXPECT_EQ(amount->selectedText(), u"1");
    QTest::keyClicks(amount, u"2"_s);
    EXPECT_EQ(amount->text(), u"2");

    // A second click inside the focused box places the caret as usual.
    QTest::mouseClick(amount, Qt::LeftButton, {}, QPoint(amount->width() - 4, amount->height() / 2));
    QTest::keyClicks(amount, u"5"_s);
    EXPECT_EQ(amount->text(), u"25");
}

TEST_P(ConsumptionWindowTest, ReturnGiftAndPackageThroughTheirDialogs)
{
    RecordingMessages messages;
    // Sets up a package 双人餐 holding one 烤肋排 at 30, plus an existing line of 3 colas.
    addPackageItem(u"双人餐"_s, u"烤肋排"_s, u"1"_s, u"30"_s);
    added(u"可乐"_s, u"3"_s);
    auto w = window();

    // The callback confirms twice: 5 is refused because only 3 were sold, then 2 is accepted with
    // a reason.
    w->setReturnDialog([&](QWidget *parent, const ReturnForm &form) {
        TFormtdgl d(context(), form, parent);
        EXPECT_EQ(child<QLineEdit>(d, u"Edit3"_s)->text(), u"3");
        child<QLineEdit>(d, u"Edit3"_s)->setText(u"5"_s);
        d.confirm(); // too many: the dialog stays for another quantity
        EXPECT_EQ(d.result(), 0);
        child<QLineEdit>(d, u"Edit3"_s)->setText(u"2"_s);
        child<QComboBox>(d, u"ComboBox1"_s)->setEditText(u"坏了"_s);
        d.confirm();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    QTest::keyClick(w.get(), Qt::Key_F3);
    EXPECT_EQ(messages.shown, (QStringList {u"退单数量不能大于3！"_s, u"退单成功！"_s}));
    // The return is added as a new negative line, so the total is 3 × 5 - 2 × 5 = 5.
    EXPECT_EQ(rows(*w), (QStringList {u"1 可乐 3"_s, u"2 可乐(退单) -2"_s}));
    EXPECT_EQ(child<QLabel>(*w, u"lhj"_s)->text(), u"5");

    // A return line cannot be given free.
    messages.shown.clear();
    bool giftShown = false;
    w->setGiftDialog([&](QWidget *, const GiftForm &) { giftShown = true; });
    // Makes the return line current before F6, so the gift callback is never reached.
    w->lineGrid()->setCurrentIndex(w->lineGrid()->model()->index(1, 0));
    QTest::keyClick(w.get(), Qt::Key_F6);
    EXPECT_FALSE(giftShown);
    EXPECT_EQ(messages.shown, QStringList {u"项目名称为：可乐已经退单了！"_s});

    // F4: the package replaces the lines.
    messages.shown.clear();
    // The callback first confirms with no package chosen and gets the message, then picks the
    // first package and confirms again.
    w->setPackageDialog([&](QWidget *parent, const QString &boat) {
        TFormtc d(context(), boat, parent);
        d.show();
        d.confirm(); // nothing chosen yet
        EXPECT_EQ(messages.shown, QStringList {u"请先选择套餐！"_s});
        child<QComboBox>(d, u"ComboBox1"_s)->setCurrentIndex(0);
        d.confirm();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    QTest::keyClick(w.get(), Qt::Key_F4);
    // The package line replaces both cola lines, leaving the package's 30 as the total.
    EXPECT_EQ(rows(*w), (QStringList {u"1 烤肋排 1"_s}));
    EXPECT_EQ(child<QLabel>(*w, u"lhj"_s)->text(), u"30");
}

// Instantiates the parameterised ConsumptionWindowTest cases through the project's backend macro.
QUORVEL_BACKENDS(ConsumptionWindowTest);

} // namespace
