/*
 * Tests the member query windows on MemberQueryFixture data: the consumption QueryWindow built
 * from memberConsumptionQuery(), and TFormjscscx. Each test sets card, operator or date filters
 * and clicks buttons by name. It then checks rows, totals, recorded messages and previews, the
 * lines handed to the detail opener, and how often the exporter ran.
 */
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "core/dbvalue.h"
#include "reports/memberqueries.h"
#include "reports/memberqueryfixture.h"
#include "reports/ui/tformjscscx.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/querywindow.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

using MemberQueryWindowsTest = MemberQueryFixture;

// One card's vouchers with their totals, the lines of the chosen voucher's
// bill, the preview; a card without vouchers clears grid and totals.
TEST_P(MemberQueryWindowsTest, MemberConsumptionQueriesOpensLinesAndPreviews)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    QueryWindow w(context(), memberConsumptionQuery());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    QStringList opened;
    // This replaces the detail window with a collector that records xmmcbz of each line it
    // receives.
    w.setDetailOpener([&](QWidget *, const Rows &lines) {
        for (const Row &line : lines)
            opened << dbText(line.value(u"xmmcbz"_s));
    });
    w.show();
    EXPECT_EQ(w.objectName(), u"Formfyxhcx");
    EXPECT_EQ(w.windowTitle(), u"会员消费查询");
    EXPECT_EQ(w.findChild<QPushButton *>(u"BitBtn3"_s), nullptr); // no Excel command
    EXPECT_EQ(child<QPushButton>(w, u"BitBtn5"_s)->text(), u"消费明细");
    auto *card = child<QLineEdit>(w, u"khkh"_s);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->text().isEmpty());
    EXPECT_EQ(card->maxLength(), 30); // xhpzhhz.khkh

    // Only the start date is set. The end stays at its default, which leaves XH003 outside the
    // range.
    w.fromEdit()->setText(u"2026-07-01"_s);
    card->setText(u"C001"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u' ').toStdString();
    EXPECT_EQ(w.model()->rowCount(), 1); // XH003 lies after today
    EXPECT_EQ(w.totalTexts(), (QStringList {u"100"_s, u"90"_s}));

    // A current row must be set before BitBtn5, so that its voucher's lines reach the opener.
    w.grid()->setCurrentIndex(w.model()->index(0, 0));
    click(&w, u"BitBtn5"_s);
    EXPECT_EQ(opened, QStringList {u"可乐"_s});

    click(&w, u"BitBtn2"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    // The title is checked as the window prints it, 会员消息汇总表.
    EXPECT_TRUE(printer.previewed.front().pages.front().textList().contains(u"会员消息汇总表"_s));

    card->setText(u"C002"_s);
    w.toEdit()->setText(u"2026-07-13"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据！"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    // An empty result leaves both totals as empty strings.
    EXPECT_EQ(w.totalTexts(), QStringList(2, QString()));
}

// The range starts thirty days back with "..." pickers; an empty result keeps
// the empty grid and says so without the exclamation sign; export needs rows.
TEST_P(MemberQueryWindowsTest, TimeReductionsQueryAndExport)
{
    RecordingMessages messages;
    TFormjscscx w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    int exported = 0;
    // The exporter counts calls and always reports success, because ++exported is at least 1.
    w.setExporter([&](QTableView *) { return ++exported > 0; });
    w.show();
    EXPECT_EQ(w.objectName(), u"Formjscscx");
    // The default range starts thirty days before 2026-07-14.
    EXPECT_EQ(w.fromEdit()->text(), u"2026-06-14");
    EXPECT_EQ(w.toEdit()->text(), u"2026-07-14");
    EXPECT_EQ(w.fromEdit()->button()->text(), u"...");

    click(&w, u"BitBtn1"_s);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(w.model()->rowCount(), 3);
    click(&w, u"BitBtn2"_s);
    EXPECT_EQ(exported, 1);

    w.operatorEdit()->setText(u"王"_s);
    click(&w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据"_s});
    EXPECT_EQ(w.model()->rowCount(), 0);
    // With no rows, export is not called, so the count stays at 1.
    click(&w, u"BitBtn2"_s);
    EXPECT_EQ(exported, 1);
}

QUORVEL_BACKENDS(MemberQueryWindowsTest);

} // namespace
