/*
 * Tests the TFormsygl cashier window by driving it the way a user would, once for each backend
 * instantiated through the project's macro. CashierWindowTest gives every window the same
 * AppContext, built from the fixture's database, session and settings. Its helpers read column 0
 * of a named grid as the list of boat numbers and double-click grid rows. The tests stage boats by
 * double-click or through the search box, then hand them to checkout with F7, the button or
 * checkout(). An injected callback stands in for the checkout dialog. Results are checked in the
 * database rows, the recorded messages and the printed preview.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/rental/ui/tformftgl.h"
#include "frontdesk/settlement/ui/tformqrjz.h"
#include "frontdesk/settlement/ui/tformsygl.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class CashierWindowTest : public CheckoutFixture {
protected:
    // Each call builds a fresh AppContext on the fixture's database, session and settings, so the
    // desk, the board and any dialog made in a callback all work on one state.
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }

    std::unique_ptr<TFormsygl> window()
    {
        auto w = std::make_unique<TFormsygl>(context());
        // Turned off because the unique_ptr owns the window; the first test closes it, and
        // deletion on close would leave that pointer dangling.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Made active so that key clicks sent to it, such as F7, are handled as they are in normal
        // use.
        QApplication::setActiveWindow(w.get());
        return w;
    }
    static QTableView *grid(QWidget &w, const char *name) { return w.findChild<QTableView *>(QLatin1String(name)); }
    // Collects column 0 of every row in the named grid; the tests compare this list as the boat
    // numbers the grid shows.
    static QStringList boats(QWidget &w, const char *name)
    {
        QStringList out;
        QAbstractItemModel *m = grid(w, name)->model();
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->index(i, 0).data().toString();
        return out;
    }
    // Clicks the row's first cell once and then double-clicks it, so the row is already current
    // when the double-click handler runs.
    static void doubleClick(QWidget &w, const char *name, int row)
    {
        QTableView *v = grid(w, name);
        const QPoint at = v->visualRect(v->model()->index(row, 0)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    }
};

// Stages a boat by double-click, hands it to checkout with F7, pays cash with a
// deduction, and finds the bill written, the boat free and the slip previewed.
TEST_P(CashierWindowTest, StagesAndChecksOutThroughTheWindows)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    // A01 has been open 85 minutes and carries 3 drinks at 5, so its staged total is 85.00: 70.00
    // of time fee plus 15.00, the two amounts the slip later lists under zkhje.
    open(u"A01"_s, now().addSecs(-85 * 60));
    open(u"A02"_s, now().addSecs(-3600), u"0"_s);
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);

    TFormftgl board(context());
    board.setAttribute(Qt::WA_DeleteOnClose, false);
    board.show();

    QString shownChange;
    int dialogs = 0;
    auto w = window();
    // The callback runs synchronously inside the F7 handling; a failed ASSERT in it returns only
    // from the lambda, so the outer test checks dialogs and shownChange afterwards.
    w->setCheckoutDialog([&](QWidget *parent, const CheckoutHandover &handover) {
        ++dialogs;
        TFormqrjz dialog(context(), handover, parent);
        dialog.show();
        auto *received = child<QLineEdit>(dialog, "Edit1");
        ASSERT_TRUE(received);
        // The start timer lays the dialog out for cash and takes the deposits as received.
        ASSERT_TRUE(QTest::qWaitFor([&] { return received->text() == u"100"; }, 3000));
        EXPECT_EQ(child<QComboBox>(dialog, "ComboBox1")->currentText(), u"现金结帐");
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit5")->text(), u"85.00");
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit6")->text(), u"A01");
        // Change before any deduction: 100 received less the 85.00 due.
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit2")->text(), u"15.00");
        auto *deduction = child<QLineEdit>(dialog, "Edit7");
        deduction->selectAll();
        QTest::keyClicks(deduction, u"0.5"_s);
        // Read after the deduction is typed: 100 - (85 - 0.5) = 15.50. The value is checked once
        // the dialog has returned.
        shownChange = child<QLineEdit>(dialog, "Edit2")->text();
        QTest::mouseClick(child<QPushButton>(dialog, "spSkinButton5"), Qt::LeftButton);
        EXPECT_TRUE(dialog.isSettled());
        EXPECT_FALSE(dialog.isVisible());
    });

    EXPECT_EQ(boats(*w, "DBGrid1"), (QStringList {u"A01"_s, u"A02"_s}));
    // Staging A01 moves it from DBGrid1 to DBGrid2 with two staged lines, which the slip shows as
    // the drink line and the time fee.
    doubleClick(*w, "DBGrid1", 0);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(boats(*w, "DBGrid1"), QStringList {u"A02"_s});
    EXPECT_EQ(boats(*w, "DBGrid2"), QStringList {u"A01"_s});
    EXPECT_EQ(w->stagedLineCount(), 2);
    EXPECT_EQ(child<QLabel>(*w, "lhj")->text(), u"85.00");

    QTest::keyClick(w.get(), Qt::Key_F7);
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(shownChange, u"15.50");

    // The bill header holds 85 before and 84.5 after the 0.5 deduction, together with the method
    // the dialog preselected.
    const auto hdr = db().selectOne(u"select * from ftxhhzb"_s);
    ASSERT_TRUE(hdr);
    EXPECT_EQ(Money::fromVariant(hdr->value(u"xsje"_s)), m("85"));
    EXPECT_EQ(Money::fromVariant(hdr->value(u"zkhje"_s)), m("84.5"));
    EXPECT_EQ(dbText(hdr->value(u"jzfs"_s)), u"现金结帐");
    EXPECT_EQ(text(u"A01"_s, "fjzt"), u"空闲");
    // The stock row is read after the 3 drinks have been sold.
    EXPECT_EQ(moneyOf(u"select kcsl from cpkcb where xmmc='可乐'"_s), m("97"));

    ASSERT_EQ(printer.previewed.size(), 1);
    const ReportPage &page = printer.previewed[0].pages[0];
    EXPECT_EQ(page.textsFrom(u"qrfjh"_s), QStringList {u"A01"_s});
    EXPECT_EQ(page.textsFrom(u"qsdje"_s), QStringList {u"85.00"_s});
    EXPECT_EQ(page.textsFrom(u"qyfje"_s), QStringList {u"0.5"_s});
    EXPECT_EQ(page.textsFrom(u"qzl"_s), QStringList {u"84.50"_s});
    // The slip lists each staged line's amount, and 70.00 plus 15.00 gives the 85.00 charged.
    EXPECT_EQ(page.textsFrom(u"zkhje"_s), (QStringList {u"70.00"_s, u"15.00"_s}));

    // The desk shows an empty staging; A02 has nothing to pay.
    EXPECT_TRUE(boats(*w, "DBGrid2").isEmpty());
    EXPECT_EQ(w->stagedLineCount(), 0);
    EXPECT_EQ(child<QLabel>(*w, "lhj")->text(), u"");
    messages.shown.clear();
    m_settings->strsfjr = u"否"_s; // no weekday tariff: A02 stages without a time fee
    doubleClick(*w, "DBGrid1", 0);
    // With a zero total, spSkinButton2 shows the message and never calls the dialog callback, so
    // dialogs stays at 1.
    QTest::mouseClick(child<QPushButton>(*w, "spSkinButton2"), Qt::LeftButton);
    EXPECT_EQ(messages.shown, QStringList {u"没有金额无需结帐"_s});
    EXPECT_EQ(dialogs, 1);

    // Unstaging by double-click puts it back.
    doubleClick(*w, "DBGrid2", 0);
    EXPECT_EQ(boats(*w, "DBGrid1"), QStringList {u"A02"_s});
    EXPECT_TRUE(boats(*w, "DBGrid2").isEmpty());

    // Closing the desk refreshes the open board: A01 shows free.
    ASSERT_EQ(board.boats()[0].fjh, u"A01");
    EXPECT_EQ(board.boats()[0].fjzt, u"占用");
    // The desk is closed here but not deleted; the board read on the next line changes only
    // because of this close.
    w->close();
    EXPECT_EQ(board.boats()[0].fjzt, u"空闲");
}

TEST_P(CashierWindowTest, SearchBoxStagesByCardAndReportsWhatItCannotFind)
{
    RecordingMessages messages;
    // A01 has been open an hour with no lines, so it stages at 50.00, the time fee alone.
    open(u"A01"_s, now().addSecs(-3600));
    auto w = window();
    auto *search = child<QLineEdit>(*w, "Edit1");
    ASSERT_TRUE(search);
    QTest::keyClicks(search, u"C-A09"_s);
    QTest::keyClick(search, Qt::Key_Return);
    // An unknown number is reported by message, and nothing is staged.
    EXPECT_EQ(messages.shown, QStringList {u"没有找到此号记录！"_s});

    search->setText(u"C-A01"_s);
    // The button path also stages, and it rewrites the search box to the bare boat number.
    QTest::mouseClick(child<QPushButton>(*w, "spSkinButton5"), Qt::LeftButton);
    EXPECT_EQ(search->text(), u"A01");
    EXPECT_EQ(boats(*w, "DBGrid2"), QStringList {u"A01"_s});
    EXPECT_EQ(child<QLabel>(*w, "lhj")->text(), u"50.00");
}

// The same operator code on two PCs: one settles, the other desk still lists the boat
// as staged until its "结帐" finds nothing to settle and reloads the lists.
TEST_P(CashierWindowTest, CheckoutWithNothingLeftReloadsTheLists)
{
    RecordingMessages messages;
    open(u"A01"_s, now().addSecs(-3600));
    auto w = window();
    doubleClick(*w, "DBGrid1", 0);
    ASSERT_EQ(boats(*w, "DBGrid2"), QStringList {u"A01"_s});

    // A second connection with the same session settles A01, which leaves this desk's staging list
    // stale.
    const auto pc2 = secondConnection();
    CheckoutInput cash;
    cash.methodIndex = 0;
    cash.deduction = u"0"_s;
    ASSERT_TRUE(settleCheckout(*pc2, m_session, cash).ok());

    bool dialogOpened = false;
    w->setCheckoutDialog([&](QWidget *, const CheckoutHandover &) { dialogOpened = true; });
    // Called directly rather than through a key; the callback only records whether the dialog
    // would have opened.
    w->checkout();
    EXPECT_FALSE(dialogOpened);
    EXPECT_EQ(messages.shown, QStringList {u"没有金额无需结帐"_s});
    EXPECT_TRUE(boats(*w, "DBGrid2").isEmpty());
    // A01 is no longer listed in either grid, because the other connection has already settled it.
    EXPECT_TRUE(boats(*w, "DBGrid1").isEmpty());
    EXPECT_EQ(w->stagedLineCount(), 0);
}

// Instantiates the parameterised CashierWindowTest cases through the project's backend macro.
QUORVEL_BACKENDS(CashierWindowTest);

} // namespace
