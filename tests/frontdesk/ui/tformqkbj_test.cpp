/*
 * Drives the arrears window TFormqkbj and its payment dialog TFormqrqkbj against each backend. The
 * window lists unpaid bills and previews the chosen one. On BitBtn1 it calls an injected payment
 * hook with an ArrearsHandover. Here the hook runs the real dialog through two refusals and a cash
 * payment, and the window then reloads its bill list. A second test checks the dialog's
 * stored-value card lookup.
 */
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "frontdesk/arrearsfixture.h"
#include "frontdesk/settlement/ui/tformqkbj.h"
#include "frontdesk/settlement/ui/tformqrqkbj.h"
#include "frontdesk/texts.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ArrearsWindowTest : public ArrearsFixture {
protected:
    // The settings pointer is null in these tests.
    AppContext context() { return AppContext {&db(), &m_session, nullptr}; }
};

TEST_P(ArrearsWindowTest, PaysTheChosenBillInCashAndPrintsTheSlip)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    // Adds Q002 beside the fixture's bill, so two bill numbers are listed.
    addArrearsBill(u"Q002"_s);
    TFormqkbj w(context());
    std::optional<bool> paid;
    w.setPaymentDialog([&](const AppContext &c, const ArrearsHandover &handover, QWidget *parent) {
        EXPECT_EQ(handover.due, u"100.00"_s);
        EXPECT_EQ(handover.boatNumber, u"A01"_s);
        TFormqrqkbj dialog(c, handover, parent);
        dialog.show();
        // Nothing chosen yet: refused, and so are the entries that are no payment.
        click(&dialog, u"spSkinButton5"_s);
        auto *method = child<QComboBox>(dialog, u"ComboBox1"_s);
        // Credit shows the qd panel but is still refused, because it is no payment.
        method->setCurrentIndex(laterindex::Credit);
        EXPECT_TRUE(child<QWidget>(dialog, u"qd"_s)->isVisibleTo(&dialog));
        click(&dialog, u"spSkinButton5"_s);
        method->setCurrentIndex(laterindex::Cash);
        auto *deduction = child<QLineEdit>(dialog, u"Edit7"_s);
        // With 10 taken off the 100 due and 100 received, Edit2 shows 10.00.
        deduction->setText(u"10"_s);
        QTest::keyClicks(child<QLineEdit>(dialog, u"Edit1"_s), u"100"_s);
        EXPECT_EQ(child<QLineEdit>(dialog, u"Edit2"_s)->text(), u"10.00"_s);
        click(&dialog, u"spSkinButton5"_s);
        paid = dialog.isPaid();
    });
    w.show();

    auto *numbers = child<QComboBox>(w, u"ComboBox1"_s);
    EXPECT_EQ(numbers->count(), 2);
    EXPECT_EQ(numbers->currentIndex(), -1);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {arrearstext::chooseBill()});

    numbers->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to load the grid.
    emit numbers->activated(0);
    EXPECT_EQ(child<QTableView>(w, u"DBGrid1"_s)->model()->rowCount(), 1);
    click(&w, u"BitBtn3"_s); // the preview of the unpaid bill
    ASSERT_EQ(printer.previewed.size(), 1);

    messages.shown.clear();
    click(&w, u"BitBtn1"_s);
    // paid is set only inside the hook, so this checks both that the hook ran and that the dialog
    // paid.
    ASSERT_EQ(paid, std::optional<bool>(true));
    EXPECT_EQ(messages.shown, (QStringList {checkouttext::chooseMethod(), arrearstext::notAllowed()}));
    // Paying adds a second preview, the slip.
    EXPECT_EQ(printer.previewed.size(), 2);
    EXPECT_EQ(text(u"select jzfs from ftxhhzb where reallsh='Q001'"_s), u"现金结帐"_s);
    // zkhje is the 100 due less the deduction of 10.
    EXPECT_EQ(amount(u"select zkhje from ftxhhzb where reallsh='Q001'"_s), Money::fromString(u"90"));
    // The paid bill has left the list; the grid is empty.
    EXPECT_EQ(numbers->count(), 1);
    EXPECT_EQ(numbers->currentIndex(), -1);
    EXPECT_EQ(child<QTableView>(w, u"DBGrid1"_s)->model()->rowCount(), 0);
}

TEST_P(ArrearsWindowTest, CardNumberShowsHolderBalanceAndDiscountedTotal)
{
    RecordingMessages messages;
    // The handover is built inline with a due of 100.00.
    TFormqrqkbj dialog(context(), {u"Q001"_s, u"一号"_s, u"A01"_s, u"100.00"_s});
    dialog.show();
    child<QComboBox>(dialog, u"ComboBox1"_s)->setCurrentIndex(laterindex::StoredValueCard);
    auto *card = child<QLineEdit>(dialog, u"Edit8"_s);
    EXPECT_TRUE(card->isVisibleTo(&dialog));
    card->setText(u"C1"_s);
    // cardLeft is called directly, as when focus leaves the card field.
    dialog.cardLeft();
    EXPECT_EQ(child<QLineEdit>(dialog, u"Edit10"_s)->text(), u"王先生"_s);
    EXPECT_EQ(child<QLineEdit>(dialog, u"Edit11"_s)->text(), u"100.00"_s);
    EXPECT_TRUE(child<QLineEdit>(dialog, u"Edit11"_s)->isReadOnly());
    // Edit12 shows 90.00 against the 100.00 due.
    EXPECT_EQ(child<QLineEdit>(dialog, u"Edit12"_s)->text(), u"90.00"_s);

    card->setText(u"C9"_s);
    // An unknown card shows noSuchCard and clears the card field.
    dialog.cardLeft();
    EXPECT_EQ(messages.shown, QStringList {arrearstext::noSuchCard()});
    EXPECT_TRUE(card->text().isEmpty());
}

QUORVEL_BACKENDS(ArrearsWindowTest);

} // namespace
