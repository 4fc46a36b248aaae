#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include "admin/admintest.h"
#include "admin/ui/tloginfm.h"
#include "app/tformmain.h"
#include "support/otherpc.h"
#include "support/recordingmessages.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Types into the dialog and presses "登录".
void pressLogin(QWidget &dialog, const QString &code, const QString &password, const QString &server = {})
{
    dialog.findChild<QLineEdit *>(u"Edit1"_s)->setText(code);
    dialog.findChild<QLineEdit *>(u"Edit2"_s)->setText(password);
    if (!server.isNull())
        dialog.findChild<QLineEdit *>(u"Edit3"_s)->setText(server);
    dialog.findChild<QPushButton *>(u"btnLogin"_s)->click();
}

class LoginDialogTest : public SettingsTest {
protected:
    void prepare() override
    {
        seed::operatorRow(db(), {.dm = u"007"_s, .loginuser = u"张三"_s, .userid = u"003"_s, .password = u"1234"_s});
    }
    qint64 logRows() { return dbInt(db().scalar(u"select count(*) from yhczrz"_s)); }
};

// After the third refusal the program ends without a login-log row and
// without reading the parameters a successful login loads.
TEST_P(LoginDialogTest, ARefusedLoginLeavesTheDatabaseAlone)
{
    RecordingMessages messages;
    Tdbhouse *connection = nullptr;
    const QRegularExpression untouched(u"\\b(yhczrz|dycsb|x_szb)\\b"_s);
    TFormmain window(*m_settings, m_session, [&](const QString &) {
        auto pc = secondConnection();
        pc->failMatching(untouched); // consumed by the first statement that names one of them
        connection = pc.get();
        return pc;
    });
    window.setLoginDelay(0);
    QSignalSpy finished(&window, &TFormmain::loginFinished);
    QTimer::singleShot(50, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        for (int i = 0; i < 3; ++i)
            pressLogin(*dialog, u"007"_s, u"98765"_s);
    });
    window.show();
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(messages.shown.count(u"口令错误!,请核对后重新输入！"_s), 3) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(logRows(), 0);
    ASSERT_TRUE(connection);
    EXPECT_THROW(connection->select(u"select * from dycsb"_s), DbError); // the hook is still armed
}

// A busy database at connecting or a dropped connection at the look-up is no
// wrong server: the dialog stays and the next press connects again.
TEST_P(LoginDialogTest, BusyOrLostDatabaseKeepsTheDialogForTheNextPress)
{
    RecordingMessages messages;
    std::unique_ptr<Tdbhouse> database;
    int connects = 0;
    Tloginfm dialog(
        m_session, *m_settings,
        [&](const QString &) -> std::unique_ptr<Tdbhouse> {
            if (++connects == 1)
                throw DbError(u"BEGIN IMMEDIATE"_s, u"database is locked"_s, DbError::Kind::Busy);
            return secondConnection();
        },
        database);
    dialog.show();
    pressLogin(dialog, u"007"_s, u"1"_s);
    QStringList expected {u"数据库正忙，请稍后再试！"_s};
    EXPECT_EQ(messages.shown, expected);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.connectionFailed());

    pressLogin(dialog, u"007"_s, u"1"_s);
    expected << u"口令错误!,请核对后重新输入！"_s;
    if (db().isPostgres()) {
        dropConnection(*database, db());
        pressLogin(dialog, u"007"_s, u"1234"_s);
        expected << u"数据库连接已断开，请重试！"_s;
    }
    EXPECT_EQ(messages.shown, expected);
    EXPECT_TRUE(dialog.isVisible());

    pressLogin(dialog, u"007"_s, u"1234"_s);
    EXPECT_EQ(messages.shown, expected);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(m_session.CurrentUserCode, u"007");
    EXPECT_EQ(logRows(), 1);
}

QUORVEL_BACKENDS(LoginDialogTest);

// A server that cannot be reached: the operator reads why beneath the fixed
// text, but never the password.
TEST(LoginConnection, FailureShowsTheReasonWithoutThePassword)
{
    struct Case {
        QString host;
        int port;
        QString database;
        QString user;
        QString reason; // a piece of the driver's reason
    };
    QList<Case> cases {{u"127.0.0.1"_s, 1, u"ycdb"_s, u"sa"_s, u"127.0.0.1"_s}};
    // A role named like the password makes the server's own reason repeat it.
    if (const PgParams pg = pgParams(); !pg.host.isEmpty())
        cases.append({pg.host, pg.port, pg.dbname, u"pw731942"_s, u"does not exist"_s});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        RecordingMessages messages;
        Session session;
        QTemporaryDir dir;
        TGlobal settings(dir.filePath(u"q.ini"_s));
        std::unique_ptr<Tdbhouse> database;
        Tloginfm dialog(
            session, settings,
            [&](const QString &server) {
                return Tdbhouse::openPostgres(server, c.port, c.database, c.user, u"pw731942"_s);
            },
            database);
        dialog.show();
        pressLogin(dialog, u"admin"_s, u"1"_s, c.host);
        ASSERT_EQ(messages.shown.size(), 1);
        const QString shown = messages.shown[0];
        EXPECT_TRUE(shown.startsWith(u"SQL数据库连接不对！\n"_s)) << shown.toStdString();
        EXPECT_TRUE(shown.contains(c.reason)) << shown.toStdString();
        EXPECT_FALSE(shown.contains(u"pw731942"_s)) << shown.toStdString();
        EXPECT_TRUE(dialog.connectionFailed());
        EXPECT_FALSE(dialog.isVisible());
    }
}

} // namespace
