/*
 * Runs the main window TFormmain against a SQLite file and an ini file, both inside a temporary
 * directory. SetUp copies the global window-factory table and swaps three entries for plain
 * QWidget makers. TearDown restores the table, and useRealWindow puts a single real factory back.
 * loginAs fills the modal login dialog from a single-shot timer and waits for loginFinished. The
 * tests then drive commands, tool buttons and MDI sub-windows and check which windows are open.
 * RecordingMessages and RecordingHelp record the message boxes and the help pages opened.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QIcon>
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
#include "core/commandcatalogue.h"
#include "core/installdefaults.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "support/recordinghelp.h"
#include "support/recordingmessages.h"

using namespace quorvel;

namespace {

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_settings = std::make_unique<TGlobal>(m_dir.filePath(QStringLiteral("quorvel.ini")));
        // windowFactories() returns a table that outlives each test, so it is copied here and
        // assigned back in TearDown.
        m_savedFactories = windowFactories();
        // Stand-in windows: the board, one that closes everything, one with no rights test.
        windowFactories().insert(QStringLiteral("TFormftgl"), [](const AppContext &) { return new QWidget; });
        windowFactories().insert(QStringLiteral("Tuserfm"), [](const AppContext &) { return new QWidget; });
        windowFactories().insert(QStringLiteral("TFormarsfgl"), [](const AppContext &) { return new QWidget; });
        // A delay of 0 lets the login run at once. Tests that check the window before any login
        // rebuild it or set the delay to 60000.
        makeWindow(0);
    }
    // A new main window, built from the window factories as they are now.
    void makeWindow(int loginDelay)
    {
        // The old window is destroyed before the new one is built, so two main windows never exist
        // together.
        m_window.reset();
        const QString file = m_dir.filePath(QStringLiteral("dat/ycdb.sqlite"));
        // The connection factory ignores the server text and always opens dat/ycdb.sqlite in the
        // temporary directory.
        m_window = std::make_unique<TFormmain>(
            *m_settings, m_session, [file](const QString &) { return Tdbhouse::openSqlite(file); });
        m_window->setLoginDelay(loginDelay);
    }
    void TearDown() override
    {
        m_window.reset();
        windowFactories() = m_savedFactories;
    }

    // Types into the login dialog once it is up and presses "登录".
    bool loginAs(const QString &code, const QString &password, const std::function<void(QWidget *)> &beforeLogin = {})
    {
        // The spy exists before show(), so the loginFinished signal cannot be missed.
        QSignalSpy finished(m_window.get(), &TFormmain::loginFinished);
        // The timer fires while the spy's wait runs the event loop and fills whatever modal dialog
        // is active. If there is none, nothing is pressed, the wait times out and loginAs returns
        // false.
        QTimer::singleShot(50, [code, password, beforeLogin] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            if (beforeLogin)
                beforeLogin(dialog);
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(code);
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(password);
            dialog->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
        });
        m_window->show();
        if (!finished.wait(10000))
            return false;
        // The first argument of the first loginFinished emission tells whether the login
        // succeeded.
        return finished.first().first().toBool();
    }

    bool loginAsAdmin() { return loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword); }

    // Lets closed windows finish closing, as the event loop does between two clicks.
    static void settle()
    {
        QApplication::processEvents();
        // Objects queued with deleteLater are deleted here explicitly. The second processEvents
        // handles events that those deletions post.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    void useRealWindow(const QString &windowClass)
    {
        // If the saved table had no entry for the class, value() inserts an empty factory.
        windowFactories().insert(windowClass, m_savedFactories.value(windowClass));
    }

    QHash<QString, WindowFactory> m_savedFactories;
    QTemporaryDir m_dir;
    std::unique_ptr<TGlobal> m_settings;
    Session m_session;
    std::unique_ptr<TFormmain> m_window;
    test::RecordingMessages m_messages;
};

// A login as admin with the install password sets the status label, the title, the s_ktgl command,
// the user id and the deposit timing mode.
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
    // Running the command again reuses the open board instead of adding a second frame.
    m_window->runCommand(QStringLiteral("s_ktgl")); // already open: the same window
    EXPECT_EQ(m_window->openWindow(QStringLiteral("TFormftgl")), board);
    EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    m_window->runCommand(QStringLiteral("s_czygl")); // closes every window
    // The board closes through the event loop, so processEvents runs before openWindow stops
    // finding it.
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
    // The board's MDI frame is its parent widget.
    auto *frame = qobject_cast<QMdiSubWindow *>(board->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isMaximized());
}

TEST_F(MainWindowTest, ToolButtonWithoutTheRightIsRefused)
{
    ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword));
    // With an empty rights set, spSkinSpeedButton1 shows the refusal and opens nothing, while
    // spSkinSpeedButton11 still opens its window.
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
    // All three presses run inside one timer callback with the same wrong password. After the
    // third, loginFinished carries false and the main window is hidden.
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
    // After three refusals the session's operator name is kwd.
    EXPECT_EQ(m_session.CurrentOperatorName, u"kwd");
}

TEST_F(MainWindowTest, WeekdayRadioWritesTheSettingAtOnce)
{
    // 是 leaves rrb2 checked. Clicking rrb1 must write 否 at once, read back here through a fresh
    // TGlobal on the same file.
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
    // F1 must open the guide's index file as a local URL and nothing else.
    QTest::keyClick(m_window.get(), Qt::Key_F1);
    EXPECT_EQ(help.opened, QList<QUrl> {QUrl::fromLocalFile(help.indexFile())});
}

// Before the login there is no database: no menu item, tool button or direct
// call may build a window, and none of them may crash.
TEST_F(MainWindowTest, NothingOpensBeforeTheLogin)
{
    // Every window named by a non-top-level command or by a tool button gets a factory that counts
    // its calls and then builds the real window or a plain widget.
    int built = 0;
    QSet<QString> windows;
    for (const CommandEntry &e : commandCatalogue())
        if (!e.isTopLevel())
            windows.insert(e.window);
    for (const ToolButtonEntry &b : toolPanel())
        windows.insert(b.window);
    for (const QString &w : std::as_const(windows)) {
        const WindowFactory real = m_savedFactories.value(w);
        windowFactories().insert(w, [&built, real](const AppContext &c) -> QWidget * {
            ++built;
            return real ? real(c) : new QWidget;
        });
    }
    // The window is rebuilt so it picks up the counting factories, with a delay that keeps it at
    // the state before the login.
    makeWindow(60000);
    m_window->show();

    for (const CommandEntry &e : commandCatalogue()) {
        if (e.isTopLevel())
            continue;
        auto *action = m_window->findChild<QAction *>(e.name);
        ASSERT_TRUE(action) << e.name.toStdString();
        EXPECT_FALSE(action->isEnabled()) << e.name.toStdString();
        action->trigger();
        // runCommand is also called directly, bypassing the disabled action, so the guard must sit
        // in the command itself.
        m_window->runCommand(e.name);
    }
    for (const ToolButtonEntry &b : toolPanel()) {
        auto *button = m_window->findChild<QToolButton *>(b.name);
        EXPECT_FALSE(button->isEnabled()) << b.name.toStdString();
        button->click();
        m_window->runToolButton(b.name);
    }
    // Deferred work runs before counting, so a window built late would still be counted.
    settle();
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(m_window->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(m_window->database());
}

TEST_F(MainWindowTest, ToolButtonsWorkAfterTheLogin)
{
    ASSERT_TRUE(loginAsAdmin());
    auto *board = m_window->findChild<QToolButton *>(QStringLiteral("spSkinSpeedButton1"));
    EXPECT_TRUE(board->isEnabled());
    board->click();
    EXPECT_TRUE(m_window->openWindow(QStringLiteral("TFormftgl")));
}

// A window closed from inside takes its frame along: no empty frame stays in
// the work area or in the title, and its command opens it again.
TEST_F(MainWindowTest, WindowClosedFromInsideLeavesNoFrameAndOpensAgain)
{
    // The real board is needed because it closes through its own ToolButton9.
    useRealWindow(QStringLiteral("TFormftgl"));
    ASSERT_TRUE(loginAsAdmin());
    // Each case gives the command that opens the window, the window class and how the window
    // closes itself.
    const struct {
        const char *command; // tool button or menu item
        const char *window;
        std::function<void(QWidget *)> close;
    } cases[] = {
        {"spSkinSpeedButton1", "TFormftgl",
            [](QWidget *w) { w->findChild<QToolButton *>(QStringLiteral("ToolButton9"))->click(); }},
        {"s_qtcy", "TFormsygl", [](QWidget *w) { w->findChild<QAction *>(QStringLiteral("N2"))->trigger(); }},
        {"spSkinSpeedButton10", "TFormjjrxz",
            [](QWidget *w) { w->findChild<QPushButton *>(QStringLiteral("btnOk"))->click(); }},
    };
    // The spSkin prefix tells tool-button names apart from menu command names.
    auto run = [this](const QString &command) {
        if (command.startsWith(u"spSkin"))
            m_window->runToolButton(command);
        else
            m_window->runCommand(command);
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        const QString command = QString::fromLatin1(c.command);
        const QString windowClass = QString::fromLatin1(c.window);
        // Each case starts with no child window open.
        m_window->CloseChildForms();
        settle();
        run(command);
        QWidget *w = m_window->openWindow(windowClass);
        ASSERT_TRUE(w);
        c.close(w);
        settle();
        EXPECT_TRUE(m_window->mdiArea()->subWindowList().isEmpty());
        EXPECT_EQ(m_window->windowTitle(), u"Wendrel   网络版");
        // After closing itself, the window is no longer found, so the next command must build it
        // again.
        EXPECT_FALSE(m_window->openWindow(windowClass));

        run(command);
        settle();
        w = m_window->openWindow(windowClass);
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    }
}

// Choosing the command of an open window keeps that window and closes the
// others its command closes.
TEST_F(MainWindowTest, RechoosingAnOpenWindowKeepsIt)
{
    ASSERT_TRUE(loginAsAdmin());
    m_window->runCommand(QStringLiteral("s_ktgl"));
    m_window->runCommand(QStringLiteral("s_qtcy"));
    // A QPointer becomes null if the desk is deleted, which shows whether rechoosing its command
    // replaced the desk.
    QPointer<QWidget> desk = m_window->openWindow(QStringLiteral("TFormsygl"));
    ASSERT_TRUE(desk);
    m_window->runCommand(QStringLiteral("s_qtcy"));
    settle();
    EXPECT_EQ(m_window->openWindow(QStringLiteral("TFormsygl")), desk.data());
    EXPECT_TRUE(desk);
    EXPECT_TRUE(m_window->openWindow(QStringLiteral("TFormftgl")));
    // Both the board and the desk stay open, each in its own frame.
    EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 2);

    // A command that closes every window: the board and the desk go, its own stays.
    m_window->runCommand(QStringLiteral("s_czygl"));
    QPointer<QWidget> users = m_window->openWindow(QStringLiteral("Tuserfm"));
    // The second s_czygl keeps Tuserfm but closes the other windows, so the desk pointer becomes
    // null.
    m_window->runCommand(QStringLiteral("s_czygl"));
    settle();
    EXPECT_TRUE(users);
    EXPECT_EQ(m_window->openWindow(QStringLiteral("Tuserfm")), users.data());
    EXPECT_FALSE(desk);
    EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
}

// The main window and its children show the program's own icon.
TEST_F(MainWindowTest, WindowsShowTheProgramsIcon)
{
    const QIcon icon(QStringLiteral(":/icons/quorvel.png"));
    ASSERT_FALSE(icon.isNull());
    // Icons are compared as 32-pixel images of the same resource.
    const auto same = [&](const QIcon &shown) { return shown.pixmap(32).toImage() == icon.pixmap(32).toImage(); };
    EXPECT_TRUE(same(m_window->windowIcon()));
    ASSERT_TRUE(loginAsAdmin());
    m_window->runCommand(QStringLiteral("s_czygl"));
    ASSERT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(same(m_window->mdiArea()->subWindowList().first()->windowIcon()));
}

// The weekday/holiday choice made in the login dialog shows on the main window.
TEST_F(MainWindowTest, RadiosFollowTheLoginDialogsChoice)
{
    const struct {
        const char *before;
        const char *clicked;
        const char *checked;
        const char *stored;
    } cases[] = {{"否", "rrb2", "rrb2", "是"}, {"是", "rrb1", "rrb1", "否"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clicked);
        m_settings->strsfjr = QString::fromUtf8(c.before);
        // The value is saved and the window rebuilt, so the new window and its login dialog start
        // from that value.
        m_settings->Save();
        makeWindow(0);
        const QString clicked = QString::fromLatin1(c.clicked);
        ASSERT_TRUE(loginAs(QStringLiteral("admin"), InstallDefaults::current().adminPassword,
            [clicked](QWidget *dialog) { dialog->findChild<QRadioButton *>(clicked)->click(); }));
        EXPECT_TRUE(m_window->findChild<QRadioButton *>(QString::fromLatin1(c.checked))->isChecked());
        EXPECT_EQ(TGlobal(m_settings->iniPath()).strsfjr, QString::fromUtf8(c.stored));
    }
}

// The support box of the help menu opens, closes by its button and opens again.
TEST_F(MainWindowTest, SupportBoxClosesByItsButtonAndOpensAgain)
{
    m_window->setLoginDelay(60000);
    m_window->show();
    QAction *support = nullptr;
    // The support action is found by its caption, 在线帮助.
    for (QAction *a : m_window->findChildren<QAction *>())
        if (a->text() == u"在线帮助")
            support = a;
    ASSERT_NE(support, nullptr);
    // Two rounds show that the box opens again after closing through btnBack.
    for (int i = 0; i < 2; ++i) {
        bool shown = false;
        // trigger() blocks while the modal box runs. The timer checks the box's class and presses
        // btnBack, so no modal widget remains once trigger returns.
        QTimer::singleShot(50, [&shown] {
            QWidget *box = QApplication::activeModalWidget();
            shown = box && box->inherits("quorvel::TFormzxbz");
            if (box)
                box->findChild<QPushButton *>(QStringLiteral("btnBack"))->click();
        });
        support->trigger();
        EXPECT_TRUE(shown) << i;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

} // namespace
