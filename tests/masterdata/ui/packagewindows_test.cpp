/*
 * Drives the package creation dialog TFormxztc and the package list TFormtcsz with keys, clicks
 * and recorded message boxes, then checks both the widgets and the rows stored in tcmlb and tcszb.
 * Before each test the fixture seeds the bar items through prepare, and the names and current
 * helpers read a grid's item-name column. RecordingMessages collects every message shown and every
 * question asked. Its answers list supplies the replies, so a test sets it before the click that
 * asks; with the list empty, the shown tests see a question answered as No.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/clock.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/ui/tformtcsz.h"
#include "masterdata/ui/tformxztc.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class PackageWindowsTest : public MasterDataTest {
protected:
    // Seeds the three bar items that the first test expects in the item grid: 可乐, 矿泉水 and 花生.
    void prepare() override { addBarItems(); }

    // The column defaults to the item name, xmmc; the package grid of TFormtcsz is read through
    // tcmc instead.
    static QStringList names(MasterDataGrid *grid, const QString &column = u"xmmc"_s)
    {
        return texts(grid->rowsModel()->rows(), column);
    }
    // Gives an empty string when the grid has no current row, so a comparison fails instead of
    // dereferencing null.
    static QString current(MasterDataGrid *grid)
    {
        const auto row = grid->currentRow();
        return row ? row->text(u"xmmc"_s) : QString();
    }
};

TEST_P(PackageWindowsTest, BuildsAPackageFromTheKeyboard)
{
    RecordingMessages messages;
    TFormxztc dialog(context());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_EQ(dialog.windowTitle(), u"新增套餐");
    EXPECT_EQ(names(dialog.itemGrid()), (QStringList {u"可乐"_s, u"矿泉水"_s, u"花生"_s}));
    EXPECT_EQ(dialog.classBox()->currentText(), u"所有类别");
    EXPECT_EQ(dialog.quantityBox()->text(), u"1");

    // With the name box empty, Return only shows the prompt and the focus stays in place; once a
    // name is there, Return moves on to the search box.
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    EXPECT_EQ(messages.shown, QStringList {u"请输入套餐名称"_s});
    dialog.nameBox()->insert(u"欢乐套餐"_s);
    QTest::keyClick(dialog.nameBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.searchBox());

    // Typed initials in capitals find the lower-case ones; Up and Down move the list, not the focus.
    QTest::keyClicks(dialog.searchBox(), u"K"_s);
    // "K" matches the initials of 可乐 and 矿泉水 but not those of 花生, and the first match becomes
    // current.
    EXPECT_EQ(names(dialog.itemGrid()), (QStringList {u"可乐"_s, u"矿泉水"_s}));
    EXPECT_EQ(current(dialog.itemGrid()), u"可乐");
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
    EXPECT_EQ(current(dialog.itemGrid()), u"矿泉水");
    EXPECT_EQ(dialog.priceBox()->text(), u"3"); // the empty price box takes the sales price
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
    EXPECT_EQ(current(dialog.itemGrid()), u"矿泉水"); // stays on the last row
    QTest::keyClick(dialog.searchBox(), Qt::Key_Up);
    EXPECT_EQ(current(dialog.itemGrid()), u"可乐");
    EXPECT_EQ(dialog.priceBox()->text(), u"3"); // a typed price is kept
    EXPECT_EQ(QApplication::focusWidget(), dialog.searchBox());
    EXPECT_EQ(dialog.searchBox()->text(), u"K");

    // Enter goes to "设置>>>", and Enter there adds the item.
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog.setButton());
    // Clearing here makes the check after the click see only messages raised by adding the item.
    messages.shown.clear();
    QTest::keyClick(dialog.setButton(), Qt::Key_Return);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u',').toStdString();
    EXPECT_EQ(names(dialog.packageGrid()), QStringList {u"可乐"_s});
    EXPECT_EQ(dialog.priceBox()->text(), QString());
    EXPECT_EQ(dialog.searchBox()->text(), QString());
    EXPECT_EQ(dialog.quantityBox()->text(), u"1");
    EXPECT_EQ(QApplication::focusWidget(), dialog.searchBox());
    // Adding the first item also wrote the package header, with initials taken from the name: 欢乐套餐
    // gives H, L, T, C, which makes HLTC.
    EXPECT_EQ(dbText(db().scalar(u"select pyjsmtc from tcmlb where tcmc = '欢乐套餐'"_s)), u"HLTC");

    // The item's own price asks first; No adds nothing.
    dialog.classBox()->setCurrentText(u"小吃"_s);
    // setCurrentText does not emit activated, because Qt emits that signal only for user choices,
    // so the test emits it itself to make the item grid filter by class.
    emit dialog.classBox()->activated(dialog.classBox()->currentIndex());
    EXPECT_EQ(names(dialog.itemGrid()), QStringList {u"花生"_s});
    // Return on an item row fills the empty price box with that item's sales price, which is 8 for
    // 花生.
    QTest::keyClick(dialog.itemGrid(), Qt::Key_Return);
    EXPECT_EQ(dialog.priceBox()->text(), u"8");
    // The quantity box already holds "1", so the typed key appends to it and the quantity becomes
    // 12, as the tcszb check below confirms.
    QTest::keyClicks(dialog.quantityBox(), u"2"_s); // "12"
    click(&dialog, u"btnSet"_s);
    // The price of 8 equals the item's own price, which triggers the question. With no answer
    // queued the reply is No, so the package grid still lists only 可乐.
    EXPECT_EQ(messages.asked, QStringList {u"套餐里的项目单价和原来的单价一样，您还要继续设置吗？"_s});
    EXPECT_EQ(names(dialog.packageGrid()), QStringList {u"可乐"_s});
    messages.answers = {true};
    click(&dialog, u"btnSet"_s);
    EXPECT_EQ(names(dialog.packageGrid()), (QStringList {u"可乐"_s, u"花生"_s}));
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select sl from tcszb where xmmc = '花生'"_s)), Money::fromString(u"12"));

    // "<<<取消" takes the chosen row out at once.
    dialog.packageGrid()->setCurrentIndex(dialog.packageGrid()->rowsModel()->index(1, 0));
    click(&dialog, u"btnUnset"_s);
    EXPECT_EQ(names(dialog.packageGrid()), QStringList {u"可乐"_s});
    // The removal reaches the database as well: one tcszb row is left.
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from tcszb"_s)), 1);
}

TEST_P(PackageWindowsTest, RefusalsGoBackToTheirBox)
{
    RecordingMessages messages;
    TFormxztc dialog(context());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    dialog.nameBox()->setText(u"套餐"_s);
    // "1.2.3" is not a valid amount, so saving refuses it and puts the focus back on the price
    // box.
    dialog.priceBox()->setText(u"1.2.3"_s);
    click(&dialog, u"btnSet"_s);
    EXPECT_EQ(messages.shown, QStringList {u"金额格式不对！"_s});
    EXPECT_EQ(QApplication::focusWidget(), dialog.priceBox());
    dialog.priceBox()->setText(u"2"_s);
    // An empty quantity is saved as 1, which the sl check below shows.
    dialog.quantityBox()->clear();
    click(&dialog, u"btnSet"_s);
    EXPECT_EQ(dialog.quantityBox()->text(), u"1"); // reset after the item was added
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select sl from tcszb"_s)), Money::fromString(u"1"));
    dialog.nameBox()->clear();
    messages.shown.clear();
    click(&dialog, u"btnSet"_s);
    // This refusal comes from the button, and its text ends in "！", unlike the prompt raised by
    // pressing Return in the name box.
    EXPECT_EQ(messages.shown, QStringList {u"请输入套餐名称！"_s});
    EXPECT_EQ(QApplication::focusWidget(), dialog.nameBox());
    EXPECT_TRUE(names(dialog.packageGrid()).isEmpty());
}

TEST_P(PackageWindowsTest, TheListShowsAndDeletesPackages)
{
    RecordingMessages messages;
    seed::package(db(), {.tcmc = u"甲"_s, .pyjsmtc = u"J"_s});
    seed::package(db(), {.tcmc = u"乙"_s, .pyjsmtc = u"Y"_s});
    const QDateTime june3(QDate(2024, 6, 3), QTime(0, 0));
    seed::packageItem(
        db(), {.tcmc = u"甲"_s, .xmmc = u"可乐"_s, .sl = u"2"_s, .dw = u"瓶"_s, .yfhdj = u"4"_s, .djrq = june3});
    seed::packageItem(
        db(), {.tcmc = u"甲"_s, .xmmc = u"花生"_s, .sl = u"1"_s, .dw = u"碟"_s, .yfhdj = u"6"_s, .djrq = june3});
    seed::packageItem(db(),
        {.tcmc = u"乙"_s, .xmmc = u"可乐"_s, .sl = u"1"_s, .dw = u"瓶"_s, .yfhdj = u"4"_s, .djrq = june3.addDays(1)});
    // The unique_ptr owns the window, so WA_DeleteOnClose is turned off; otherwise Qt could delete
    // the window on close and the pointer would free it a second time.
    auto w = std::make_unique<TFormtcsz>(context());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u"套餐设置");
    EXPECT_EQ(names(w->packageGrid(), u"tcmc"_s), (QStringList {u"甲"_s, u"乙"_s}));
    // The item grid follows the current package. At first that is 甲, which has two seeded items.
    EXPECT_EQ(names(w->itemGrid()), (QStringList {u"可乐"_s, u"花生"_s}));
    w->packageGrid()->setCurrentIndex(w->packageGrid()->rowsModel()->index(1, 0));
    EXPECT_EQ(names(w->itemGrid()), QStringList {u"可乐"_s});
    // The row belongs to 乙, which was seeded one day after June 3.
    EXPECT_EQ(w->itemGrid()->rowsModel()->row(0).value(u"djrq"_s).toDate(), QDate(2024, 6, 4));

    messages.answers = {true};
    // Deletes the current item of 乙 after the queued Yes.
    click(w.get(), u"btnDeleteItem"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除项目名称为：可乐的记录吗？"_s});
    EXPECT_TRUE(names(w->itemGrid()).isEmpty());
    EXPECT_EQ(names(w->packageGrid(), u"tcmc"_s), (QStringList {u"甲"_s, u"乙"_s})); // an empty package stays

    w->packageGrid()->setCurrentIndex(w->packageGrid()->rowsModel()->index(0, 0));
    messages.asked.clear();
    // Answering No keeps 甲 and both of its tcszb rows.
    messages.answers = {false};
    click(w.get(), u"btnDeletePackage"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除套餐为：甲的记录吗？"_s});
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from tcszb"_s)), 2);
    messages.answers = {true};
    // On Yes the package goes with its items. The count drops to 0 because 乙's only item was
    // deleted earlier.
    click(w.get(), u"btnDeletePackage"_s);
    EXPECT_EQ(names(w->packageGrid(), u"tcmc"_s), QStringList {u"乙"_s});
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from tcszb"_s)), 0);

    // The creation dialog's packages appear when it closes.
    w->setCreateDialog([&](QWidget *) { seed::package(db(), {.tcmc = u"丙"_s, .pyjsmtc = u"B"_s}); });
    click(w.get(), u"btnAddPackage"_s);
    EXPECT_EQ(names(w->packageGrid(), u"tcmc"_s), (QStringList {u"乙"_s, u"丙"_s}));
}

QUORVEL_BACKENDS(PackageWindowsTest);

} // namespace
