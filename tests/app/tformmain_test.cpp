#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/tformmain.h"
#include "app/windowregistry.h"
#include "core/installdefaults.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/recordinghelp.h"
#include "support/recordingmessages.h"

using namespace quorvel;

namespace {

class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_settings = std::make_unique<TGlobal>(m_dir.filePath(QStringLiteral("quorvel.ini")));
        const QString file = m_dir.filePath(QStringLiteral("dat/ycdb.sqlite"));
        m_savedFactories = windowFactories();
        // Stand-in windows: the board, one that closes everything, one with no rights test.
        windowFactories().insert(QStringLiteral("TFormftgl"), [](const AppContext &) { return new QWidget; });
        windowFactories().insert(QStringLiteral("Tuserfm"), [](const AppContext &) { return new QWidget; });
        windowFactories().insert(QStringLiteral("TFormarsfgl"), [](const AppContext &) { return new QWidget; });
        m_window = std::make_unique<TFormmain>(*m_settings, m_session,
                                               [file](const QString &) { return Tdbhouse::openSqlite(file); });
        m_window->setLoginDelay(0);
    }
    void TearDown() override
    {
        m_window.reset();
        windowFactories() = m_savedFactories;
    }

    // Types into the login dialog once it is up and presses "登录".
    bool loginAs(const QString &code, const QString &password)
    {
        QSignalSpy finished(m_window.get(), &TFormmain::loginFinished);
        QTimer::singleShot(50, [code, password] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(code);
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(password);
            dialog->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
        });
        m_window->show();
        if (!finished.wait(10000))
            return false;
        return finished.first().first().toBool();
    }

    QHash<QString, WindowFactory> m_savedFactories;
    QTemporaryDir m_dir;
    std::unique_ptr<TGlobal> m_settings;
    Session m_session;
    std::unique_ptr<TFormmain> m_window;
    test::RecordingMessages m_messages;
};

TEST_F(MainWindowTest, LogsInThroughTheDialogAndShowsTheOperator)
{
    ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword));
    EXPECT_EQ(m_window->findChild<QLabel *>(QStringLiteral("sb1_operator"))->text(), u"admin");
    EXPECT_EQ(m_window->windowTitle(), u"Wendrel   网络版");
    EXPECT_TRUE(m_window->isCommandEnabled(QStringLiteral("s_ktgl")));
    EXPECT_EQ(m_session.CurrentUserId, u"001");
    EXPECT_EQ(m_session.DepositStartsTiming, u"是");
}

TEST_F(MainWindowTest, BoardStaysForBoardCommandsAndClosesForOthers)
{
    ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword));
    m_window->runCommand(QStringLiteral("s_ktgl"));
    QWidget *board = m_window->openWindow(QStringLiteral("TFormftgl"));
    ASSERT_TRUE(board);
    m_window->runCommand(QStringLiteral("s_ktgl")); // already open: the same window
    EXPECT_EQ(m_window->openWindow(QStringLiteral("TFormftgl")), board);
    EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    m_window->runCommand(QStringLiteral("s_czygl")); // closes every window
    QApplication::processEvents();
    EXPECT_TRUE(m_window->openWindow(QStringLiteral("Tuserfm")));
    EXPECT_FALSE(m_window->openWindow(QStringLiteral("TFormftgl")));
}

TEST_F(MainWindowTest, TheRealBoardOpensMaximized)
{
    windowFactories().insert(QStringLiteral("TFormftgl"), m_savedFactories.value(QStringLiteral("TFormftgl")));
    ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword));
    m_window->runCommand(QStringLiteral("s_ktgl"));
    QWidget *board = m_window->openWindow(QStringLiteral("TFormftgl"));
    ASSERT_TRUE(board);
    auto *frame = qobject_cast<QMdiSubWindow *>(board->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(MainWindowTest, ToolButtonWithoutTheRightIsRefused)
{
    ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword));
    m_window->applyRights({}); // an operator without rights
    m_window->findChild<QToolButton *>(QStringLiteral("spSkinSpeedButton1"))->click();
    EXPECT_EQ(m_messages.shown.value(0), u"您没有此操作权限");
    EXPECT_FALSE(m_window->openWindow(QStringLiteral("TFormftgl")));
    m_window->findChild<QToolButton *>(QStringLiteral("spSkinSpeedButton11"))->click(); // needs no right
    EXPECT_TRUE(m_window->openWindow(QStringLiteral("TFormarsfgl")));
}

TEST_F(MainWindowTest, ThirdFailedLoginEndsTheProgram)
{
    QSignalSpy finished(m_window.get(), &TFormmain::loginFinished);
    QTimer::singleShot(50, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("admin"));
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("98765"));
        for (int i = 0; i < 3; ++i)
            dialog->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
    });
    m_window->show();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_messages.shown.count(QStringLiteral("口令错误!,请核对后重新输入！")), 3);
    EXPECT_EQ(m_session.CurrentOperatorName, u"kwd");
}

TEST_F(MainWindowTest, WeekdayRadioWritesTheSettingAtOnce)
{
    m_settings->strsfjr = QStringLiteral("是");
    m_window->setLoginDelay(60000);
    m_window->show();
    auto *weekday = m_window->findChild<QRadioButton *>(QStringLiteral("rrb1"));
    EXPECT_TRUE(m_window->findChild<QRadioButton *>(QStringLiteral("rrb2"))->isChecked());
    weekday->click();
    EXPECT_EQ(TGlobal(m_settings->iniPath()).strsfjr, u"否");
}

TEST_F(MainWindowTest, F1OpensTheGuideBesideTheProgram)
{
    test::RecordingHelp help;
    m_window->setLoginDelay(60000);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    EXPECT_EQ(help.opened, QList<QUrl> {QUrl::fromLocalFile(help.indexFile())});
}

} // namespace
