/*
 * Drives the boat setup window TFormftsz, the price window TFormfyxg and the card-ID dialog
 * TFormxgid with clicks and key presses, against the boat types 双人船 at 35 and 四人船 at 50.5.
 * RecordingMessages records every message shown and every question asked, and answers the
 * questions from the list a test queues. Each test can therefore check the exact texts as well as
 * what reached ftb and ftlxb. The setup window has hooks for its card-ID dialog and its price
 * window. Tests replace these with lambdas that answer directly or run the real window inline.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "masterdata/masterdatatest.h"
#include "masterdata/ui/tformftsz.h"
#include "masterdata/ui/tformfyxg.h"
#include "masterdata/ui/tformxgid.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class BoatWindowsTest : public MasterDataTest {
protected:
    void prepare() override { addBoatTypes(); }

    // The test owns the window. Delete-on-close is turned off, so closing the window does not
    // destroy the object that the unique_ptr deletes.
    std::unique_ptr<TFormftsz> window()
    {
        auto w = std::make_unique<TFormftsz>(context());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static QPushButton *button(QWidget *w, const QString &name) { return w->findChild<QPushButton *>(name); }
    // Types into the current cell and commits it with Enter.
    static void typeCell(MasterDataGrid *grid, const QString &text)
    {
        // An ASSERT inside a void helper returns only from the helper. Its message names the
        // column that opened no line editor.
        auto *editor = openEditor<QLineEdit>(grid);
        ASSERT_TRUE(editor) << currentColumn(grid).toStdString();
        editor->setText(text);
        // Enter commits the edit and moves to the next column.
        enter(editor);
    }
};

TEST_P(BoatWindowsTest, GeneratesABatchOfBoats)
{
    RecordingMessages messages;
    auto w = window();
    EXPECT_EQ(w->windowTitle(), u"船号设置");
    EXPECT_EQ(w->typeBox()->currentText(), u"双人船");
    // The setup price follows the selected type: 35 for 双人船, the type shown first.
    EXPECT_DOUBLE_EQ(m_session.BoatSetupPrice, 35.0);
    EXPECT_EQ(w->letterBox()->count(), 25);
    // No letter is chosen when the window opens.
    EXPECT_EQ(w->letterBox()->currentIndex(), -1);
    EXPECT_TRUE(button(w.get(), u"btnDelete"_s)->isHidden());
    EXPECT_TRUE(button(w.get(), u"btnPrice"_s)->isHidden());

    QTest::keyClicks(w->fromBox(), u"0a8"_s); // letters do not get in
    QTest::keyClicks(w->toBox(), u"10"_s);
    w->typeBox()->setCurrentText(u"四人船"_s);
    EXPECT_DOUBLE_EQ(m_session.BoatSetupPrice, 50.5);
    w->letterBox()->setCurrentText(u"A"_s);
    // From 08 to 10 with letter A this gives A08, A09 and A10. Each is named number, space, type,
    // and priced at the type's 50.5.
    click(w.get(), u"btnGenerate"_s);
    EXPECT_EQ(messages.shown, QStringList {u"设置成功！"_s});
    auto *grid = w->grid();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->rowsModel()->row(0).text(u"fjh"_s), u"A08");
    EXPECT_EQ(grid->rowsModel()->row(2).text(u"fjmc"_s), u"A10 四人船");
    EXPECT_EQ(Money::fromVariant(boat(u"A09"_s)->value(u"bxfy"_s)), Money::fromString(u"50.5"));

    // btnNoLetter clears the letter. With the to box emptied as well, the form is incomplete and
    // nothing is generated.
    click(w.get(), u"btnNoLetter"_s);
    EXPECT_EQ(w->letterBox()->currentText(), QString());
    w->toBox()->clear();
    messages.shown.clear();
    click(w.get(), u"btnGenerate"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请填写完整的信息！"_s});
}

TEST_P(BoatWindowsTest, AddsBindsAndDeletesBoatsInTheGrid)
{
    RecordingMessages messages;
    auto w = window();
    auto *grid = w->grid();
    w->typeBox()->setCurrentText(u"四人船"_s);

    // An appended row starts free, of the chosen type, in the number column.
    click(w.get(), u"btnAdd"_s);
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(currentColumn(grid), u"fjh");
    EXPECT_EQ(grid->rowsModel()->row(0).text(u"fjzt"_s), u"空闲");
    EXPECT_EQ(grid->rowsModel()->row(0).text(u"ftlx"_s), u"四人船");
    // Enter after the number moves to the name column, so the second call types the name.
    typeCell(grid, u"B01"_s);
    typeCell(grid, u"B01 四人船"_s);
    click(w.get(), u"btnSave"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u',').toStdString();
    auto stored = boat(u"B01"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(dbText(stored->value(u"ftlx"_s)), u"四人船");
    // The saved boat has edrs 4, sfjf 0 and the type's price as bxfy.
    EXPECT_EQ(dbInt(stored->value(u"edrs"_s)), 4);
    EXPECT_EQ(dbInt(stored->value(u"sfjf"_s)), 0);
    EXPECT_EQ(Money::fromVariant(stored->value(u"bxfy"_s)), Money::fromString(u"50.5"));

    // Enter in the card-ID column, the last one shown, starts the next boat.
    grid->setCurrentIndex(grid->rowsModel()->index(0, grid->rowsModel()->def().indexOf(u"snr"_s)));
    QTest::keyClick(grid, Qt::Key_Return);
    // The new row also becomes the current one.
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // Left untouched, it is dropped when the cursor moves away.
    grid->setCurrentIndex(grid->rowsModel()->index(0, 0));
    EXPECT_EQ(grid->rowCount(), 1);

    // The card-ID dialog binds the typed ID to the current boat.
    QString asked;
    // Stands in for the card-ID dialog: it receives the current boat's number and returns an ID as
    // if one had been typed.
    w->setCardIdDialog([&](QWidget *, const QString &number) -> std::optional<QString> {
        asked = number;
        return u"0099887766"_s;
    });
    click(w.get(), u"btnCardId"_s);
    EXPECT_EQ(asked, u"B01");
    // The ID is written both to ftb and to the grid row.
    EXPECT_EQ(dbText(boat(u"B01"_s)->value(u"snr"_s)), u"0099887766");
    EXPECT_EQ(grid->rowsModel()->row(0).text(u"snr"_s), u"0099887766");

    // The grid's own delete key, after the question.
    messages.answers = {true};
    // Ctrl+Delete in the grid asks first; the queued yes then removes the boat from ftb and from
    // the grid.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除此条记录吗？"_s});
    EXPECT_FALSE(boat(u"B01"_s));
    EXPECT_EQ(grid->rowCount(), 0);
}

TEST_P(BoatWindowsTest, ClearsEveryBoatAfterAsking)
{
    RecordingMessages messages;
    auto w = window();
    // With an empty grid, the button asks nothing.
    click(w.get(), u"btnClear"_s);
    EXPECT_TRUE(messages.asked.isEmpty()); // nothing to clear

    seed::boat(db(), {.fjh = u"1"_s, .fjmc = u"1 双人船"_s, .fjzt = u"空闲"_s});
    seed::boat(db(), {.fjh = u"2"_s, .fjmc = u"2 双人船"_s, .fjzt = u"占用"_s});
    // Reloads the grid so it shows the rows seeded straight into ftb.
    w->grid()->reload();
    click(w.get(), u"btnClear"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要清除所有桌台数据吗？"_s});
    // The question was asked, but no yes was queued, so both rows stay.
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from ftb"_s)), 2);
    messages.answers = {true};
    click(w.get(), u"btnClear"_s);
    // Once confirmed, every row goes, the occupied boat included.
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from ftb"_s)), 0);
    EXPECT_EQ(w->grid()->rowCount(), 0);
}

TEST_P(BoatWindowsTest, ThePriceWindowFromBoatSetupRepricesTheBoats)
{
    RecordingMessages messages;
    seed::boat(db(), {.fjh = u"1"_s, .fjmc = u"1 双人船"_s, .fjzt = u"空闲"_s, .ftlx = u"双人船"_s, .bxfy = u"35"_s});
    auto w = window();
    bool opened = false;
    // Replaces the price window with a real TFormfyxg run inline. It gets the flag the setup
    // window passes, which is true here.
    w->setPriceWindow([&](QWidget *parent, bool fromBoatSetup) {
        opened = true;
        EXPECT_TRUE(fromBoatSetup);
        TFormfyxg prices(context(), fromBoatSetup, parent);
        prices.show();
        prices.typeBox()->setEditText(u"双人船"_s);
        prices.priceBox()->setText(u"40"_s);
        QTest::mouseClick(prices.findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
        // A successful save empties the type box.
        EXPECT_EQ(prices.typeBox()->currentText(), QString());
        QTest::mouseClick(prices.findChild<QPushButton *>(u"btnReturn"_s), Qt::LeftButton);
    });
    w->changePrices();
    EXPECT_TRUE(opened);
    EXPECT_EQ(messages.shown, QStringList {u"单价修改保存成功！"_s});
    // The save reprices the seeded boat of that type from 35 to 40, as well as the type itself.
    EXPECT_EQ(Money::fromVariant(boat(u"1"_s)->value(u"bxfy"_s)), Money::fromString(u"40"));
    EXPECT_EQ(
        Money::fromVariant(db().scalar(u"select dj from ftlxb where ftlx = '双人船'"_s)), Money::fromString(u"40"));
}

TEST_P(BoatWindowsTest, ThePriceWindowCreatesAndDeletesTypes)
{
    RecordingMessages messages;
    // Opened directly, with the flag set to false.
    TFormfyxg prices(context(), false);
    prices.show();
    EXPECT_EQ(prices.windowTitle(), u"计时费用修改");
    EXPECT_EQ(prices.typeBox()->count(), 2);

    prices.typeBox()->setEditText(u"电瓶船"_s);
    // The letter is refused, so the price becomes 60.
    QTest::keyClicks(prices.priceBox(), u"6x0"_s);
    QTest::mouseClick(prices.findChild<QPushButton *>(u"btnSave"_s), Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList {u"数据保存成功！"_s});
    EXPECT_TRUE(prices.fromBoatSetup()); // every successful save sets it
    const auto type = db().selectOne(u"select dj, pyjsm from ftlxb where ftlx = '电瓶船'"_s);
    ASSERT_TRUE(type);
    EXPECT_EQ(Money::fromVariant(type->value(u"dj"_s)), Money::fromString(u"60"));
    // The initials DPC are generated for the new type.
    EXPECT_EQ(dbText(type->value(u"pyjsm"_s)), u"DPC");
    EXPECT_EQ(prices.typeBox()->count(), 3);

    prices.typeBox()->setCurrentIndex(prices.typeBox()->findText(u"电瓶船"_s));
    // Emitted by hand to run the handler that a user's pick triggers, which fills in the stored
    // price.
    emit prices.typeBox()->textActivated(u"电瓶船"_s);
    EXPECT_EQ(prices.priceBox()->text(), u"60");
    messages.answers = {true};
    QTest::mouseClick(prices.findChild<QPushButton *>(u"btnDelete"_s), Qt::LeftButton);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除此条记录吗？"_s});
    // After the confirmed delete, neither ftlxb nor sfxmb has a row of that name.
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from ftlxb where ftlx = '电瓶船'"_s)), 0);
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from sfxmb where xmmc = '电瓶船'"_s)), 0);
}

TEST_P(BoatWindowsTest, TheCardIdDialogReturnsTheTypedId)
{
    TFormxgid dialog;
    dialog.setBoatNumber(u"A01"_s);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"船号对应卡片ID号");
    // The boat number is shown but cannot be edited.
    EXPECT_TRUE(dialog.boatBox()->isReadOnly());
    EXPECT_EQ(dialog.boatBox()->text(), u"A01");
    QTest::keyClicks(dialog.cardIdBox(), u"12345"_s);
    QTest::keyClick(dialog.cardIdBox(), Qt::Key_Return); // the reader's Enter confirms
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.cardId(), u"12345");
}

QUORVEL_BACKENDS(BoatWindowsTest);

} // namespace
