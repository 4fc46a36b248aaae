#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include "frontdesk/reprintfixture.h"
#include "frontdesk/settlement/reopen.h"
#include "frontdesk/settlement/reprint.h"
#include "frontdesk/settlement/ui/tformqrjz.h"
#include "frontdesk/settlement/ui/tformzdbdy.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReprintWindowTest : public ReprintFixture {
protected:
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }

    // Settles the staged boats in the checkout dialog, which previews the slip.
    void settleInDialog(int method, const QString &deduction)
    {
        const Result<CheckoutHandover> h = desk().checkoutHandover();
        ASSERT_TRUE(h.ok());
        TFormqrjz d(context(), h.value);
        d.show();
        d.layoutTimer()->stop();
        d.startLayout();
        child<QComboBox>(d, u"ComboBox1"_s)->setCurrentIndex(method);
        child<QLineEdit>(d, u"Edit7"_s)->setText(deduction);
        d.settle();
        ASSERT_TRUE(d.isSettled()) << d.result().text().toStdString();
    }

    std::unique_ptr<TFormzdbdy> window()
    {
        auto w = std::make_unique<TFormzdbdy>(context());
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
};

// Settle in the checkout dialog, find the bill in the reprint window, print it again: the
// preview is the checkout's slip with the reprint's own labels.
TEST_P(ReprintWindowTest, ReprintsTheSlipTheCheckoutPrinted)
{
    RecordingPrintService printing;
    RecordingMessages messages;
    open(u"A01"_s, at(9, 5));
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    addOpenLine(u"A01"_s, u"炒饭"_s, u"1"_s, u"28.5"_s);
    ASSERT_TRUE(desk().stage(u"A01"_s).ok());
    settleInDialog(10, u"30"_s);
    ASSERT_EQ(printing.previewed.size(), 1);

    auto w = window();
    EXPECT_EQ(w->objectName(), u"Formzdbdy");
    EXPECT_EQ(w->windowTitle(), u"帐单补打印");
    EXPECT_EQ(w->numberBox()->text(), u"");
    EXPECT_EQ(w->fromBox()->text(), u"2026-07-14");
    EXPECT_EQ(w->toBox()->text(), u"2026-07-14");

    // Nothing listed yet: "补打印" does nothing.
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(printing.previewed.size(), 1);

    click(w.get(), u"spSkinButton3"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    ASSERT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->model()->row(0).value(u"jzfs"_s).toString(), u"现金+赠卷");
    EXPECT_EQ(w->model()->row(0).value(u"zjje"_s).toString(), u"30");
    click(w.get(), u"spSkinButton1"_s);
    ASSERT_EQ(printing.previewed.size(), 2);
    const PageModel &original = printing.previewed[0];
    const PageModel &reprint = printing.previewed[1];
    EXPECT_EQ(placed(reprint, reprintOwnLabels()), placed(original, reprintOwnLabels()));
    EXPECT_EQ(textsFrom(reprint, u"QRLabel22"_s), QStringList {u"其中赠卷金额"_s});
    EXPECT_EQ(textsFrom(reprint, u"qyfje"_s), QStringList {u"30"_s});
    EXPECT_EQ(textsFrom(reprint, u"qsdje"_s), QStringList {u"113.5"_s}); // 15 + 28.5 + time fee 70

    // A box that holds no date keeps the list; finding nothing empties it.
    w->fromBox()->setText(u"2026-7-x"_s);
    click(w.get(), u"spSkinButton3"_s);
    EXPECT_EQ(messages.shown, QStringList {reprinttext::badDate()});
    EXPECT_EQ(w->model()->rowCount(), 1);
    w->fromBox()->clear();
    w->numberBox()->setText(u"XH2699"_s);
    click(w.get(), u"spSkinButton3"_s);
    EXPECT_EQ(messages.shown.last(), reprinttext::noData());
    EXPECT_EQ(w->model()->rowCount(), 0);
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(printing.previewed.size(), 2);
}

// A bill another PC reopened after the list was read is not printed from the stale list:
// the window says so and lists the bills as they are now.
TEST_P(ReprintWindowTest, ABillReopenedElsewhereIsNotPrinted)
{
    RecordingPrintService printing;
    RecordingMessages messages;
    open(u"A01"_s, at(9, 5));
    addOpenLine(u"A01"_s, u"可乐"_s, u"3"_s, u"5"_s);
    const SettledBill first = settle({u"A01"_s}, 0);
    open(u"A02"_s, at(9, 10));
    addOpenLine(u"A02"_s, u"可乐"_s, u"1"_s, u"5"_s);
    settle({u"A02"_s}, 0);

    auto w = window();
    click(w.get(), u"spSkinButton3"_s);
    ASSERT_EQ(w->model()->rowCount(), 2);
    const auto pc2 = secondConnection();
    ASSERT_TRUE(reopenBill(*pc2, m_session, first.reallsh).ok());

    w->grid()->selectRow(0);
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown, QStringList {reprinttext::noData()});
    EXPECT_TRUE(printing.previewed.isEmpty());
    ASSERT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->model()->row(0).value(u"fjh"_s).toString(), u"A02");
}

QUORVEL_BACKENDS(ReprintWindowTest);

} // namespace
