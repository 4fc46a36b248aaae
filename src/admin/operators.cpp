/*
 * Validates and writes operator rows in userk for the operator window, and keeps each operator's
 * rights rows in yhqxb keyed by the operator's code. The window calls checkEdit or checkSave
 * first, so a refusal can point at a box. It then calls save, which reruns checkSave, applies the
 * password rule and writes inside one transaction. A database error during that write becomes a
 * duplicate-id or duplicate-code refusal. Deleting runs checkDelete, then deleteOperator, which
 * locks the operator rows before removing one. Passwords are stored only as hashPassword results
 * and compared through verifyPassword.
 */
#include "admin/operators.h"

#include <tuple>

#include "admin/texts.h"
#include "core/columnwidth.h"
#include "core/passwordhash.h"
#include "core/tdbhouse.h"

namespace quorvel {

namespace {

// The Outcome converts into the Result and leaves writeFailed false, so the window keeps the typed
// change; focus is the objectName of the box to point at, empty for none.
Result<SaveRefusal> refuse(const QString &message, const QString &focus = {})
{
    return Outcome::refused(message, focus);
}

// The database refused the write: the window drops the change.
Result<SaveRefusal> writeRefused(const QString &message)
{
    return {Outcome::refused(message), SaveRefusal {true}};
}

// As stored: trimmed, and without control characters.
OperatorInput trimmed(const OperatorInput &in)
{
    // checkSave and save both apply this, so the uniqueness queries and the write see the same
    // text.
    return {typedKey(in.dm), typedKey(in.loginuser), typedKey(in.userid)};
}

} // namespace

OperatorService::OperatorService(Tdbhouse &db)
    : m_db(db)
{
}

bool OperatorService::isBuiltIn(const QString &code)
{
    // Trimmed and case-insensitive, so " Admin " counts as the built-in operator too.
    return code.trimmed().compare(QLatin1String("admin"), Qt::CaseInsensitive) == 0;
}

bool OperatorService::isValidPassword(const QString &password)
{
    // Worked cases: "1234567" passes, while "" and "12345678" fail on length and "12a" fails in
    // the loop, which accepts only the code units '0' to '9'.
    if (password.isEmpty() || password.size() > 7)
        return false;
    for (const QChar c : password)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QList<OperatorRow> OperatorService::operators()
{
    QList<OperatorRow> out;
    // Only the three listed columns are read; pd is not selected.
    for (const Row &r : m_db.select(QStringLiteral("select dm, loginuser, userid from userk order by dm")))
        out << OperatorRow {dbText(r.value(0)), dbText(r.value(1)), dbText(r.value(2))};
    return out;
}

Outcome OperatorService::checkEdit(const QString &codeText, const QString &selectedCode) const
{
    // The typed code and the selected row's code are both tested, so the built-in row cannot be
    // edited and another row cannot be given its code.
    if (isBuiltIn(codeText) || isBuiltIn(selectedCode))
        return Outcome::refused(operatortext::superUser());
    return Outcome::done();
}

Result<SaveRefusal> OperatorService::checkSave(const OperatorInput &raw, const std::optional<QString> &editing)
{
    const OperatorInput in = trimmed(raw);
    // Tested before any box, so editing the built-in row is refused whatever was typed.
    if (editing && isBuiltIn(*editing))
        return refuse(operatortext::superUser(), operatorbox::code());
    if (in.dm.isEmpty())
        return refuse(QStringLiteral("请输入用户代号!"), operatorbox::code());
    if (in.loginuser.isEmpty())
        return refuse(QStringLiteral("请输入用户姓名!"), operatorbox::name());
    if (in.userid.isEmpty())
        return refuse(QStringLiteral("请输入用户ID号!"), operatorbox::id());
    // Only code and name are measured against their userk column widths; the id is held to exactly
    // three characters just below.
    const std::tuple<QString, QString, QString, QString> boxes[] = {
        {in.dm, QStringLiteral("dm"), QStringLiteral("用户代号"), operatorbox::code()},
        {in.loginuser, QStringLiteral("loginuser"), QStringLiteral("用户姓名"), operatorbox::name()},
    };
    for (const auto &[value, column, caption, field] : boxes) {
        const int width = columnWidth(QStringLiteral("userk"), column);
        if (const QString tooLong = tooLongRefusal(value, width, caption); !tooLong.isEmpty())
            return refuse(tooLong, field);
    }
    // Counts the trimmed text's UTF-16 units: "007" passes, while "07" and "0007" are refused.
    if (in.userid.size() != 3)
        return refuse(QStringLiteral("输入用户ID号长度应为3位!"), operatorbox::id());
    // Nobody else may take the built-in operator's code, in any letter case.
    if (isBuiltIn(in.dm))
        return refuse(operatortext::duplicate(), operatorbox::code());

    // When editing, the row's own original code is excluded, so keeping its id or code unchanged
    // is not taken as a clash; orig is bound only in that case, to match the SQL.
    const QString other = editing ? QStringLiteral(" and dm <> :orig") : QString();
    Params p {{QStringLiteral("userid"), in.userid}, {QStringLiteral("dm"), in.dm}};
    if (editing)
        p.insert(QStringLiteral("orig"), editing->trimmed());
    // The id is checked before the code, so a clash on both is reported against the id box.
    if (m_db.selectOne(QStringLiteral("select dm from userk where userid = :userid") + other, p))
        return refuse(operatortext::duplicateId(), operatorbox::id());
    if (m_db.selectOne(QStringLiteral("select dm from userk where dm = :dm") + other, p))
        return refuse(operatortext::duplicate(), operatorbox::code());
    return {};
}

Result<SaveRefusal> OperatorService::save(
    const OperatorInput &raw, const std::optional<QString> &password, const std::optional<QString> &editing)
{
    // Rerun because other PCs may have changed userk since the window's own checkSave call.
    Result<SaveRefusal> checked = checkSave(raw, editing);
    if (!checked.ok())
        return checked;
    const OperatorInput in = trimmed(raw);
    // With a new password typed, it must pass isValidPassword; with none, only an edit may go on
    // and keep the stored hash, so a new operator without a password is refused.
    const bool newPassword = password && !password->isEmpty();
    if (newPassword ? !isValidPassword(*password) : !editing)
        return refuse(operatortext::passwordRule());

    try {
        // The statements up to tx.commit() form one transaction; the return at n != 1 leaves
        // before the commit.
        Transaction tx(m_db);
        Params p {{QStringLiteral("dm"), in.dm}, {QStringLiteral("loginuser"), in.loginuser},
            {QStringLiteral("userid"), in.userid}};
        // Without a new password, pd is neither bound nor set, so an edit keeps the stored hash;
        // an insert always has one, because of the check above.
        if (newPassword)
            p.insert(QStringLiteral("pd"), hashPassword(*password));
        if (!editing) {
            m_db.exec(
                QStringLiteral("insert into userk(dm, loginuser, pd, userid) values(:dm, :loginuser, :pd, :userid)"),
                p);
            // Rights left behind under this code by older data must not pass to a new operator.
            m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :dm"), {{QStringLiteral("dm"), in.dm}});
        } else {
            const QString orig = editing->trimmed();
            p.insert(QStringLiteral("orig"), orig);
            const QString setPd = newPassword ? QStringLiteral(", pd = :pd") : QString();
            // Matched by the original code; a count other than one is reported as a failed write
            // with the duplicate-code text.
            const int n = m_db.exec(
                QStringLiteral("update userk set dm = :dm, loginuser = :loginuser, userid = :userid%1 where dm = :orig")
                    .arg(setPd),
                p);
            if (n != 1) {
                return writeRefused(operatortext::duplicate());
            }
            // On a rename, any rights rows already under the new code are deleted first, then the
            // old code's rows are moved to it, so the operator ends with only his previous rights.
            if (orig != in.dm) {
                const Params move {{QStringLiteral("dm"), in.dm}, {QStringLiteral("orig"), orig}};
                m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :dm"), move);
                m_db.exec(QStringLiteral("update yhqxb set loginuser = :dm where loginuser = :orig"), move);
            }
        }
        tx.commit();
    } catch (const DbError &e) {
        // Errors of a named kind carry their own operator text; an error of kind Other is worded
        // by duplicateMessage, which checks whether the id or the code clashed.
        if (e.kind() != DbError::Kind::Other)
            return refuse(e.operatorText({}));
        return duplicateMessage(in, editing);
    }
    return {};
}

// A refused write: another PC may have taken the id or the code in the meantime.
Result<SaveRefusal> OperatorService::duplicateMessage(const OperatorInput &in, const std::optional<QString> &editing)
{
    // Looks the id up again after the failed write. If another row holds it, the id is blamed;
    // otherwise, or if this lookup itself fails, the code is.
    try {
        Params p {{QStringLiteral("userid"), in.userid}};
        QString sql = QStringLiteral("select dm from userk where userid = :userid");
        if (editing) {
            sql += QStringLiteral(" and dm <> :orig");
            p.insert(QStringLiteral("orig"), editing->trimmed());
        }
        if (m_db.selectOne(sql, p))
            return writeRefused(operatortext::duplicateId());
    } catch (const DbError &) {
    }
    return writeRefused(operatortext::duplicate());
}

Outcome OperatorService::checkDelete(const QString &selectedCode)
{
    if (isBuiltIn(selectedCode))
        return Outcome::refused(operatortext::superUser());
    // A count of one and a count of zero get different refusals; deleteOperator counts again under
    // a lock before deleting.
    const qint64 count = dbInt(m_db.scalar(QStringLiteral("select count(*) from userk")));
    if (count == 1)
        return Outcome::refused(QStringLiteral("系统至少要有一条用户登录记录!"));
    if (count == 0)
        return Outcome::refused(QStringLiteral("没有数据记录可删除了!"));
    return Outcome::done();
}

QString OperatorService::deleteQuestion()
{
    return QStringLiteral("您确定要删除该记录吗？!");
}

Outcome OperatorService::deleteOperator(const QString &rawCode)
{
    const QString code = rawCode.trimmed();
    if (isBuiltIn(code))
        return Outcome::refused(QStringLiteral("超级用户，不能删除!"));
    Transaction tx(m_db);
    // Locks the operators, so two PCs cannot delete the last two at once.
    const Rows all = m_db.select(QStringLiteral("select dm from userk") + m_db.forUpdate());
    // With fewer than two rows nothing is deleted, so at least one operator stays.
    if (all.size() <= 1)
        return Outcome::refused(QStringLiteral("系统至少要有一条用户登录记录!"));
    const Params p {{QStringLiteral("dm"), code}};
    // The rights rows go in the same transaction as the operator; when the userk delete matches no
    // row, the method returns before the commit.
    m_db.exec(QStringLiteral("delete from yhqxb where loginuser = :dm"), p);
    if (m_db.exec(QStringLiteral("delete from userk where dm = :dm"), p) != 1)
        return Outcome::refused(QStringLiteral("没有数据记录可删除了!"));
    tx.commit();
    return Outcome::done();
}

Outcome OperatorService::changePassword(const QString &rawCode, const QString &oldPassword, const QString &newPassword)
{
    const QString code = rawCode.trimmed();
    // An unknown code gets the same wrong-old-password reply as a wrong password.
    const auto row
        = m_db.selectOne(QStringLiteral("select pd from userk where dm = :dm"), {{QStringLiteral("dm"), code}});
    if (!row)
        return Outcome::refused(operatortext::wrongOldPassword());
    const QString stored = dbText(row->value(0));
    if (!verifyPassword(oldPassword, stored))
        return Outcome::refused(operatortext::wrongOldPassword());
    if (!isValidPassword(newPassword))
        return Outcome::refused(operatortext::passwordRule());
    // Conditional on the hash just checked: a change made meanwhile on another PC wins.
    const int n = m_db.exec(QStringLiteral("update userk set pd = :pd where dm = :dm and pd = :old"),
        {{QStringLiteral("pd"), hashPassword(newPassword)}, {QStringLiteral("dm"), code},
            {QStringLiteral("old"), stored}});
    // No row matched: the stored hash changed after it was read, and this is reported as a wrong
    // old password.
    if (n != 1)
        return Outcome::refused(operatortext::wrongOldPassword());
    return Outcome::done(QStringLiteral("密码成功更改！"));
}

} // namespace quorvel
