/*
 * Drives the change-boat window TFormhct and the merge window TFormhbzh against each backend.
 * Rentals with consumption lines are started through the fixture's open helper. In both windows
 * the source list holds occupied boats. After a change or a merge both lists are read again from
 * the database, so the tests compare their contents before and after.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "frontdesk/mergechangefixture.h"
#include "frontdesk/rental/ui/tformhbzh.h"
#include "frontdesk/rental/ui/tformhct.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ChangeBoatWindowTest : public MergeChangeFixture {
protected:
    AppContext context() { return AppContext {&db(), &m_session, m_settings.get()}; }
    // Collects the item texts of a combo box in order.
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // findText gives -1 for an absent text, and setCurrentIndex(-1) clears the choice.
    static void choose(QComboBox *box, const QString &text) { box->setCurrentIndex(box->findText(text)); }
};

// Moves a rental with two lines to a free boat through the window; afterwards
// the lists show the boats as they now are, and a second press does nothing.
TEST_P(ChangeBoatWindowTest, ChangesTheBoatAndReloadsTheLists)
{
    RecordingMessages messages;
    // Opens A02 with two lines, which the grid lists once A02 is chosen.
    open(u"A02"_s, u"2"_s, u"50"_s, 2);
    TFormhct w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    auto *source = child<QComboBox>(w, u"ComboBox1"_s);
    auto *target = child<QComboBox>(w, u"ComboBox2"_s);
    ASSERT_TRUE(source && target);
    EXPECT_EQ(w.objectName(), u"Formhct");
    EXPECT_EQ(items(source), QStringList {u"A02 脚踏船"_s});
    // The targets are the free boats A01 and A03.
    EXPECT_EQ(items(target), (QStringList {u"A01 脚踏船"_s, u"A03 脚踏船"_s}));
    EXPECT_EQ(child<QLabel>(w, u"Label4"_s)->text(), QString());

    choose(source, u"A02 脚踏船"_s);
    EXPECT_EQ(w.grid()->model()->rowCount(), 2);
    EXPECT_EQ(child<QLabel>(w, u"Label3"_s)->text(), u"合计金额：");
    // Label4 shows the lines' total only after a source is chosen.
    EXPECT_EQ(child<QLabel>(w, u"Label4"_s)->text(), u"20");
    choose(target, u"A03 脚踏船"_s);

    messages.answers = {true};
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要换台吗？"_s});
    EXPECT_EQ(messages.shown, QStringList {u"换船成功！"_s});
    EXPECT_EQ(text(u"A03"_s, "fjzt"), u"占用");
    EXPECT_EQ(text(u"A02"_s, "fjzt"), u"空闲");
    // Both lines move to A03 with the rental.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A03'"_s), 2);

    EXPECT_EQ(items(source), QStringList {u"A03 脚踏船"_s});
    EXPECT_EQ(items(target), (QStringList {u"A01 脚踏船"_s, u"A02 脚踏船"_s}));
    // After the change both lists are reloaded, the source choice is cleared, and the grid and
    // total are emptied.
    EXPECT_EQ(source->currentIndex(), -1);
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_EQ(child<QLabel>(w, u"Label4"_s)->text(), QString());

    // With no source chosen, a second press neither asks nor shows anything.
    messages.answers = {true};
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.shown.size(), 1);
}

// The merge window offers occupied boats on both sides and refuses a boat merged into itself.
TEST_P(ChangeBoatWindowTest, MergeWindowRefusesTheSameBoatAndMergesAnother)
{
    RecordingMessages messages;
    open(u"A01"_s, u"2"_s, u"50"_s, 1);
    open(u"A02"_s, u"2"_s, u"50"_s, 2);
    TFormhbzh w(context());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    auto *source = child<QComboBox>(w, u"ComboBox1"_s);
    auto *target = child<QComboBox>(w, u"ComboBox2"_s);
    ASSERT_TRUE(source && target);
    // Both occupied boats are offered as merge targets.
    EXPECT_EQ(items(target), (QStringList {u"A01 脚踏船"_s, u"A02 脚踏船"_s}));

    choose(source, u"A02 脚踏船"_s);
    choose(target, u"A02 脚踏船"_s);
    click(&w, u"spSkinButton1"_s);
    // The same boat on both sides is refused before any question is asked.
    EXPECT_EQ(messages.shown, QStringList {u"两个船号相同不能合并！"_s});

    choose(target, u"A01 脚踏船"_s);
    messages.answers = {true};
    click(&w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked, QStringList {u"您确定要合并船吗？"_s});
    EXPECT_EQ(messages.shown.last(), u"合并船成功！");
    // A01's one line plus A02's two make three lines on A01, and A02 leaves the source list.
    EXPECT_EQ(count(u"select count(*) from ftxhmxlsb where fjh='A01'"_s), 3);
    EXPECT_EQ(items(source), QStringList {u"A01 脚踏船"_s});
}

QUORVEL_BACKENDS(ChangeBoatWindowTest);

} // namespace
