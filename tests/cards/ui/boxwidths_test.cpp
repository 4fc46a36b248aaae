/*
 * Checks that each text box of the card windows that feeds or searches a column limits its input
 * to that column's width. Each case builds its window through a factory from the test context,
 * finds the QLineEdit by object name, and compares its maxLength with columnWidth() for the table
 * and column. The suite is parameterised over the database backends, so the widths are checked
 * against each backend's schema.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QLineEdit>

#include "cards/refundpasswordfixture.h"
#include "cards/ui/tdgdwfm.h"
#include "cards/ui/tdgdwfmtk.h"
#include "cards/ui/tformblxk.h"
#include "cards/ui/tformczpzb.h"
#include "cards/ui/tformgsbb.h"
#include "cards/ui/tformjfdh.h"
#include "core/columnwidth.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

using CardBoxWidthTest = CardCounterTest;
using Make = std::function<std::unique_ptr<QWidget>(const AppContext &)>;

// Wraps a window type in a factory, so one table can list cases for different window classes.
template<typename Window> Make make()
{
    return [](const AppContext &c) { return std::make_unique<Window>(c); };
}

// Each text box of the card windows that feeds or searches a column holds no
// more than that column does.
TEST_P(CardBoxWidthTest, TextBoxesHoldTheirColumnsWidth)
{
    const struct {
        Make window;
        const char *box;
        const char *table;
        const char *column;
    } cases[] = {
        {make<TFormblxk>(), "Edit1", "fkb", "khkh"},
        {make<TFormblxk>(), "Edit2", "fkb", "khmc"},
        {make<TFormblxk>(), "Edit3", "fkb", "sfzh"},
        {make<TFormblxk>(), "Edit4", "fkb", "addr"},
        {make<TFormblxk>(), "Edit5", "fkb", "tell"},
        {make<TFormblxk>(), "Edit10", "fkb", "csrq"},
        {make<TFormblxk>(), "Edit11", "fkb", "bzsm"},
        {make<TFormczpzb>(), "Edit6", "fkb", "khkh"},
        {make<TFormjfdh>(), "Edit1", "fkb", "khkh"},
        {make<TFormjfdh>(), "Edit8", "jfdhmxb", "sm"},
        {make<TFormgsbb>(), "Edit4", "fkb", "khkh"},
        {make<TFormgsbb>(), "Edit3", "fkb", "khkh"},
        {make<Tdgdwfm>(), "Edit4", "fkb", "khkh"},
        {make<Tdgdwfmtk>(), "Edit2", "fkb", "khkh"},
    };
    for (const auto &c : cases) {
        const auto w = c.window(context());
        // Names the window and the box in any failure, since several cases share a box name.
        SCOPED_TRACE(w->objectName().toStdString() + " " + c.box);
        const int width = columnWidth(QLatin1String(c.table), QLatin1String(c.column));
        // Stops the case when the column has no known positive width, so a missing column cannot
        // pass as a match.
        ASSERT_GT(width, 0);
        EXPECT_EQ(child<QLineEdit>(*w, QLatin1String(c.box))->maxLength(), width);
    }
}

} // namespace

QUORVEL_BACKENDS(CardBoxWidthTest);
