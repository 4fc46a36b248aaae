/*
 * Tests the top-up window TFormczpzb, its card pick list TFormczkhcx and its registration. The
 * window looks up a partly typed card number and hands the matches to a card picker, which the
 * test replaces with a lambda. It fills the name, phone and amounts of the chosen card. On BitBtn2
 * it credits the card, writes a czpzb voucher and prints it when CheckBox1 is ticked. Balances,
 * voucher rows and previews are read back from the fixture database and RecordingPrintService.
 */
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/windowregistry.h"
#include "cards/topupfixture.h"
#include "cards/ui/tformczkhcx.h"
#include "cards/ui/tformczpzb.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TFormczpzbTest : public TopUpTest {
protected:
    QLineEdit *edit(QWidget &w, const char *name) { return child<QLineEdit>(w, QString::fromLatin1(name)); }
};

// Both cards match the prefix "80". The picker returns index 1, so the second card, 8002, is
// loaded.
TEST_P(TFormczpzbTest, FindsACardThroughThePickListAndTopsItUp)
{
    addCard({.khkh = u"8001"_s, .khmc = u"甲"_s});
    addCard({.khkh = u"8002"_s, .ye = u"30"_s, .cvalue = u"200"_s, .khmc = u"乙"_s, .tell = u"139"_s});
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormczpzb w(context());
    EXPECT_EQ(w.objectName(), u"Formczpzb"_s);
    QStringList offered;
    // The picker receives the matching cards in the order shown to the user and returns the index
    // of the chosen one. The lambda also records the offered numbers.
    w.setCardPicker([&](QWidget *, const QList<TopUpCard> &cards) -> std::optional<int> {
        for (const TopUpCard &c : cards)
            offered << c.khkh;
        return 1;
    });
    w.show();

    // "80" plus Return searches by prefix, not for an exact number.
    QTest::keyClicks(edit(w, "Edit6"), u"80"_s);
    QTest::keyClick(edit(w, "Edit6"), Qt::Key_Return);
    EXPECT_EQ(offered, (QStringList {u"8001"_s, u"8002"_s}));
    EXPECT_EQ(edit(w, "Edit6")->text(), u"8002"_s);
    EXPECT_EQ(edit(w, "Edit1")->text(), u"乙"_s);
    EXPECT_EQ(edit(w, "Edit2")->text(), u"139"_s);
    // Edit3 shows the chosen card's cvalue (200) and Edit4 its balance ye (30).
    EXPECT_EQ(edit(w, "Edit3")->text(), u"200"_s);
    EXPECT_EQ(edit(w, "Edit4")->text(), u"30"_s);

    // Enter in the cash box copies it into the credited amount.
    QTest::keyClicks(edit(w, "Edit7"), u"1x00"_s);
    QTest::keyClick(edit(w, "Edit7"), Qt::Key_Return);
    EXPECT_EQ(edit(w, "Edit5")->text(), u"100"_s);
    // The credited amount is raised to 120 after the copy, so paid and credited differ. The
    // balance becomes 30 + 120 = 150, cvalue becomes 200 + 100 paid = 300, and xsje records the
    // 100 paid.
    edit(w, "Edit5")->setText(u"120"_s);
    child<QCheckBox>(w, u"CheckBox1"_s)->setChecked(true);
    click(&w, u"BitBtn2"_s);

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].endsWith(u"充值成功!"_s)) << messages.shown[0].toStdString();
    EXPECT_EQ(stored(u"ye"_s, u"8002"_s), money("150"));
    EXPECT_EQ(stored(u"cvalue"_s, u"8002"_s), money("300"));
    // 8001 was not chosen and keeps its balance of 30.
    EXPECT_EQ(stored(u"ye"_s, u"8001"_s), money("30"));
    const auto v = db().selectOne(u"select czpzh, khkh, yye, xye, czje, xsje from czpzb"_s);
    ASSERT_TRUE(v);
    EXPECT_EQ(dbText(v->value(u"khkh"_s)), u"8002"_s);
    EXPECT_EQ(Money::fromVariant(v->value(u"xye"_s)), money("150"));
    EXPECT_EQ(Money::fromVariant(v->value(u"xsje"_s)), money("100"));

    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_TRUE(printer.previewed.isEmpty());
    // QList::value returns an empty page, instead of failing, if nothing was rendered.
    const ReportPage voucher = printer.printed[0].pages.value(0);
    EXPECT_EQ(voucher.textsFrom(u"czpzh"_s), QStringList {dbText(v->value(u"czpzh"_s))});
    EXPECT_EQ(voucher.textsFrom(u"yye"_s), QStringList {u"30"_s});
    EXPECT_EQ(voucher.textsFrom(u"xye"_s), QStringList {u"150"_s});
    for (const char *box : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7"})
        EXPECT_TRUE(edit(w, box)->text().isEmpty()) << box;

    // The day's list and a reprint by the number typed without its prefix.
    click(&w, u"BitBtn3"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed[0].pages.value(0).textsFrom(u"khkh"_s), QStringList {u"8002"_s});
    // The voucher number is answered without its first two characters and in lower case. The
    // reprint still finds it and shows the 120 credited in bccz.
    messages.inputs << dbText(v->value(u"czpzh"_s)).mid(2).toLower();
    child<QAction>(w, u"N1"_s)->trigger();
    ASSERT_EQ(printer.previewed.size(), 2);
    EXPECT_EQ(printer.previewed[1].pages.value(0).textsFrom(u"bccz"_s), QStringList {u"120"_s});
}

