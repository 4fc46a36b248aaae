#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "frontdesk/checkoutfixture.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/ui/tformxhjz.h"
#include "frontdesk/settlement/ui/tformsygl.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Long values must stay readable: no column of a loaded grid is narrower
// than its contents or caption.
class GridSizingTest : public CheckoutFixture {
protected:
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }

    // A boat with a line of a long name and a long amount, timed from the morning.
    void openLongLine()
    {
        addItem({.xmmc = u"特大号豪华双人脚踏船租赁押金"_s, .dl = u"吧台"_s, .xl = u"饮料"_s, .price = u"999999.99"_s});
        open(u"A01"_s, now().addSecs(-3600));
        addOpenLine(u"A01"_s, u"特大号豪华双人脚踏船租赁押金"_s, u"99999"_s, u"999999.99"_s);
    }

    // Grids lay themselves out on timers of the event loop.
    static void settle() { QTest::qWait(50); }

    static void expectColumnsFit(QWidget &w, const char *gridName)
    {
        SCOPED_TRACE(gridName);
        auto *grid = w.findChild<QTableView *>(QLatin1String(gridName));
        ASSERT_TRUE(grid);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const QAbstractItemView *cells = grid;
        for (int i = 0; i < grid->model()->columnCount(); ++i) {
            if (grid->isColumnHidden(i))
                continue;
            const int needed = std::max(cells->sizeHintForColumn(i), grid->horizontalHeader()->sectionSizeHint(i));
            EXPECT_GE(grid->columnWidth(i), needed)
                << grid->model()->headerData(i, Qt::Horizontal).toString().toStdString();
        }
    }
};

// The dialog also stays within the screen, however small.
TEST_P(GridSizingTest, ConsumptionDialogFitsTheScreenAndShowsWholeNamesAndAmounts)
{
    openLongLine();
    const auto handover = consumptionHandover(db(), u"A01"_s);
    ASSERT_TRUE(handover.has_value());
    TFormxhjz w(context(), *handover);
    w.show();
    settle();
    const QSize screen = w.screen()->availableGeometry().size();
    EXPECT_LE(w.width(), screen.width());
    EXPECT_LE(w.height(), screen.height());
    expectColumnsFit(w, "DBGrid1"); // the boat's lines
    expectColumnsFit(w, "DBGrid2"); // the items to choose from
}

TEST_P(GridSizingTest, CashierDeskShowsWholeDates)
{
    openLongLine();
    TFormsygl w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    settle();
    auto *candidates = w.findChild<QTableView *>(u"DBGrid1"_s);
    ASSERT_TRUE(candidates);
    const QPoint at = candidates->visualRect(candidates->model()->index(0, 0)).center();
    QTest::mouseClick(candidates->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(candidates->viewport(), Qt::LeftButton, {}, at);
    settle();
    expectColumnsFit(w, "DBGrid3"); // the staged boats' lines, with three date-times
}

QUORVEL_BACKENDS(GridSizingTest);

} // namespace
