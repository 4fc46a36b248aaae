/*
 * Tests TFormklx, the grid editor for rows of the fyklxb card-type table. A row is entered cell by
 * cell, with Return moving through klx, jfl, zk, sfymm and sfczk in turn. Return in the last
 * column stores the row and starts a new one, while a check box toggled on a stored row is written
 * at once. The buttons add, delete, save and close the window. stored() and types() read fyklxb
 * back to see what reached the table.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cards/ui/tformklx.h"
#include "support/apptest.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CardTypeWindowTest : public AppTest {
protected:
    std::unique_ptr<TFormklx> window()
    {
        auto w = std::make_unique<TFormklx>(context());
        // WA_DeleteOnClose is turned off so the unique_ptr stays the only owner, and the window
        // survives the close button, which a test checks hides it.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    std::optional<Row> stored(const QString &klx)
    {
        return db().selectOne(u"select jfl, zk, sfymm, sfczk from fyklxb where klx = :klx"_s, {{u"klx"_s, klx}});
    }
    qint64 types() { return count(u"select count(*) from fyklxb"_s); }
};

TEST_P(CardTypeWindowTest, AddsATypeThroughTheGridAndSavesAToggledFlagAtOnce)
{
    RecordingMessages messages;
    auto w = window();
    EXPECT_EQ(w->objectName(), u"Formklx");
    EXPECT_EQ(w->windowTitle(), u"会员类型设置");
    EXPECT_EQ(child<QLabel>(*w, u"Label1"_s)->text(), u"提示：如不打折设置折扣为：10");
    auto *grid = w->grid();

    // A new row appears with focus in the klx column.
    click(w.get(), u"spSkinButton1"_s); // "新增"
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(currentColumn(grid), u"klx");
    auto *name = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(name);
    name->insert(u"金卡"_s);
    enter(name);
    auto *rate = openEditor<QLineEdit>(grid);
    ASSERT_TRUE(rate);
    QTest::keyClicks(rate, u"5"_s);
    enter(rate);
    // The empty zk is later stored as 10, the no-discount value named in Label1.
    EXPECT_EQ(currentColumn(grid), u"zk"); // left empty: no discount
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(currentColumn(grid), u"sfymm");
    QTest::keyClick(grid, Qt::Key_Space); // a new row's flag goes with the row
    // types() is still 0, which proves that toggling the flag on an unsaved row writes nothing.
    EXPECT_EQ(types(), 0);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(currentColumn(grid), u"sfczk");

    // Enter in the last column stores the row and starts the next one at its name.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u',').toStdString();
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(currentColumn(grid), u"klx");
    auto gold = stored(u"金卡"_s);
    ASSERT_TRUE(gold);
    // Stored values: jfl is 5 as typed, zk is 10 from the empty cell, sfymm is 1 from the space
    // and sfczk is 0 because it was never toggled.
    EXPECT_DOUBLE_EQ(dbDouble(gold->value(u"jfl"_s)), 5);
    EXPECT_DOUBLE_EQ(dbDouble(gold->value(u"zk"_s)), 10);
    EXPECT_EQ(dbInt(gold->value(u"sfymm"_s)), 1);
    EXPECT_EQ(dbInt(gold->value(u"sfczk"_s)), 0);

    // "保存" on the empty new row: its name is required.
    click(w.get(), u"spSkinButton3"_s);
    EXPECT_EQ(messages.shown, QStringList {u"会员类型不能为空！"_s});
    EXPECT_EQ(types(), 1);
    // cancelCurrent drops the empty new row, so row 0 is the stored type for the click below.
    grid->cancelCurrent();

    // A click on a stored row's check box is saved at once.
    const int storedValue = grid->rowsModel()->def().indexOf(u"sfczk"_s);
    const QRect cell = grid->visualRect(grid->rowsModel()->index(0, storedValue));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dbInt(stored(u"金卡"_s)->value(u"sfczk"_s)), 1);
    EXPECT_EQ(grid->rowsModel()->row(0).number(u"sfczk"_s), 1);
}

TEST_P(CardTypeWindowTest, DeletesOnlyATypeNoCardCarriesAndSaveDropsUnnamedTypes)
{
    RecordingMessages messages;
    // Three types are inserted, one with an empty name; only the first is carried by a card, 8001.
    db().exec(u"insert into fyklxb(klx) values('金卡'), ('银卡'), ('')"_s);
    db().exec(u"insert into fkb(khkh, klx) values('8001', '金卡')"_s);
    auto w = window();
    auto *grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 3);

    // Refused before the question is asked.
    grid->setCurrentIndex(grid->rowsModel()->index(0, 0));
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_EQ(messages.shown, QStringList {u"此会员类型已有会员卡，不能删除！"_s});
    EXPECT_TRUE(messages.asked.isEmpty());

    grid->setCurrentIndex(grid->rowsModel()->index(1, 0));
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除会员类型为：银卡的记录吗？"_s});
    EXPECT_TRUE(stored(u"银卡"_s)); // answered no: kept
    messages.answers = {true};
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_FALSE(stored(u"银卡"_s));
    EXPECT_EQ(grid->rowCount(), 2);

    click(w.get(), u"spSkinButton3"_s); // "保存"
    // Saving drops the unnamed row, leaving one type in the table and in the grid.
    EXPECT_EQ(types(), 1);
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->rowsModel()->row(0).text(u"klx"_s), u"金卡");

    click(w.get(), u"spSkinButton5"_s); // "返回"
    EXPECT_FALSE(w->isVisible());
}

QUORVEL_BACKENDS(CardTypeWindowTest);

} // namespace
