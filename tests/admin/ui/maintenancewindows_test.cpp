/*
 * Widget tests for the initialisation, login-log and backup/restore windows. The clock is fixed so
 * date boxes default to a known day. RecordingMessages captures questions and messages and answers
 * questions from a queue; with nothing queued, the comments show the answer is no. WaitBoxWatch
 * records each distinct state of the wait box together with a progress probe taken at paint time.
 * That proves the box was painted before the work changed anything.
 */
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "admin/maintenance.h"
#include "admin/ui/tformcsh.h"
#include "admin/ui/tformrzcx.h"
#include "admin/ui/tformxtbf.h"
#include "core/clock.h"
#include "support/apptest.h"
#include "support/recordingmessages.h"
#include "support/seed.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/rowsetmodel.h"
#include "widgets/ttsfm.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// The wait box as it was painted: its text and what the work had done by then.
class WaitBoxWatch : public QObject {
public:
    // Installs the filter on the whole application so it sees paints of any top-level wait box;
    // the destructor removes it again.
    explicit WaitBoxWatch(std::function<QString()> progress)
        : m_progress(std::move(progress))
    {
        qApp->installEventFilter(this);
    }
    ~WaitBoxWatch() override { qApp->removeEventFilter(this); }
    QStringList painted; // "text|progress", each once

protected:
    // Records the box label plus the progress at that moment, once per distinct pair and in order
    // of first paint; returning false lets painting go on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            if (const auto *box = qobject_cast<Ttsfm *>(watched)) {
                const QString seen = box->label()->text() + u'|' + m_progress();
                if (!painted.contains(seen))
                    painted << seen;
            }
        }
        return false;
    }

private:
    std::function<QString()> m_progress;
};

class MaintenanceWindowsTest : public AppTest {
protected:
    void prepare() override
    {
        // Fixes the clock at 2026-03-10 10:00, which is the date the windows' date boxes are
        // expected to show.
        Clock::set(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        m_session.CurrentUserCode = u"ADMIN"_s;
    }
    void TearDown() override
    {
        // Restores the real clock before the base teardown so later tests do not inherit the fixed
        // time.
        Clock::reset();
        AppTest::TearDown();
    }
    // Used after each long task to check that the wait box was hidden again.
    static bool findVisibleWaitBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<Ttsfm *>(w) && w->isVisible())
                return true;
        return false;
    }
    template<typename W> W *open()
    {
        auto *w = new W(context());
        // Closing the window deletes it, which lets the backup test observe the window closing
        // itself through a QPointer.
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
};

// Whoever was granted the command may run it, not only admin; the wait box is up before any boat
// is freed.
TEST_P(MaintenanceWindowsTest, InitialisationAsksChecksTheDateAndFreesTheBoats)
{
    // A non-admin operator, to show the command is not limited to admin.
    m_session.CurrentUserCode = u"001"_s;
    seed::boat(db(), {.fjh = u"01"_s, .fjzt = u"占用"_s});
    RecordingMessages messages;
    auto *w = open<TFormcsh>();
    EXPECT_EQ(w->windowTitle(), u"系统初始化"_s);
    EXPECT_EQ(w->dateBox()->text(), u"2026-03-10"_s);
    for (int i = 0; i < initGroups().size(); ++i)
        EXPECT_EQ(w->groupBox(i)->isChecked(), initGroups().at(i).group == InitGroup::Consumption) << i;
    const auto occupied = [&] { return count(u"select count(*) from ftb where fjzt<>'空闲'"_s); };

    // No answer is queued, so the confirmation is declined and nothing else happens.
    click(w, u"BitBtn1"_s); // answered no
    EXPECT_EQ(messages.asked, QStringList {u"您确定要初始化吗？"_s});
    EXPECT_TRUE(messages.shown.isEmpty());

    // The confirmation is accepted, but the cleared date is then refused and the boat stays
    // occupied.
    w->dateBox()->clear();
    messages.answers = {true};
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"日期不能为空!"_s});
    EXPECT_EQ(occupied(), 1);

    w->dateBox()->setText(u"2026-03-10"_s);
    messages.shown.clear();
    messages.answers = {true};
    // The probe counts occupied boats; a first paint showing 1 proves the box was up before any
    // boat was freed.
    WaitBoxWatch wait([&] { return QString::number(occupied()); });
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"系统初始化完毕!"_s});
    EXPECT_EQ(occupied(), 0);
    ASSERT_FALSE(wait.painted.isEmpty());
    EXPECT_EQ(wait.painted.first(), u"系统正在初始化数据库,请稍候...|1"_s);
    EXPECT_FALSE(findVisibleWaitBox());
    w->close();
}

