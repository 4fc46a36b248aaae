/*
 * Tours every window the main window can open. The test logs in as admin through the real login
 * dialog, lists each command whose window has a registered factory, and opens that window from its
 * menu action or tool button. It then closes the window with its own "返回" button or close(),
 * checks that the window and its MDI frame were deleted, and opens the window a second time. A
 * repeating timer rejects any unexpected modal dialog and records which window raised it, so a
 * stray dialog produces a named failure instead of a hang. settle() runs after each step because
 * closed windows and frames only go away through deferred deletes.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/tformmain.h"
#include "app/windowregistry.h"
#include "core/commandcatalogue.h"
#include "core/installdefaults.h"
#include "core/session.h"
#include "core/tglobal.h"
#include "support/recordinghelp.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/testdb.h"

using namespace quorvel;

namespace {

// A command as the main window runs it: a menu item or a tool-panel button.
struct Command {
    // The object name of the QAction or QToolButton that run() looks up under the main window.
    QString name;
    // The key into windowFactories(), which is also the key openWindow() uses.
    QString window;
    bool toolButton = false;
};

// Menu entries are collected before tool-panel buttons. Entries that are top-level, that name a
// window without a factory, or that name a window already listed are skipped. Each window is
// therefore toured once, and when a menu item and a button open the same window, the menu item is
// the one used.
QList<Command> commandsWithWindows()
{
    QList<Command> out;
    QSet<QString> seen;
    for (const CommandEntry &e : commandCatalogue()) {
        if (e.isTopLevel() || !windowFactories().contains(e.window) || seen.contains(e.window))
            continue;
        seen.insert(e.window);
        out << Command {e.name, e.window, false};
    }
    for (const ToolButtonEntry &b : toolPanel()) {
        if (!windowFactories().contains(b.window) || seen.contains(b.window))
            continue;
        seen.insert(b.window);
        out << Command {b.name, b.window, true};
    }
    return out;
}

// The window's own "返回" button, as the user presses it.
QAbstractButton *returnButton(QWidget *w)
{
    // Mnemonic markers are removed and blanks trimmed, so a caption such as "&返回" still matches.
    // Hidden or disabled buttons are passed over. The function returns nullptr when none
    // qualifies, and the caller then falls back to close().
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        QString text = b->text();
        text.remove(QLatin1Char('&'));
        if (text.trimmed() == u"返回" && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

// The logged-in main window on a test database; every window of every command
// opens, closes as the user closes it, and opens again.
class WindowTourTest : public test::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Stops when the base setup skipped the test or failed, so nothing is built on a missing
        // database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The settings file lives in the test's own temporary directory.
        m_settings = std::make_unique<TGlobal>(m_dir.filePath(QStringLiteral("quorvel.ini")));
        // The main window connects through the test database whenever it needs a connection,
        // whatever the argument it passes.
        m_window = std::make_unique<TFormmain>(
            *m_settings, m_session, [this](const QString &) { return m_database->connect(); });
        m_window->setLoginDelay(0);
        // A dialog left up at start would wait for a human: close it and name it.
        m_modalWatch.setInterval(100);
        // Fires every 100 ms. The login dialog ("loginfm") is left alone because loginAsAdmin
        // fills it in. Any other modal is recorded as "window (class)" using m_current. A QDialog
        // is rejected so that its exec() returns; any other widget is closed.
        QObject::connect(&m_modalWatch, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() == u"loginfm")
                return;
            m_blockingDialogs << QStringLiteral("%1 (%2)").arg(
                m_current, QString::fromLatin1(modal->metaObject()->className()));
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_modalWatch.start();
    }
    void TearDown() override
    {
        // Stops the watch before the window is destroyed, so its callback cannot look at a window
        // in the middle of destruction. The window is then destroyed before the base teardown
        // runs.
        m_modalWatch.stop();
        m_window.reset();
        DbTest::TearDown();
    }

    bool loginAsAdmin()
    {
        // The spy is attached before show(), so a loginFinished emitted during show() is not
        // missed.
        QSignalSpy finished(m_window.get(), &TFormmain::loginFinished);
        // Once the event loop runs, this single-shot timer fills Edit1 and Edit2 of the active
        // modal dialog with the admin name and the install-default password, then presses
        // btnLogin.
        QTimer::singleShot(50, [] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("admin"));
            dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(InstallDefaults::current().adminPassword);
            dialog->findChild<QPushButton *>(QStringLiteral("btnLogin"))->click();
        });
        m_window->show();
        // True only when loginFinished arrives within 10 seconds and its first argument is true.
        return finished.wait(10000) && finished.first().first().toBool();
    }

    // As the operator does it: the menu item, or the button of the tool panel.
    void run(const Command &c)
    {
        if (c.toolButton) {
            auto *button = m_window->findChild<QToolButton *>(c.name);
            ASSERT_TRUE(button);
            button->click();
        } else {
            auto *action = m_window->findChild<QAction *>(c.name);
            ASSERT_TRUE(action);
            action->trigger();
        }
        settle();
    }

    static void settle()
    {
        // Processes pending events, then delivers the DeferredDelete events queued by deleteLater,
        // then processes again for any events those deletions posted. Without the middle step, a
        // closed window and its frame would still exist when the test checks for them.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // Members are constructed in declaration order: the directory comes before the settings file
    // inside it, and the session before the window that uses it. The recording services live for
    // the whole test.
    QTemporaryDir m_dir;
    std::unique_ptr<TGlobal> m_settings;
    Session m_session;
    std::unique_ptr<TFormmain> m_window;
    test::RecordingMessages m_messages;
    test::RecordingPrintService m_printer;
    test::RecordingHelp m_help;
    QTimer m_modalWatch;
    // The window key being toured. The modal watch puts it into each entry of m_blockingDialogs.
    QString m_current;
    QStringList m_blockingDialogs;
};

TEST_P(WindowTourTest, EveryWindowOpensClosesAndOpensAgain)
{
    ASSERT_TRUE(loginAsAdmin());
    const QList<Command> commands = commandsWithWindows();
    // More than 60 commands must be found, so a catalogue or registry that comes back nearly empty
    // fails the test instead of passing it trivially.
    ASSERT_GT(commands.size(), 60);
    for (const Command &c : commands) {
        SCOPED_TRACE((c.name + u' ' + c.window).toStdString());
        m_current = c.window;
        // Closes whatever the previous command left open, so the MDI area starts every command
        // empty.
        m_window->CloseChildForms();
        settle();
        ASSERT_TRUE(m_window->mdiArea()->subWindowList().isEmpty());

        run(c);
        // openWindow returns the already open window for the key, or null. QPointer turns null
        // once the widget is deleted, which is what the checks after settle() rely on.
        QPointer<QWidget> first = m_window->openWindow(c.window);
        ASSERT_TRUE(first) << "did not open";
        QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow *>(first->parentWidget());
        ASSERT_TRUE(frame);
        if (QAbstractButton *back = returnButton(first))
            back->click();
        else
            first->close();
        settle();
        EXPECT_FALSE(first) << "window not deleted after closing";
        EXPECT_FALSE(frame) << "frame left behind";
        EXPECT_TRUE(m_window->mdiArea()->subWindowList().isEmpty());
        // After closing, the registry must no longer hand back the deleted window.
        EXPECT_FALSE(m_window->openWindow(c.window));

        run(c);
        QWidget *again = m_window->openWindow(c.window);
        ASSERT_TRUE(again) << "did not open again";
        EXPECT_TRUE(again->isVisible());
        // Exactly one subwindow after reopening, so the second run neither kept a stale frame nor
        // opened a duplicate.
        EXPECT_EQ(m_window->mdiArea()->subWindowList().size(), 1);
    }
    m_window->CloseChildForms();
    settle();
    EXPECT_TRUE(m_window->mdiArea()->subWindowList().isEmpty());
    // Reports every window that raised a blocking dialog as one joined list.
    EXPECT_TRUE(m_blockingDialogs.isEmpty()) << m_blockingDialogs.join(u", ").toStdString();
}

QUORVEL_BACKENDS(WindowTourTest);

} // namespace
