/*
 * Runs the parameter window TFormqtcs on each database backend that QUORVEL_BACKENDS lists. The
 * fixture gives the settings and the session known values before each test. open() builds the
 * window on the test database and shows it. Each test then finds widgets by object name, types or
 * clicks, and checks the widgets, the database rows and the session. RecordingMessages collects
 * the texts of the message boxes and questions, and supplies the answers to the questions.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "admin/admintest.h"
#include "admin/ui/tformqtcs.h"
#include "masterdata/boattypeservice.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class TFormqtcsTest : public SettingsTest {
protected:
    // These values are what the window must show: edLeft reads 5 from the settings, edCommission
    // reads 3 from the session, and cbDeposit starts on 是.
    void prepare() override
    {
        m_settings->strleft = u"5"_s;
        m_session.CommissionRate = 3;
        m_session.DepositStartsTiming = u"是"_s;
    }

    TFormqtcs *open()
    {
        // Showing the window is part of the test: the test3 row counted later is written when the
        // window is shown.
        auto *w = new TFormqtcs(AppContext {&db(), &m_session, m_settings.get()});
        w->show();
        return w;
    }
};

TEST_P(TFormqtcsTest, ShowsTheParametersAndSavesTheTimingModeAtOnce)
{
    // Emptying test3 first means the count of 1 below can only come from the window itself.
    db().exec(u"delete from test3"_s);
    seed::unit(db(), u"瓶"_s);
    seed::unit(db(), u"份"_s);
    // The table holds 8 while the session holds 3, so the edCommission check shows which of the
    // two the window displays.
    db().exec(u"update dycsb set tcbl = 8"_s);
    RecordingMessages messages;
    auto *w = open();

    auto *units = child<QComboBox>(*w, u"cbUnit"_s);
    ASSERT_TRUE(units);
    EXPECT_EQ(units->count(), 2);
    // Both units are listed, but none is chosen at the start.
    EXPECT_TRUE(units->currentText().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, u"edPassword"_s)->text().isEmpty());
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from test3"_s)), 1); // seeded on show
    EXPECT_EQ(child<QLineEdit>(*w, u"edLeft"_s)->text(), u"5");
    EXPECT_EQ(child<QLineEdit>(*w, u"edCommission"_s)->text(), u"3"); // the rate in force, not the table's
    EXPECT_FALSE(child<QLineEdit>(*w, u"edBoatPrice"_s)->isVisibleTo(w));

    auto *deposit = child<QComboBox>(*w, u"cbDeposit"_s);
    ASSERT_TRUE(deposit);
    EXPECT_FALSE(deposit->isEditable());
    EXPECT_EQ(deposit->currentText(), u"是");
    // The save button writes x_szb.sfqy and also updates the session, so the new timing mode
    // applies without reopening the window.
    deposit->setCurrentText(u"否"_s);
    click(w, u"btnDepositSave"_s);
    EXPECT_EQ(messages.shown, QStringList {u"设置成功！"_s});
    EXPECT_EQ(dbText(db().scalar(u"select sfqy from x_szb"_s)), u"否");
    EXPECT_EQ(m_session.DepositStartsTiming, u"否");
    w->close();
}

TEST_P(TFormqtcsTest, CommissionAndPasswordBoxesShowWhatWasSaved)
{
    RecordingMessages messages;
    auto *w = open();
    auto *rate = child<QLineEdit>(*w, u"edCommission"_s);
    ASSERT_TRUE(rate);
    rate->clear();
    // The box filters its input: the letter is dropped and 5.50 is kept. Saving then shows the
    // value reformatted as 5.5.
    QTest::keyClicks(rate, u"5a.50"_s); // the letter never gets in
    EXPECT_EQ(rate->text(), u"5.50");
    click(w, u"btnCommissionSave"_s);
    EXPECT_EQ(rate->text(), u"5.5");
    // Saving the rate leaves the session's CommissionRate at 3.
    EXPECT_EQ(m_session.CommissionRate, 3);

    auto *password = child<QLineEdit>(*w, u"edPassword"_s);
    click(w, u"btnPasswordSave"_s); // nothing typed: the stored password stays
    QTest::keyClicks(password, u"2468"_s);
    click(w, u"btnPasswordSave"_s);
    EXPECT_TRUE(password->text().isEmpty());
    // The stored ygbh is checked through verifyPassword and not compared as plain text.
    EXPECT_TRUE(verifyPassword(u"2468"_s, dbText(db().scalar(u"select ygbh from test3"_s))));
    // The messages come in press order: the rate save, the press with an empty box, then the press
    // with a typed password.
    EXPECT_EQ(messages.shown, (QStringList {u"保存成功！"_s, u"密码不能为空！"_s, u"密码设置成功！"_s}));
    w->close();
}

TEST_P(TFormqtcsTest, DeletesABoatTypeAfterTheQuestion)
{
    BoatTypeService(db()).createForTariff(u"电瓶船"_s, Money::fromString(u"80"));
    RecordingMessages messages;
    auto *w = open();
    auto *types = child<QComboBox>(*w, u"cbBoatType"_s);
    ASSERT_TRUE(types);
    ASSERT_EQ(types->count(), 1);
    types->setEditText(u"电瓶船"_s);
    click(w, u"btnBoatTypeDelete"_s); // answered no
    EXPECT_EQ(types->count(), 1);
    // Before this list is set, the question gets a no, as the first press shows. With true queued,
    // the second press deletes the type from the combo and from sfxmb.
    messages.answers = {true};
    types->setEditText(u"电瓶船"_s);
    click(w, u"btnBoatTypeDelete"_s);
    EXPECT_EQ(messages.asked, QStringList(2, u"您确定要删除此条记录吗？"_s));
    EXPECT_EQ(types->count(), 0);
    EXPECT_TRUE(types->currentText().isEmpty());
    EXPECT_EQ(dbInt(db().scalar(u"select count(*) from sfxmb"_s)), 0);
    w->close();
}

} // namespace

QUORVEL_BACKENDS(TFormqtcsTest);