TEST_P(MaintenanceWindowsTest, LoginLogListsAndClears)
{
    db().exec(u"insert into yhczrz(yhmc,sbsj,xbsj,drq) values('甲','2026-03-10 08:00','',:d)"_s,
        {{u"d"_s, QDate(2026, 3, 10)}});
    RecordingMessages messages;
    auto *w = open<TFormrzcx>();
    EXPECT_EQ(w->fromBox()->text(), u"2026-03-10"_s);
    // The clear button starts hidden, so the test calls clearLog directly.
    EXPECT_FALSE(w->clearButton()->isVisibleTo(w));

    click(w, u"Button1"_s);
    EXPECT_TRUE(messages.shown.isEmpty());
    ASSERT_EQ(w->model()->rowCount(), 1);
    EXPECT_EQ(w->model()->headerData(1, Qt::Horizontal).toString(), u"上、下班时间"_s);
    EXPECT_EQ(w->model()->row(0).value(u"yhmc"_s).toString(), u"甲"_s);

    // With no queued answer the log is kept; after a yes it is emptied and the requery finds no
    // rows.
    w->clearLog(); // answered no
    EXPECT_EQ(w->model()->rowCount(), 1);
    messages.answers = {true};
    w->clearLog();
    EXPECT_EQ(messages.asked.last(), u"您确定要清空数据吗？"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有查询到您需要的数据！"_s});
    EXPECT_EQ(w->model()->rowCount(), 0);
    w->close();
}

TEST_P(MaintenanceWindowsTest, BackupWindowOffersRestoreToAdminOnly)
{
    m_session.CurrentUserCode = u"001"_s;
    auto *clerk = open<TFormxtbf>();
    // A non-admin operator sees neither the restore button nor option 3.
    EXPECT_FALSE(clerk->restoreButton()->isVisibleTo(clerk));
    EXPECT_FALSE(clerk->radio(3)->isVisibleTo(clerk));
    clerk->close();

    // A leading space and lower case still count as admin.
    m_session.CurrentUserCode = u" admin"_s;
    RecordingMessages messages;
    auto *w = open<TFormxtbf>();
    EXPECT_TRUE(w->restoreButton()->isVisibleTo(w));
    EXPECT_FALSE(w->pathBox()->isEnabled());
    // Label2 is shown only on the Postgres backend.
    EXPECT_EQ(child<QLabel>(*w, u"Label2"_s)->isVisibleTo(w), db().isPostgres());

    w->radio(3)->setChecked(true);
    // Option 3 with no folder chosen is refused with a message.
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请您先选择备份路径！"_s});
    messages.shown.clear();

    QTemporaryDir folder;
    // The folder chooser is injected so no dialog opens; option 2 enables the path box and
    // SpeedButton1 fills it from the chooser.
    w->setFolderChooser([&](QWidget *) { return folder.path(); });
    w->radio(2)->setChecked(true);
    EXPECT_TRUE(w->pathBox()->isEnabled());
    click(w, u"SpeedButton1"_s);
    QPointer<TFormxtbf> alive(w);
    // The probe reports whether the backup file exists yet; an empty first paint proves the box
    // was shown before copying.
    WaitBoxWatch wait([&] { return QFileInfo(backupFileIn(db(), folder.path())).isFile() ? u"copied"_s : u""_s; });
    click(w, u"BitBtn1"_s);
    ASSERT_FALSE(wait.painted.isEmpty());
    EXPECT_EQ(wait.painted.first(), u"系统正在进行数据备份,请稍候...|"_s);
    EXPECT_FALSE(findVisibleWaitBox());
    // On Postgres the backup goes through pg_dump, and only its message is checked here.
    if (db().isPostgres()) {
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_TRUE(messages.shown.first().contains(u"pg_dump"_s));
        w->close();
        return;
    }
    EXPECT_EQ(messages.shown, QStringList {u"数据备份完毕"_s});
    EXPECT_TRUE(QFileInfo::exists(backupFileIn(db(), folder.path())));
    // Flushes deferred deletes so the window's own close after the backup becomes visible.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()); // closed after the backup
}

TEST_P(MaintenanceWindowsTest, RestoreFromAChosenBackup)
{
    if (db().isPostgres())
        GTEST_SKIP() << "a file database only";
    QTemporaryDir folder;
    // A row added after the backup lets the restore be seen removing it.
    ASSERT_TRUE(backupDatabase(db(), folder.path()).ok());
    db().exec(u"insert into qddwb(dwmc) values('后加')"_s);
    RecordingMessages messages;
    auto *w = open<TFormxtbf>();
    w->setFileChooser([&](QWidget *) { return backupFileIn(db(), folder.path()); });

    // Restoring with no source chosen is refused.
    click(w, u"BitBtn2"_s);
    EXPECT_EQ(messages.shown, QStringList {u"请您先选择需恢复的源数据路径！"_s});
    w->radio(3)->setChecked(true);
    click(w, u"SpeedButton2"_s);
    messages.shown.clear();
    messages.answers = {true};
    // A first paint showing 1 row proves the box was up before the restore replaced the data.
    WaitBoxWatch wait([&] { return QString::number(count(u"select count(*) from qddwb"_s)); });
    click(w, u"BitBtn2"_s);
    ASSERT_FALSE(wait.painted.isEmpty());
    EXPECT_EQ(wait.painted.first(), u"系统正在进行数据恢复,请稍候...|1"_s);
    EXPECT_FALSE(findVisibleWaitBox());
    EXPECT_EQ(messages.asked.size(), 1);
    EXPECT_EQ(messages.shown, QStringList {u"数据已经恢复!"_s});
    EXPECT_EQ(count(u"select count(*) from qddwb"_s), 0);
}

QUORVEL_BACKENDS(MaintenanceWindowsTest);

} // namespace