TEST_P(TFormczpzbTest, RefusalsAreShownAndANumberEditedAfterTheSearchNeedsANewOne)
{
    addCard({.khkh = u"8001"_s});
    addCard({.khkh = u"9001"_s, .ye = u"500"_s});
    // kbz on 7001 marks it as not a stored-value card, so looking it up is refused with
    // noStoredValueCard().
    addCard({.khkh = u"7001"_s, .kbz = u"否"_s});
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormczpzb w(context());
    w.show();
    QLineEdit *number = edit(w, "Edit6");

    QTest::keyClicks(number, u"7001"_s);
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(messages.shown, QStringList {topuptext::noStoredValueCard()});

    number->selectAll();
    QTest::keyClicks(number, u"8001"_s);
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(edit(w, "Edit4")->text(), u"30"_s);
    // Another number typed over the found one: its balance is not the one shown.
    number->selectAll();
    QTest::keyClicks(number, u"9001"_s);
    // Typing over a found number clears the shown balance. BitBtn2 then refuses with findFirst()
    // and changes nothing, rather than crediting 9001.
    EXPECT_TRUE(edit(w, "Edit4")->text().isEmpty());
    edit(w, "Edit5")->setText(u"10"_s);
    click(&w, u"BitBtn2"_s);
    EXPECT_EQ(messages.shown.last(), topuptext::findFirst());
    EXPECT_EQ(count(u"select count(*) from czpzb"_s), 0);
    EXPECT_EQ(stored(u"ye"_s, u"9001"_s), money("500"));

    // Nothing on the day: the list shows nothing.
    click(&w, u"BitBtn3"_s);
    EXPECT_TRUE(printer.previewed.isEmpty());
}

// Three fresh lists check the three ways to accept. Return accepts the current row. BitBtn1
// accepts with the first row current. A double click accepts the clicked row. chosen() is the row
// index.
TEST(TFormczkhcxTest, EnterOrDoubleClickTakesTheCurrentCard)
{
    const QList<TopUpCard> cards {{.khkh = u"8001"_s, .khmc = u"甲"_s}, {.khkh = u"8002"_s, .khmc = u"乙"_s}};
    {
        TFormczkhcx list(cards);
        auto *grid = list.findChild<QTableView *>(u"DBGrid1"_s);
        ASSERT_TRUE(grid);
        EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), u"卡号"_s);
        EXPECT_EQ(grid->model()->data(grid->model()->index(1, 1)).toString(), u"乙"_s);
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(list.chosen(), 1);
        EXPECT_EQ(list.result(), QDialog::Accepted);
    }
    {
        TFormczkhcx list(cards);
        list.findChild<QPushButton *>(u"BitBtn1"_s)->click();
        EXPECT_EQ(list.chosen(), 0);
    }
    {
        TFormczkhcx list(cards);
        list.show();
        auto *grid = list.findChild<QTableView *>(u"DBGrid1"_s);
        const QModelIndex second = grid->model()->index(1, 0);
        grid->setCurrentIndex(second);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
        EXPECT_EQ(list.chosen(), 1);
    }
}

TEST(TFormczpzbRegistryTest, TheMenuOpensTheTopUpWindow)
{
    // windowFactories must hold an entry under the class name so the window can be opened by that
    // name.
    EXPECT_TRUE(windowFactories().contains(u"TFormczpzb"_s));
}

QUORVEL_BACKENDS(TFormczpzbTest);

} // namespace
