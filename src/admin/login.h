#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

class DbError;
class Tdbhouse;
class TGlobal;
struct Session;

// The outcome of one press of "登录" after the connection is open.
struct LoginAttempt {
    enum class Result { Success, NotNumeric, UnknownCode, WrongPassword };
    Result result = Result::UnknownCode;
    // What the operator is shown: the refusal, then a database error of the preparations
    // that follow the look-up (which leaves the outcome standing); empty on a clean success.
    QString message;
    bool endsDialog = false; // success, or the third failed look-up
    QStringList grantedRights; // on success: the operator's rights rows
};

// The rules of the login dialog, without its widgets.
class LoginService {
public:
    LoginService(Session &session, TGlobal &settings);

    // "请输和用户名和密码" when a field is empty, else empty.
    static QString checkFilled(const QString &code, const QString &password);

    // Looks the operator up and, only when his password matches, takes his
    // identity into the session. Counts failed look-ups; seeds the discount
    // password, logs a successful login and mirrors boat types as items.
    // The code is taken without the blanks typed around it.
    LoginAttempt attempt(Tdbhouse &db, const QString &code, const QString &password, bool holidayRates);

    // Whether a failed connection ends the program: a busy or dropped server
    // is tried again instead.
    static bool connectionFailureEnds(const DbError &error);
    // What a failed connection shows: the fixed text with the driver's reason
    // beneath it, or the busy or lost-connection text.
    static QString connectionFailureText(const DbError &error);

    int failures() const { return m_failures; }
    bool attemptedLookUp() const { return m_attempted; }

    static QStringList grantedRights(Tdbhouse &db, const QString &operatorCode);

private:
    Session &m_session;
    TGlobal &m_settings;
    int m_failures = 0;
    bool m_attempted = false;
};

} // namespace quorvel

namespace quorvel {

// After a successful login: the commission rate, handheld-print flag and
// timing mode from the parameter tables.
void loadSessionParameters(Tdbhouse &db, Session &session);

} // namespace quorvel
