/*
 * Exercises TFormsfxm, the charge-item grid. btnAdd appends a row, openEditor and enter fill it
 * column by column, and btnSave posts it into sfxmb, along with a stock row in cpkcb when the
 * stock flag is ticked. The test then checks the stored values as the display delegate shows them.
 * It also checks that toggling a stored row's flag is written at once, and that a duplicate name
 * is refused while the row stays in the grid. prepare seeds the drink class and unit so that the
 * combo editors have entries to choose from.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "masterdata/masterdatatest.h"
#include "masterdata/ui/tformsfxm.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"
#include "widgets/displaydelegate.h"
#include "widgets/masterdatagrid.h"
#include "widgets/masterdatamodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TFormsfxmTest : public MasterDataTest {
protected:
    void prepare() override { addDrinkClassAndUnit(); }
};

TEST_P(TFormsfxmTest, AddsAStockKeptItemThroughTheGrid)
{
    RecordingMessages messages;
    auto *w = new TFormsfxm(context());
    w->show();
    EXPECT_EQ(w->objectName(), u"Formsfxm");
    EXPECT_EQ(w->windowTitle(), u"收费项目设置");
    auto *grid = w->findChild<MasterDataGrid *>(u"DBGrid1"_s);
    ASSERT_TRUE(grid);

    QTest::mouseClick(w->findChild<QPushButton *>(u"btnAdd"_s), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 1);
    // Editing of a new row starts in the item-name column.
    EXPECT_EQ(currentColumn(grid), u"xmmc");

    auto *name = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(name);
    name->insert(u"可乐"_s); // typed through an input method
    // enter commits the editor and moves to the next column, so each following openEditor opens
    // the next cell.
    enter(name);
    // The three combo columns come in order as large class, small class and unit, which the stored
    // dl, xl and dw confirm.
    for (const QString &value : {u"吧台"_s, u"饮料"_s, u"瓶"_s}) {
        auto *box = openEditor<QComboBox>(grid);
        ASSERT_TRUE(box);
        box->setCurrentIndex(box->findText(value));
        enter(box);
    }
    EXPECT_EQ(currentColumn(grid), u"cbdj");
    auto *cost = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(cost);
    QTest::keyClicks(cost, u"2x.5"_s); // the letter is dropped
    EXPECT_EQ(cost->text(), u"2.5");
    enter(cost);
    // This column is the sales price, stored as yhhdj.
    auto *price = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(price);
    QTest::keyClicks(price, u"5"_s);
    enter(price);

    EXPECT_EQ(currentColumn(grid), u"Sfcykc");
    QTest::keyClick(grid, Qt::Key_Space); // ticks the flag of the new row
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from sfxmb"_s)), 0); // posted only by "保存"

    QTest::mouseClick(w->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u',').toStdString();
    const auto item = db().selectOne(u"select iid, xh, dl, xl, dw, cbdj, yhhdj, sfcykc, sfcyjf, pyjsm, ygtc from sfxmb "
                                     "where xmmc = '可乐'"_s);
    ASSERT_TRUE(item);
    // The first item gets sequence number 1.
    EXPECT_EQ(dbInt(item->value(u"xh"_s)), 1);
    EXPECT_EQ(dbText(item->value(u"dl"_s)), u"吧台");
    EXPECT_EQ(dbText(item->value(u"xl"_s)), u"饮料");
    EXPECT_EQ(dbText(item->value(u"dw"_s)), u"瓶");
    EXPECT_EQ(Money::fromVariant(item->value(u"cbdj"_s)), Money::fromString(u"2.5"));
    EXPECT_EQ(Money::fromVariant(item->value(u"yhhdj"_s)), Money::fromString(u"5"));
    EXPECT_EQ(dbInt(item->value(u"sfcykc"_s)), 1);
    EXPECT_TRUE(item->value(u"sfcyjf"_s).isNull());
    // The initials are stored in lower case here: 可乐 gives "kl".
    EXPECT_EQ(dbText(item->value(u"pyjsm"_s)), u"kl");
    EXPECT_TRUE(Money::fromVariant(item->value(u"ygtc"_s)).isZero());
    // Because the stock flag was ticked, saving created a cpkcb row. It holds the small class, the
    // cost 2.5 as its price, and zero stock.
    const auto stock = db().selectOne(u"select cplb, pyjsm, dw, dj, kcsl from cpkcb where xmmc = '可乐'"_s);
    ASSERT_TRUE(stock);
    EXPECT_EQ(dbText(stock->value(u"cplb"_s)), u"饮料");
    EXPECT_EQ(dbText(stock->value(u"pyjsm"_s)), u"kl");
    EXPECT_EQ(Money::fromVariant(stock->value(u"dj"_s)), Money::fromString(u"2.5"));
    EXPECT_TRUE(Money::fromVariant(stock->value(u"kcsl"_s)).isZero());

    // The grid shows what was stored; amounts through the display delegate.
    const QModelIndex costCell = grid->rowsModel()->index(0, 5);
    const auto *display = qobject_cast<DisplayDelegate *>(grid->itemDelegate());
    ASSERT_TRUE(display);
    EXPECT_EQ(display->displayText(grid->rowsModel()->data(costCell), QLocale()), u"2.50");
    EXPECT_EQ(grid->rowsModel()->data(grid->rowsModel()->index(0, 0)).toLongLong(), 1);
    EXPECT_EQ(grid->rowsModel()->data(grid->rowsModel()->index(0, 11)).toString(), u"kl");
    EXPECT_EQ(grid->rowsModel()->data(costCell).value<Money>(), Money::fromString(u"2.5"));

    // A click on a stored row's flag posts at once: unticking stock keeping drops the empty stock row.
    const QModelIndex stockCell = grid->rowsModel()->index(0, 7);
    const QRect cell = grid->visualRect(stockCell);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbInt(db().scalar(u"select sfcykc from sfxmb where xmmc = '可乐'"_s)), 0);
    EXPECT_FALSE(db().selectOne(u"select xmmc from cpkcb where xmmc = '可乐'"_s));
    EXPECT_TRUE(messages.shown.isEmpty());

    // A second item of the same name is refused with the message and stays unsaved in the grid.
    QTest::mouseClick(w->findChild<QPushButton *>(u"btnAdd"_s), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    auto *again = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(again);
    again->insert(u"可乐"_s);
    enter(again);
    // Any entry will do in the three combo columns. The refusal below depends only on the name.
    for (int i = 0; i < 3; ++i) {
        auto *box = openEditor<QComboBox>(grid);
        ASSERT_TRUE(box);
        box->setCurrentIndex(1);
        enter(box);
    }
    QTest::mouseClick(w->findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
    // The duplicate is refused by name. The unsaved row stays in the grid, and sfxmb still holds
    // one row.
    EXPECT_EQ(messages.shown, QStringList {u"项目名称相同！"_s});
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from sfxmb"_s)), 1);
    w->close();
}

QUORVEL_BACKENDS(TFormsfxmTest);

} // namespace
