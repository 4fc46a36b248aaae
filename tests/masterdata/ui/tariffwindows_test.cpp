/*
 * Tests the tariff windows: the add dialog TFormxzsz, the list TFormjfsz, the change dialog
 * TFormxgjs and the holiday switch TFormjjrxz, which writes its flag to an ini file. Tariffs go
 * into x_csb, keyed by boat type clx and holiday flag sfjr, and each boat type's price sits in
 * ftlxb. The list's change dialog and exporter are replaced by callbacks, so the tests can see
 * what the list hands over and whether it reloads afterwards. Every tariff dialog shares a
 * TariffBoxes widget, whose numberBoxes are checked by position.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/tglobal.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/ui/tariffboxes.h"
#include "masterdata/ui/tformjfsz.h"
#include "masterdata/ui/tformjjrxz.h"
#include "masterdata/ui/tformxgjs.h"
#include "masterdata/ui/tformxzsz.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TariffWindowsTest : public MasterDataTest {
protected:
    // Renders each row as the boat type followed by the holiday flag, for example "双人船否", so one
    // string checks both key columns.
    QStringList listed(MasterDataGrid *grid)
    {
        QStringList out;
        for (const TableRow &r : grid->rowsModel()->rows())
            out << r.text(u"clx"_s) + r.text(u"sfjr"_s);
        return out;
    }
    // Only the flag, the boat type and the base price vary. Base minutes 60, wait 10, overtime
    // minutes 30 and overtime price 20 are fixed.
    void addTariff(const QString &flag, const QString &type, const QString &price)
    {
        seed::tariff(db(),
            {.clx = type,
                .sfjr = flag,
                .jbsj = u"60"_s,
                .jbjg = price,
                .waitsj = u"10"_s,
                .cgsj = u"30"_s,
                .cgjg = u"20"_s});
    }
};

TEST_P(TariffWindowsTest, TheAddDialogTakesDigitsAndStaysOpen)
{
    RecordingMessages messages;
    addTariff(u"否"_s, u"快艇"_s, u"100"_s);
    TFormxzsz dialog(context());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"新增设置(节假日收费设置)");
    TariffBoxes *boxes = dialog.boxes();
    EXPECT_FALSE(boxes->holidayBox()->isEditable()); // chosen, never typed
    EXPECT_EQ(boxes->holidayBox()->currentText(), QString());
    EXPECT_TRUE(boxes->typeBox()->isEditable());
    EXPECT_EQ(boxes->typeBox()->count(), 1);
    EXPECT_EQ(boxes->typeBox()->currentText(), QString());

    // The holiday flag is checked before anything else, so an empty dialog is refused with that
    // message alone.
    click(&dialog, u"btnSave"_s);
    EXPECT_EQ(messages.shown, QStringList {u"是否节假日不能为空！"_s});

    boxes->holidayBox()->setCurrentText(u"是"_s);
    boxes->typeBox()->setEditText(u"双人船"_s);
    // The boxes are filled in order. Box 0 takes the base minutes and drops the point, so "6.0"
    // becomes 60. Box 1 takes the base price, 50. Box 3 drops the letter, so "2a0" becomes the
    // overtime price 20.
    const QStringList typed {u"6.0"_s, u"50"_s, u"30"_s, u"2a0"_s, u"10"_s};
    for (int i = 0; i < typed.size(); ++i)
        QTest::keyClicks(boxes->numberBoxes().at(i), typed.at(i));
    EXPECT_EQ(boxes->baseMinutesBox()->text(), u"60"); // no decimal point
    messages.shown.clear();
    click(&dialog, u"btnSave"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u',').toStdString();
    const auto row = db().selectOne(u"select jbsj, jbjg, cgjg from x_csb where clx = '双人船' and sfjr = '是'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(Money::fromVariant(row->value(u"jbsj"_s)), Money::fromString(u"60"));
    EXPECT_EQ(Money::fromVariant(row->value(u"cgjg"_s)), Money::fromString(u"20"));
    // Saving also records the base price as the boat type's own price in ftlxb.
    EXPECT_EQ(
        Money::fromVariant(db().scalar(u"select dj from ftlxb where ftlx = '双人船'"_s)), Money::fromString(u"50"));

    // Ready for the next tariff: numbers and type emptied, the new type listed.
    for (QLineEdit *e : boxes->numberBoxes())
        EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(boxes->typeBox()->currentText(), QString());
    // The type box now has two entries because the new type 双人船 was added to its list.
    EXPECT_EQ(boxes->typeBox()->count(), 2);
    EXPECT_EQ(boxes->holidayBox()->currentText(), u"是");
    EXPECT_TRUE(dialog.isVisible());

    // The same pair again is refused.
    boxes->typeBox()->setEditText(u"双人船"_s);
    // Each box gets a valid "1", so the only refusal left is the existing pair of 双人船 and 是.
    for (QLineEdit *e : boxes->numberBoxes())
        QTest::keyClicks(e, u"1"_s);
    click(&dialog, u"btnSave"_s);
    EXPECT_EQ(messages.shown.value(0), u"此船类型的该项收费设置已经存在，不能重复新增！");
}

TEST_P(TariffWindowsTest, TheListQueriesChangesDeletesAndExports)
{
    RecordingMessages messages;
    addTariff(u"否"_s, u"双人船"_s, u"50"_s);
    addTariff(u"是"_s, u"双人船"_s, u"80"_s);
    addTariff(u"否"_s, u"快艇"_s, u"100"_s);
    seed::boatType(db(), {.ftlx = u"双人船"_s, .dj = u"50"_s});
    seed::boatType(db(), {.ftlx = u"快艇"_s, .dj = u"100"_s});
    auto w = std::make_unique<TFormjfsz>(context());
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    EXPECT_EQ(w->windowTitle(), u"交费设置");
    EXPECT_EQ(listed(w->grid()), (QStringList {u"双人船否"_s, u"双人船是"_s, u"快艇否"_s}));
    // Both seeded boat types are listed, and an empty current text means no type filter is
    // applied.
    EXPECT_EQ(w->typeBox()->count(), 2);
    EXPECT_EQ(w->typeBox()->currentText(), QString());

    w->holidayBox()->setCurrentText(u"否"_s);
    // Only ordinary-day tariffs are listed because the holiday box is set to 否.
    click(w.get(), u"btnQuery"_s);
    EXPECT_EQ(listed(w->grid()), (QStringList {u"双人船否"_s, u"快艇否"_s}));

    // "修改" hands the current row to the change dialog; the list is read again afterwards.
    std::optional<TariffInput> handed;
    // The callback receives the current row, 双人船否 after the query, as a TariffInput. Its update
    // stands for a saved change, and row 0 showing 55 proves the list reloaded.
    w->setChangeDialog([&](QWidget *, const TariffInput &current) {
        handed = current;
        db().exec(u"update x_csb set jbjg = 55 where clx = '双人船' and sfjr = '否'"_s);
    });
    click(w.get(), u"btnChange"_s);
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->sfjr, u"否");
    EXPECT_EQ(handed->clx, u"双人船");
    EXPECT_EQ(handed->jbjg, u"50");
    EXPECT_EQ(handed->waitsj, u"10");
    EXPECT_EQ(w->grid()->rowsModel()->row(0).money(u"jbjg"_s), Money::fromString(u"55"));

    int exported = 0;
    // Counts the calls to the exporter. Returning true reports a successful export.
    w->setExporter([&](QTableView *) {
        ++exported;
        return true;
    });
    click(w.get(), u"btnExport"_s);
    EXPECT_EQ(exported, 1);

    // Deleting the ordinary-day tariff of 双人船 keeps the type: its holiday tariff remains.
    messages.answers = {true};
    // The current row is 双人船否. The 否 filter stays active, so 双人船是 does not reappear after the
    // reload.
    click(w.get(), u"btnDelete"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除此条记录吗？"_s});
    EXPECT_EQ(listed(w->grid()), QStringList {u"快艇否"_s});
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from ftlxb where ftlx = '双人船'"_s)), 1);
    messages.answers = {true};
    // 快艇否 was the last tariff of 快艇, so its ftlxb row goes with it.
    click(w.get(), u"btnDelete"_s);
    EXPECT_TRUE(listed(w->grid()).isEmpty());
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from ftlxb where ftlx = '快艇'"_s)), 0);
    click(w.get(), u"btnExport"_s);
    EXPECT_EQ(exported, 1); // nothing to export
}

TEST_P(TariffWindowsTest, TheChangeDialogKeepsThePairAndTakesFractions)
{
    RecordingMessages messages;
    addTariff(u"是"_s, u"双人船"_s, u"80"_s);
    seed::boatType(db(), {.ftlx = u"双人船"_s, .dj = u"50"_s});
    TFormxgjs dialog(context(), {u"是"_s, u"双人船"_s, u"60"_s, u"80"_s, u"30"_s, u"20"_s, u"10"_s});
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"修改计时");
    TariffBoxes *boxes = dialog.boxes();
    // The pair is fixed in this dialog: both key boxes are disabled and only show the values
    // handed in.
    EXPECT_FALSE(boxes->holidayBox()->isEnabled());
    EXPECT_FALSE(boxes->typeBox()->isEnabled());
    EXPECT_EQ(boxes->holidayBox()->currentText(), u"是");
    EXPECT_EQ(boxes->typeBox()->currentText(), u"双人船");

    boxes->baseMinutesBox()->clear();
    // Unlike the add dialog, this dialog keeps the decimal point, so 30.5 is stored as typed.
    QTest::keyClicks(boxes->baseMinutesBox(), u"30.5"_s);
    // Box 1 is the base price, and it also updates the boat type's price in ftlxb from 50 to 90.
    boxes->numberBoxes().at(1)->setText(u"90"_s);
    boxes->numberBoxes().at(2)->clear(); // overtime unit: 1 minute
    click(&dialog, u"btnSave"_s);
    EXPECT_EQ(messages.shown, QStringList {u"修改成功！"_s});
    // A successful change shows its message and then closes the dialog as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto row = db().selectOne(u"select jbsj, cgsj from x_csb"_s);
    EXPECT_EQ(Money::fromVariant(row->value(u"jbsj"_s)), Money::fromString(u"30.5"));
    EXPECT_EQ(Money::fromVariant(row->value(u"cgsj"_s)), Money::fromString(u"1"));
    EXPECT_EQ(Money::fromVariant(db().scalar(u"select dj from ftlxb"_s)), Money::fromString(u"90"));
}

QUORVEL_BACKENDS(TariffWindowsTest);

// Runs without database backends. Only a temporary ini file and a Session are involved.
TEST(HolidaySwitchWindow, SavesTheChosenFlag)
{
    RecordingMessages messages;
    QTemporaryDir dir;
    TGlobal settings(dir.filePath(u"quorvel.ini"_s));
    settings.strsfjr = u"是"_s;
    Session session;
    auto *w = new TFormjjrxz(AppContext {nullptr, &session, &settings});
    QPointer<TFormjjrxz> alive(w);
    w->show();
    EXPECT_EQ(w->windowTitle(), u"节假日选择");
    // The stored flag 是 preselects the holiday button.
    EXPECT_TRUE(w->holidayButton()->isChecked());
    w->weekdayButton()->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton *>(u"btnOk"_s), Qt::LeftButton);
    EXPECT_EQ(settings.strsfjr, u"否");
    // Reading a fresh TGlobal from the same path proves the flag was written to the file, not only
    // to memory.
    EXPECT_EQ(TGlobal(settings.iniPath()).strsfjr, u"否");
    // Deletion scheduled on close runs only when deferred-delete events are processed. After that
    // the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive); // closed

    // A settings file that cannot be written: the error is shown, the flag stays.
    TGlobal unwritable(dir.filePath(u"missing/quorvel.ini"_s));
    unwritable.strsfjr = u"否"_s;
    auto *again = new TFormjjrxz(AppContext {nullptr, &session, &unwritable});
    again->show();
    EXPECT_TRUE(again->weekdayButton()->isChecked());
    again->holidayButton()->setChecked(true);
    QTest::mouseClick(again->findChild<QPushButton *>(u"btnOk"_s), Qt::LeftButton);
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(unwritable.strsfjr, u"否");
    EXPECT_TRUE(again->isVisible());
    // The window was never closed, so the test deletes it itself.
    delete again;
}

} // namespace
