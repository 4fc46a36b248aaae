/*
 * Applies the login dialog's rules to the database and to the shared Session and TGlobal objects.
 * attempt refuses a password that is not a number before any look-up. Otherwise it looks the
 * operator up by code, checks the password against the stored value, and on a match copies the
 * operator's identity into the session and collects his rights. Every look-up records the typed
 * code and counts toward the third failure, which ends the dialog. The day's preparations then
 * run, and their database errors are only appended to the message. loadSessionParameters reads the
 * two parameter tables.
 */
#include "admin/login.h"

#include "admin/parameters.h"
#include "core/clock.h"
#include "core/passwordhash.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "masterdata/boattypeservice.h"

namespace quorvel {

LoginService::LoginService(Session &session, TGlobal &settings)
    : m_session(session)
    , m_settings(settings)
{
}

QString LoginService::checkFilled(const QString &code, const QString &password)
{
    if (code.trimmed().isEmpty() || password.isEmpty())
        return QStringLiteral("请输和用户名和密码");
    return {};
}

bool LoginService::connectionFailureEnds(const DbError &error)
{
    // Only Kind::Other ends the program; every other kind lets the dialog try the connection
    // again.
    return error.kind() == DbError::Kind::Other;
}

QString LoginService::connectionFailureText(const DbError &error)
{
    // The data module keeps the password out of the driver's reason.
    return error.operatorText(QStringLiteral("SQL数据库连接不对！\n") + error.driverMessage());
}

QStringList LoginService::grantedRights(Tdbhouse &db, const QString &operatorCode)
{
    QStringList names;
    for (const Row &r : db.select(QStringLiteral("select funcename from yhqxb where loginuser=:tjq1"),
             {{QStringLiteral("tjq1"), operatorCode}}))
        names << dbText(r.value(0));
    return names;
}

LoginAttempt LoginService::attempt(Tdbhouse &db, const QString &typedCode, const QString &password, bool holidayRates)
{
    const QString code = typedCode.trimmed();
    LoginAttempt out;
    bool numeric = false;
    password.toLongLong(&numeric);
    // A non-numeric password returns here, before the failure count, m_attempted and the settings
    // are touched, so it never counts toward the three failures.
    if (!numeric) {
        out.result = LoginAttempt::Result::NotNumeric;
        out.message = QStringLiteral("密码必须为数字值");
        return out;
    }
    m_attempted = true;
    // Cleared before the look-up, so a failed attempt made after an earlier success leaves the
    // session marked as not logged in.
    m_session.LoginSucceeded = false;

    const auto row = db.selectOne(
        QStringLiteral("select dm, loginuser, pd, userid from userk where dm=:tj1"), {{QStringLiteral("tj1"), code}});
    if (!row) {
        out.result = LoginAttempt::Result::UnknownCode;
        out.message = QStringLiteral("用户或密码输入不对！");
    } else if (!verifyPassword(password, dbText(row->value(QStringLiteral("pd"))))) {
        out.result = LoginAttempt::Result::WrongPassword;
        out.message = QStringLiteral("口令错误!,请核对后重新输入！");
    } else {
        const QString operatorCode = dbText(row->value(QStringLiteral("dm")));
        out.grantedRights = grantedRights(db, operatorCode);
        out.result = LoginAttempt::Result::Success;
        m_session.CurrentOperatorName = dbText(row->value(QStringLiteral("loginuser")));
        m_session.CurrentUserCode = operatorCode;
        m_session.CurrentUserId = dbText(row->value(QStringLiteral("userid")));
        m_session.LoginSucceeded = true;
    }

    // Stored after every look-up, failed ones included, as the trimmed code.
    m_settings.strjczy = code; // saved by the caller

    if (out.result == LoginAttempt::Result::Success) {
        out.endsDialog = true;
    } else if (++m_failures >= 3) {
        out.endsDialog = true;
    }
    m_settings.strsfjr = holidayRates ? QStringLiteral("是") : QStringLiteral("否");

    // The day's preparations: a failure here is reported, but the look-up's outcome stands.
    try {
        seedDiscountPassword(db);
        if (out.result == LoginAttempt::Result::Success) {
            // The one stamp fills both sbsj and xbsj of the new log row.
            const QString stamp = QStringLiteral("登录时间：") + Clock::now().toString(QStringLiteral("HH:mm:ss"));
            db.exec(QStringLiteral("insert into yhczrz(yhmc,sbsj,xbsj,drq) values(:yhmc,:sbsj,:xbsj,:drq)"),
                {{QStringLiteral("yhmc"), m_session.CurrentOperatorName}, {QStringLiteral("sbsj"), stamp},
                    {QStringLiteral("xbsj"), stamp}, {QStringLiteral("drq"), Clock::today()}});
        }
        mirrorBoatTypesAsItems(db);
    } catch (const DbError &e) {
        // Joined to a refusal with a line break; on a success the message was empty, so it becomes
        // the error text alone.
        out.message += (out.message.isEmpty() ? QString() : QStringLiteral("\n")) + e.operatorText(e.text());
    }
    return out;
}

} // namespace quorvel

namespace quorvel {

void loadSessionParameters(Tdbhouse &db, Session &session)
{
    // Each table is read on its own: a missing row leaves the session's earlier values for those
    // fields as they were.
    if (const auto p = db.selectOne(QStringLiteral("select tcbl, posdy from dycsb"))) {
        session.CommissionRate = dbDouble(p->value(QStringLiteral("tcbl")));
        session.HandheldPrintFlag = dbText(p->value(QStringLiteral("posdy")));
    }
    if (const auto s = db.selectOne(QStringLiteral("select sfqy from x_szb")))
        session.DepositStartsTiming = dbText(s->value(QStringLiteral("sfqy")));
}

} // namespace quorvel
