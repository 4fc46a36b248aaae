#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "stock/stockcount.h"
#include "stock/stockfixture.h"
#include "stock/ui/tformcpck.h"
#include "stock/ui/tformcppd.h"
#include "stock/ui/tformcprk.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/displaydelegate.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class StockWindowsTest : public StockFixture {
protected:
    template<typename W> std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>(context());
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The stock the item list shows for an item, as the grid shows it.
    static QString shownStock(QWidget &w, const QString &item)
    {
        const QTableView *grid = child<QTableView>(w, u"DBGrid1"_s);
        const QAbstractItemModel *model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 2).data().toString() == item)
                return DisplayDelegate::text(model->index(r, 4).data());
        }
        return {};
    }
};

// A receipt typed by keyboard: search by initials, quantity, price, Enter adds; a bad quantity
// gets its message; save archives under the shown number and shows the next one.
TEST_P(StockWindowsTest, ReceiptByKeyboardThenSave)
{
    RecordingMessages messages;
    auto w = window<TFormcprk>();
    EXPECT_EQ(w->objectName(), u"Formcprk");
    auto *search = child<QLineEdit>(*w, u"Edit1"_s);
    auto *quantity = child<QLineEdit>(*w, u"Edit2"_s);
    auto *price = child<QLineEdit>(*w, u"Edit3"_s);
    auto *number = child<QLineEdit>(*w, u"Edit4"_s);
    auto *lines = child<QTableView>(*w, u"DBGrid2"_s);
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_EQ(number->text(), u"RK26030100100001");
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit5"_s)->text(), u"张三");
    EXPECT_EQ(child<QTableView>(*w, u"DBGrid1"_s)->model()->rowCount(), 3);

    QTest::keyClicks(search, u"KQ"_s);
    EXPECT_EQ(child<QTableView>(*w, u"DBGrid1"_s)->model()->rowCount(), 1);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(quantity->hasFocus());
    quantity->clear();
    QTest::keyClick(quantity, Qt::Key_Return);
    QTest::keyClick(price, Qt::Key_Return);
    EXPECT_EQ(messages.shown, QStringList {u"入库数量不能为空或零！"_s});
    EXPECT_EQ(lines->model()->rowCount(), 0);

    QTest::keyClicks(quantity, u"4"_s);
    price->clear();
    QTest::keyClicks(price, u"2.5"_s);
    QTest::keyClick(price, Qt::Key_Return);
    ASSERT_EQ(lines->model()->rowCount(), 1);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(quantity->text(), u"1");
    EXPECT_EQ(price->text(), u"0");

    const QString before = shownStock(*w, u"矿泉水"_s);
    click(w.get(), u"spSkinButton1"_s); // 保存
    EXPECT_EQ(lines->model()->rowCount(), 0);
    EXPECT_EQ(number->text(), u"RK26030100100002");
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("14"));
    // The item list shows the stock as stored after the save.
    EXPECT_NE(before, u"14");
    EXPECT_EQ(shownStock(*w, u"矿泉水"_s), u"14");
    EXPECT_EQ(dbText(db().scalar(u"select djh from cprkbbak"_s)), u"RK26030100100001");
}

// An issue line is deleted after the question, named by its item.
TEST_P(StockWindowsTest, IssueLineDeletedAfterTheQuestion)
{
    RecordingMessages messages;
    auto w = window<TFormcpck>();
    EXPECT_EQ(w->windowTitle(), u"产品出库");
    click(w.get(), u"BitBtn1"_s); // 添加: the first listed item, 可乐
    auto *lines = child<QTableView>(*w, u"DBGrid2"_s);
    ASSERT_EQ(lines->model()->rowCount(), 1);
    messages.answers = {false, true};
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_EQ(lines->model()->rowCount(), 1);
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_EQ(lines->model()->rowCount(), 0);
    EXPECT_EQ(messages.asked, QStringList(2, u"您确定要删除项目名称：可乐此条记录吗？"_s));

    // An issue saved: the list shows the lowered stock.
    const Money stock = stockOf(u"可乐"_s);
    click(w.get(), u"BitBtn1"_s);
    click(w.get(), u"spSkinButton1"_s); // 保存
    EXPECT_EQ(stockOf(u"可乐"_s), stock - m("1"));
    EXPECT_EQ(shownStock(*w, u"可乐"_s), (stock - m("1")).toPlainString());
}

