/*
 * Runs the operator window Tuserfm on each backend, starting from a single admin operator. The
 * test presses btnAdd, types into the code, name and id boxes, and uses Return to move between
 * them. setPasswordDialog feeds the password prompts. The test then checks the userk row, the grid
 * and which boxes are read-only.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/admintest.h"
#include "admin/ui/tuserfm.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TuserfmTest : public AppTest {
protected:
    void prepare() override
    {
        // Exactly one operator remains, so a rowCount of 2 later counts only the added operator.
        clearOperators(db());
        seed::operatorRow(db(), {.dm = u"admin"_s, .loginuser = u"admin"_s, .userid = u"001"_s, .password = u"1"_s});
    }
};

TEST_P(TuserfmTest, AddsAnOperatorThroughTheWindow)
{
    RecordingMessages messages;
    // The settings pointer is null; this window is built without settings.
    auto *w = new Tuserfm(AppContext {&db(), &m_session, nullptr});
    // Each prompt takes the next entry: nullopt acts as a cancel, then 2468 is the password
    // entered.
    QList<std::optional<QString>> typedPasswords {std::nullopt, u"2468"_s};
    w->setPasswordDialog([&](QWidget *) { return typedPasswords.takeFirst(); });
    w->show();

    auto *grid = child<QTableView>(*w, u"DBGrid1"_s);
    auto *code = child<QLineEdit>(*w, u"editCode"_s);
    auto *name = child<QLineEdit>(*w, u"editName"_s);
    auto *id = child<QLineEdit>(*w, u"editId"_s);
    ASSERT_TRUE(grid && code && name && id);
    EXPECT_EQ(code->text(), u"admin");
    EXPECT_TRUE(code->isReadOnly());

    QTest::mouseClick(child<QPushButton>(*w, u"btnAdd"_s), Qt::LeftButton);
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_FALSE(code->isReadOnly());
    QTest::keyClicks(code, u"010"_s);
    QTest::keyClick(code, Qt::Key_Return);
    name->insert(u"王五"_s); // typed through an input method
    QTest::keyClick(name, Qt::Key_Return);
    QTest::keyClicks(id, u"0a05"_s); // the letter is dropped
    EXPECT_EQ(id->text(), u"005");

    // The first time the password box is cancelled: nothing is stored.
    QTest::keyClick(id, Qt::Key_Return);
    // The cancelled prompt shows only the password-format message, and no 010 row is written.
    EXPECT_EQ(messages.shown, QStringList {u"密码为数字且最长为7位"_s});
    EXPECT_FALSE(db().selectOne(u"select dm from userk where dm = '010'"_s));

    // A second Return prompts again. This time the row is stored and no further message appears.
    QTest::keyClick(id, Qt::Key_Return);
    EXPECT_EQ(messages.shown.size(), 1);
    const auto row = db().selectOne(u"select loginuser, userid, pd from userk where dm = '010'"_s);
    ASSERT_TRUE(row);
    EXPECT_EQ(dbText(row->value(0)), u"王五");
    EXPECT_EQ(dbText(row->value(1)), u"005");
    EXPECT_TRUE(verifyPassword(u"2468"_s, dbText(row->value(2))));

    // The window rests on the new row, in the list.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    // Column 0 of the current row holds the new operator's code, 010.
    EXPECT_EQ(grid->currentIndex().siblingAtColumn(0).data().toString(), u"010");
    EXPECT_TRUE(code->isReadOnly());
    EXPECT_TRUE(name->isReadOnly());
    w->close();
}

QUORVEL_BACKENDS(TuserfmTest);

} // namespace
