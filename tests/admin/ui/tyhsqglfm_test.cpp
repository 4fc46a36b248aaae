/*
 * Runs the rights window Tyhsqglfm with one operator, 007, who starts with no rights. The test
 * chooses 007 in ComboBox1, selects the second row of DBGrid1 and presses btnGrant. That writes
 * yhqxb rows, which DBGrid3 then lists. It then selects the second listed right and presses
 * btnRevoke, which must remove exactly that row. Each grid gets focus before its current row is
 * set.
 */
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/admintest.h"
#include "admin/ui/tyhsqglfm.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TyhsqglfmTest : public AppTest {
protected:
    void prepare() override
    {
        clearOperators(db());
        seed::operatorRow(db(), {.dm = u"007"_s, .loginuser = u"张三"_s, .userid = u"007"_s, .password = u"1"_s});
    }
};

QString caption(QTableView *view, int row)
{
    // Column 0 text of a row; the test uses it as the funccname the revoke must delete.
    return view->model()->index(row, 0).data().toString();
}

TEST_P(TyhsqglfmTest, GrantsTheChosenFunctionAndRevokesIt)
{
    RecordingMessages messages;
    auto w = std::make_unique<Tyhsqglfm>(context());
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto *mains = child<QTableView>(*w, u"DBGrid1"_s);
    auto *rights = child<QTableView>(*w, u"DBGrid3"_s);
    ASSERT_TRUE(mains && rights);
    // At least two rows are needed because row 1 is the one granted.
    ASSERT_GT(mains->model()->rowCount(), 1);
    EXPECT_EQ(rights->model()->rowCount(), 0);

    child<QComboBox>(*w, u"ComboBox1"_s)->setCurrentText(u"007"_s);
    mains->setFocus();
    mains->setCurrentIndex(mains->model()->index(1, 0));
    QTest::mouseClick(child<QPushButton>(*w, u"btnGrant"_s), Qt::LeftButton);
    // One grant can add several rows; the right-hand grid must list every one of them.
    const qint64 granted = count(u"select count(*) from yhqxb where loginuser = '007'"_s);
    ASSERT_GT(granted, 0);
    EXPECT_EQ(rights->model()->rowCount(), granted);

    // The second right listed is revoked, and only that one.
    rights->setFocus();
    rights->setCurrentIndex(rights->model()->index(1, 0));
    const QString revoked = caption(rights, 1);
    QTest::mouseClick(child<QPushButton>(*w, u"btnRevoke"_s), Qt::LeftButton);
    EXPECT_EQ(rights->model()->rowCount(), granted - 1);
    EXPECT_EQ(
        count(u"select count(*) from yhqxb where loginuser = '007' and funccname = :c"_s, {{u"c"_s, revoked}}), 0);
    // Neither granting nor revoking shows any message box.
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
}

QUORVEL_BACKENDS(TyhsqglfmTest);

} // namespace