// The count window: start (asking before an open count is dropped), type a counted quantity
// into the grid, print, finish.
TEST_P(StockWindowsTest, CountStartEditPrintFinish)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    auto w = window<TFormcppd>();
    auto *classes = child<QComboBox>(*w, u"ComboBox1"_s);
    auto *grid = child<QTableView>(*w, u"DBGrid1"_s);
    classes->setCurrentText(u"饮料"_s);
    click(w.get(), u"spSkinButton1"_s);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_TRUE(messages.asked.isEmpty());

    // Answering no keeps the open count.
    classes->setCurrentIndex(0);
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked, QStringList {u"上次盘点还没有保存，你确定要清除上次的盘点数据吗？"_s});
    EXPECT_EQ(grid->model()->rowCount(), 2);

    auto *model = qobject_cast<QStandardItemModel *>(grid->model());
    ASSERT_NE(model, nullptr);
    const int counted = 5;
    ASSERT_EQ(model->headerData(counted, Qt::Horizontal).toString(), u"盘点实际数量");
    EXPECT_FALSE(model->item(0, 4)->isEditable());
    // Typed down the column: keys a numeric box refuses never reach the cell.
    grid->setCurrentIndex(model->index(0, counted)); // 可乐, 5 on hand
    grid->setFocus();
    for (const QChar c : u"-+a2"_s) {
        QWidget *typedInto = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(typedInto, c.toLatin1());
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on a queued call
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select pdsl from cppdb where xmmc = '可乐'"_s)), m("2"));
    EXPECT_EQ(grid->currentIndex().row(), 1);
    model->setData(model->index(1, counted), u"-1"_s);
    EXPECT_EQ(messages.shown.value(0), u"盘点数量格式不对，应为数字！");

    click(w.get(), u"btnPrint"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_TRUE(printer.previewed[0].pages.value(0).textList().contains(u"-3"_s));

    click(w.get(), u"spSkinButton2"_s);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(stockOf(u"可乐"_s), m("2"));
    EXPECT_EQ(stockOf(u"矿泉水"_s), m("10"));
}

// Another PC started a count afresh while a value was still in the editor: "盘点完成", by mouse
// (the click commits the value) or by key (the command does), finishes neither the count shown
// nor the new one, which the operator has not seen; pressed again, it finishes the new one.
TEST_P(StockWindowsTest, FinishingNeverTakesACountStartedElsewhereMeanwhile)
{
    for (const bool byMouse : {true, false}) {
        SCOPED_TRACE(byMouse ? "mouse" : "key");
        RecordingMessages messages;
        auto w = window<TFormcppd>();
        auto *grid = child<QTableView>(*w, u"DBGrid1"_s);
        child<QComboBox>(*w, u"ComboBox1"_s)->setCurrentText(u"饮料"_s);
        messages.answers = {true};
        click(w.get(), u"spSkinButton1"_s);
        ASSERT_EQ(grid->model()->rowCount(), 2);
        grid->setCurrentIndex(grid->model()->index(0, 5)); // 可乐, 5 on hand
        grid->setFocus();
        QTest::keyClick(grid, '3');
        ASSERT_NE(QApplication::focusWidget(), grid); // the value is still in its editor

        ASSERT_TRUE(startCount(db(), m_session, u"所有类别"_s).ok());
        const qint64 lines = count(u"select count(*) from cppdb"_s);
        auto *finish = child<QPushButton>(*w, u"spSkinButton2"_s);
        if (byMouse)
            QTest::mouseClick(finish, Qt::LeftButton);
        else
            finish->click();
        EXPECT_TRUE(messages.shown.contains(u"此次盘点已经完成！"_s)) << messages.shown.join(u' ').toStdString();
        EXPECT_EQ(count(u"select count(*) from cppdb"_s), lines);
        EXPECT_EQ(count(u"select count(*) from cppdbbak"_s), 0);
        EXPECT_EQ(grid->model()->rowCount(), lines);

        QTest::mouseClick(finish, Qt::LeftButton);
        EXPECT_EQ(count(u"select count(*) from cppdb"_s), 0);
        db().exec(u"delete from cppdbbak"_s);
    }
    EXPECT_EQ(stockOf(u"可乐"_s), m("5"));
}

QUORVEL_BACKENDS(StockWindowsTest);

} // namespace
