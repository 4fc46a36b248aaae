/*
 * Widget tests of the credit settlement windows on CreditFixture. TFormqdbj lists a chosen unit's
 * signed bills and, on pay, hands the selected bill to a dialog supplied through setPayDialog. The
 * test supplies a Tformqrjzbj built from that handover and drives it through refused and accepted
 * payment methods. TFormqddw is checked as an MDI child of fixed size with its buttons in order,
 * and for finding a unit only by its whole name. RecordingMessages and RecordingPrintService
 * capture message boxes, questions, answers and print jobs for the assertions.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>

#include "frontdesk/creditfixture.h"
#include "frontdesk/settlement/ui/tformqdbj.h"
#include "frontdesk/settlement/ui/tformqddw.h"
#include "frontdesk/settlement/ui/tformqrjzbj.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

using CreditWindowsTest = CreditFixture;

// The picker and its dialog end to end: refusals keep the dialog open, a payment prints and leaves the list.
TEST_P(CreditWindowsTest, AUnitPaysOneOfItsBillsThroughThePicker)
{
    // The two bills belong to different units, so choosing unit index 0 leaves a single row, B1.
    signedBill(u"B1"_s);
    signedBill(u"B2"_s, u"D02"_s);
    RecordingMessages messages;
    RecordingPrintService printer;
    TFormqdbj picker(context());
    bool dialogPaid = false;
    picker.setPayDialog([&](QWidget *parent, const CreditHandover &h) {
        Tformqrjzbj d(context(), h, parent);
        d.show();
        EXPECT_EQ(child<QLineEdit>(d, u"Edit5"_s)->text(), u"90.00");
        EXPECT_EQ(child<QLineEdit>(d, u"Edit4"_s)->text(), u"一号船");
        EXPECT_TRUE(child<QLineEdit>(d, u"Edit1"_s)->isHidden());
        // Confirming with no method, then Arrears, then Credit is refused each time with its own
        // message, in the order checked later, and the dialog stays unpaid.
        d.confirm();
        auto *method = child<QComboBox>(d, u"ComboBox1"_s);
        method->setCurrentIndex(laterindex::Arrears);
        d.confirm();
        method->setCurrentIndex(laterindex::Credit);
        d.confirm();
        EXPECT_FALSE(d.isPaid());

        method->setCurrentIndex(laterindex::CashAndVoucher);
        EXPECT_FALSE(child<QLineEdit>(d, u"Edit1"_s)->isHidden());
        EXPECT_EQ(child<QLabel>(d, u"Label7"_s)->text(), u"其中赠卷金额");
        method->setCurrentIndex(laterindex::Cash);
        child<QLineEdit>(d, u"Edit7"_s)->setText(u"5"_s);
        child<QLineEdit>(d, u"Edit1"_s)->setText(u"100"_s);
        // Change is the tendered amount minus the amount due after Edit7: 100 − (90 − 5) = 15.00,
        // which matches zkhje ending at 85.00.
        EXPECT_EQ(child<QLineEdit>(d, u"Edit2"_s)->text(), u"15.00");
        d.confirm();
        dialogPaid = d.isPaid();
    });

    // Paying before a unit is chosen is refused with a message.
    picker.pay();
    EXPECT_EQ(messages.shown, QStringList {u"请选择挂帐单位！"_s});

    picker.unitBox()->setCurrentIndex(0);
    picker.unitChosen();
    ASSERT_EQ(picker.grid()->rowCount(), 1);
    messages.shown.clear();
    // The confirmation is answered yes, so the supplied dialog runs; after the payment one slip is
    // previewed and B1 leaves the grid.
    messages.answers = {true};
    picker.pay();
    EXPECT_EQ(messages.asked, QStringList {u"您确定要补款流水号为B1"_s});
    EXPECT_TRUE(dialogPaid);
    EXPECT_EQ(messages.shown,
        (QStringList {u"请先选择结帐方式！"_s, u"不能选择这种结帐方式"_s, u"单位挂帐补帐不能选择这种结帐方式"_s}));
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(picker.grid()->rowCount(), 0);
    EXPECT_EQ(money(header(u"B1"_s), "zkhje"), u"85.00");
}

// The unit window keeps its own size inside the main window, with its commands in their order.
TEST_P(CreditWindowsTest, TheUnitWindowIsAFixedChildWithItsCommandsInOrder)
{
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    // addSubWindow makes the sub-window own w, so it is not deleted here.
    auto *w = new TFormqddw(context());
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes keep the frame from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());

    QList<QPushButton *> buttons;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisible())
            buttons << b;
    // Visible buttons are sorted by x so the captions compare in left-to-right screen order.
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList captions;
    for (const QPushButton *b : buttons)
        captions << b->text();
    EXPECT_EQ(captions, (QStringList {u"新增"_s, u"保存"_s, u"删除"_s, u"查询"_s, u"返回"_s, u"帮助&H"_s}));
}

TEST_P(CreditWindowsTest, TheUnitWindowFindsAUnitByItsWholeName)
{
    RecordingMessages messages;
    TFormqddw w(context());
    // The first input, only part of the name, finds nothing and shows the message; the second, the
    // whole name, selects D02 with no further message.
    messages.inputs = {u"乙"_s, u"乙单位"_s};
    w.find();
    EXPECT_EQ(messages.shown, QStringList {u"没有找到您需要的记录,请重新输入完整的单位名称"_s});
    w.find();
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(w.grid()->currentRow()->text(u"dwbh"_s), u"D02");
}

QUORVEL_BACKENDS(CreditWindowsTest);

} // namespace
