/*
 * Exercises the charge-item query window TFormxmcx, the batch price window TFormsfxmdjxg and the
 * staff register TFormfwydj. The data is two drink items, 可乐 and 雪碧, at 10 each. The windows are
 * created on the heap and shown directly or inside an MDI area. The save-file dialog and help are
 * replaced by recorders, so tests can check the proposed file name and the page opened. Messages
 * and questions go through RecordingMessages, and the answers queued there decide whether delete
 * and adjust go ahead.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "masterdata/chargeitems.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/ui/tformfwydj.h"
#include "masterdata/ui/tformsfxmdjxg.h"
#include "masterdata/ui/tformxmcx.h"
#include "support/recordinghelp.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"
#include "widgets/masterdatawindow.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ItemWindowsTest : public MasterDataTest {
protected:
    void prepare() override
    {
        addDrinkClassAndUnit();
        ChargeItems items(db());
        // The items are saved through the item table, so their stock rows in cpkcb exist. 雪碧 then
        // gets stock 3, which makes its deletion ask the extra question.
        for (const QString &name : {u"可乐"_s, u"雪碧"_s}) {
            TableRow r;
            for (const auto &[column, value] : {std::pair {u"xmmc"_s, name}, {u"dl"_s, u"吧台"_s}, {u"xl"_s, u"饮料"_s},
                     {u"dw"_s, u"瓶"_s}, {u"yhhdj"_s, u"10"_s}, {u"Sfcykc"_s, u"1"_s}})
                r.set(column, value);
            ASSERT_TRUE(items.table().save(r).ok());
        }
        db().exec(u"update cpkcb set kcsl = 3 where xmmc = '雪碧'"_s);
    }
};

TEST_P(ItemWindowsTest, QueryExportsAndDeletesOneItemWithItsStock)
{
    RecordingMessages messages;
    auto *w = new TFormxmcx(context());
    w->show();
    EXPECT_EQ(w->objectName(), u"Formxmcx");
    QTemporaryDir dir;
    QString proposed;
    // Records the proposed name and returns a path in the temporary directory that already ends in
    // .xls.
    w->setSaveDialog([&](QWidget *, const QString &name) {
        proposed = name;
        return dir.filePath(u"items.xls"_s);
    });

    auto *name = w->findChild<QLineEdit *>(u"editName"_s);
    ASSERT_TRUE(name);
    // A name that matches no item brings up the no-data message.
    name->setText(u"没有"_s);
    click(w, u"btnQuery"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据！"_s});
    name->clear();
    click(w, u"btnQuery"_s);
    auto *grid = w->findChild<MasterDataGrid *>(u"DBGrid1"_s);
    ASSERT_EQ(grid->rowCount(), 2);

    // A name typed with its extension gets no second one.
    click(w, u"btnExport"_s);
    // This is the default file name the export proposes.
    EXPECT_EQ(proposed, u"收费项目明细");
    EXPECT_TRUE(QFile::exists(dir.filePath(u"items.xls"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"items.xls.xls"_s)));
    EXPECT_EQ(messages.shown.last(), u"数据已经导出");

    // The item with stock asks twice; the second "no" keeps everything.
    grid->setCurrentIndex(grid->rowsModel()->index(1, 0));
    // Yes to the first question, no to the stock question.
    messages.answers = {true, false};
    click(w, u"btnDelete"_s);
    EXPECT_EQ(messages.asked,
        (QStringList {
            u"您确定要删除项目名称为： 雪碧记录吗？"_s, u"项目名称为： 雪碧还有库存数量，您确定要删除吗？"_s}));
    // The second no keeps both items.
    EXPECT_EQ(count(u"select count(*) from sfxmb"_s), 2);

    messages.answers = {true, true};
    click(w, u"btnDelete"_s);
    EXPECT_EQ(count(u"select count(*) from sfxmb where xmmc = '雪碧'"_s), 0);
    // Confirmed twice, the item and its cpkcb row are both deleted, and the grid drops the row.
    EXPECT_EQ(count(u"select count(*) from cpkcb where xmmc = '雪碧'"_s), 0);
    EXPECT_EQ(grid->rowCount(), 1);
    w->close();
}

TEST_P(ItemWindowsTest, QueryOpensMaximizedOnceAndHandsHelpToTheOpener)
{
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    auto *w = new TFormxmcx(context());
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    // The first show inside the MDI area is maximized.
    EXPECT_TRUE(frame->isMaximized());
    frame->showNormal();
    frame->hide();
    frame->show();
    EXPECT_FALSE(frame->isMaximized()); // the operator's size stays

    RecordingHelp help;
    click(w, u"btnHelp"_s);
    // Help opens the help index as a local file URL.
    EXPECT_EQ(help.opened, QList<QUrl> {QUrl::fromLocalFile(help.indexFile())});
}

TEST_P(ItemWindowsTest, BatchChangeRefusesAnOverlargeCutAndAsksFirst)
{
    RecordingMessages messages;
    auto *w = new TFormsfxmdjxg(context());
    w->show();
    EXPECT_EQ(w->objectName(), u"Formsfxmdjxg");
    click(w, u"btnQuery"_s);
    auto *down = w->findChild<QRadioButton *>(u"rbDown"_s);
    auto *downBox = w->findChild<QLineEdit *>(u"editDown"_s);
    auto *upBox = w->findChild<QLineEdit *>(u"editUp"_s);
    ASSERT_TRUE(down && downBox && upBox);
    // Choosing a cut disables the raise box and enables the cut box.
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_FALSE(upBox->isEnabled());
    EXPECT_TRUE(downBox->isEnabled());

    QTest::keyClicks(downBox, u"-150"_s); // no sign can be typed
    EXPECT_EQ(downBox->text(), u"150");
    click(w, u"btnAdjust"_s);
    // 150 is above 100, so the cut is refused before any question is asked.
    EXPECT_EQ(messages.shown, QStringList {u"下调百分比不能大于100！"_s});
    EXPECT_TRUE(messages.asked.isEmpty());

    downBox->setText(u"25"_s);
    click(w, u"btnAdjust"_s); // answered "no"
    EXPECT_EQ(messages.asked, QStringList {u"您确定要调整查询出来的项目价格吗？"_s});
    // With no yes queued, both prices stay at 10.
    EXPECT_EQ(count(u"select count(*) from sfxmb where yhhdj = 10"_s), 2);

    messages.answers = {true};
    click(w, u"btnAdjust"_s); // 7.5 rounded half to even
    // 10 × (1 − 25/100) = 7.5, which is stored as 8 for both items.
    EXPECT_EQ(count(u"select count(*) from sfxmb where yhhdj = 8"_s), 2);
    w->close();
}

TEST_P(ItemWindowsTest, StaffRegisterPostsOnLeavingARowAndDeletesWithRenumbering)
{
    RecordingMessages messages;
    auto *w = new TFormfwydj(context());
    w->show();
    EXPECT_EQ(w->windowTitle(), u"服务员登记");
    auto *grid = w->grid();
    for (const QString &name : {u"张三"_s, u"李四"_s, u"王五"_s}) {
        // Each add appends a row and makes it current, so the name goes into the new row.
        click(w, u"btnAdd"_s);
        grid->rowsModel()->setData(grid->currentIndex(), name);
    }
    click(w, u"btnSave"_s);
    ASSERT_EQ(count(u"select count(*) from fwydjb"_s), 3);

    // Renaming the first row and moving to another one posts it through the validator.
    const int nameColumn = grid->rowsModel()->def().indexOf(u"Ygxm"_s);
    grid->setCurrentIndex(grid->rowsModel()->index(0, nameColumn));
    // 李四 is already the name of the second row.
    grid->rowsModel()->setData(grid->currentIndex(), u"李四"_s);
    grid->setCurrentIndex(grid->rowsModel()->index(2, nameColumn));
    EXPECT_EQ(messages.shown, QStringList {u"服务员姓名相同不能保存！"_s});
    EXPECT_EQ(grid->currentIndex().row(), 0); // the cursor stays on the refused row
    grid->edit(grid->currentIndex());
    auto *editor = grid->findChild<QLineEdit *>(u"editor_Ygxm"_s);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->maxLength(), 40); // the width of fwydjb.Ygxm
    editor->setText(u"赵六"_s);
    const QModelIndex target = grid->rowsModel()->index(2, nameColumn);
    // Moving with the editor still open commits 赵六 and posts the row.
    grid->setCurrentIndex(target); // the open editor is taken along
    EXPECT_EQ(grid->currentIndex(), target);
    // The committed name is stored with its initials zl under xh 1.
    EXPECT_EQ(dbText(db().scalar(u"select pyjsm from fwydjb where xh = 1"_s)), u"zl");

    grid->setCurrentIndex(grid->rowsModel()->index(1, nameColumn));
    messages.answers = {true};
    click(w, u"btnDelete"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要删除服务员姓名为：李四的记录吗？"_s});
    // 王五 is now numbered 2: the rows after the deleted one are renumbered.
    EXPECT_EQ(count(u"select xh from fwydjb where ygxm = '王五'"_s), 2);
    EXPECT_EQ(grid->rowCount(), 2);
    w->close();
}

QUORVEL_BACKENDS(ItemWindowsTest);

} // namespace
