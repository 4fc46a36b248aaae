/*
 * Exercises OperatorService on three seeded operators: the built-in "admin", 007 and 008, each
 * with two rights. The tests check that every save refusal returns its message and field focus and
 * changes nothing. They check new operators stored trimmed with a password hash, edits keeping or
 * replacing the hash, and renames carrying rights along. A failed write must leave both tables
 * unchanged, and the database's own unique keys are checked too. Deletion is tested for taking the
 * rights along, for all-or-nothing behaviour and for its refusals. Password changes are tested
 * through the hash, along with the protections of the built-in operator.
 */
#include <QRegularExpression>

#include "admin/admintest.h"
#include "admin/operators.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

// Three operators (the built-in one among them) with a few rights each; the
// database's own seeds are replaced so every test starts from the same rows.
class OperatorsTest : public AppTest {
protected:
    void prepare() override
    {
        clearOperators(db());
        seed::operatorRow(db(), {.dm = u"admin"_s, .loginuser = u"admin"_s, .userid = u"001"_s, .password = u"1"_s});
        seed::operatorRow(db(), {.dm = u"007"_s, .loginuser = u"张三"_s, .userid = u"003"_s, .password = u"1234"_s});
        seed::operatorRow(db(), {.dm = u"008"_s, .loginuser = u"李四"_s, .userid = u"004"_s, .password = u"5678"_s});
        for (const QString &who : {QStringLiteral("admin"), QStringLiteral("007"), QStringLiteral("008")})
            for (const QString &item : {QStringLiteral("s_ktgl"), QStringLiteral("s_qtcy")})
                seed::right(db(), who, item);
    }

    // Every stored value of both tables, to prove a refusal changed nothing.
    QStringList snapshot()
    {
        // Each operator becomes "dm|loginuser|pd|userid" and each right becomes
        // "loginuser/funcename". Sorted queries make two snapshots of the same data compare equal.
        QStringList out;
        for (const Row &r : db().select(QStringLiteral("select dm, loginuser, pd, userid from userk order by dm")))
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(dbText(r.value(0)), dbText(r.value(1)), dbText(r.value(2)), dbText(r.value(3)));
        for (const Row &r :
            db().select(QStringLiteral("select loginuser, funcename from yhqxb order by loginuser, funcename")))
            out << dbText(r.value(0)) + u'/' + dbText(r.value(1));
        return out;
    }

    // The stored password hash of one operator code.
    QString storedHash(const QString &dm)
    {
        return dbText(db().scalar(QStringLiteral("select pd from userk where dm = :dm"), {{QStringLiteral("dm"), dm}}));
    }

    // The rights stored under a code, sorted by name.
    QStringList rightsOf(const QString &code)
    {
        QStringList out;
        for (const Row &r :
            db().select(QStringLiteral("select funcename from yhqxb where loginuser = :u order by funcename"),
                {{QStringLiteral("u"), code}}))
            out << dbText(r.value(0));
        return out;
    }
};

struct SaveCase {
    const char *what;
    OperatorInput input;
    // The code being edited, or nullopt for a new operator.
    std::optional<QString> editing;
    // nullopt means no password was typed at all, which differs from an empty one.
    std::optional<QString> password;
    QString message;
    QString focus;
};

TEST_P(OperatorsTest, SaveRefusalsChangeNothing)
{
    const std::optional<QString> none;
    const std::optional<QString> pw = QStringLiteral("42");
    const QString dup = QStringLiteral("用户重复，请重新输入!");
    const QString dupId = QStringLiteral("用户ID不能重复！");
    const QString rule = QStringLiteral("密码为数字且最长为7位");
    // "ADMIN" clashes with "admin", so codes are compared without regard to case. Refusals of the
    // password carry no field focus. More than seven digits is refused, and an edit with letters
    // in the password is refused as well.
    const QList<SaveCase> cases = {
        {"empty code", {u""_s, u"王五"_s, u"005"_s}, none, pw, u"请输入用户代号!"_s, operatorbox::code()},
        {"blank code", {u"  "_s, u"王五"_s, u"005"_s}, none, pw, u"请输入用户代号!"_s, operatorbox::code()},
        {"empty name", {u"010"_s, u""_s, u"005"_s}, none, pw, u"请输入用户姓名!"_s, operatorbox::name()},
        {"empty id", {u"010"_s, u"王五"_s, u""_s}, none, pw, u"请输入用户ID号!"_s, operatorbox::id()},
        {"short id", {u"010"_s, u"王五"_s, u"05"_s}, none, pw, u"输入用户ID号长度应为3位!"_s, operatorbox::id()},
        {"long id", {u"010"_s, u"王五"_s, u"0055"_s}, none, pw, u"输入用户ID号长度应为3位!"_s, operatorbox::id()},
        {"new with a used id", {u"010"_s, u"王五"_s, u"003"_s}, none, pw, dupId, operatorbox::id()},
        {"edit to a used id", {u"008"_s, u"李四"_s, u"003"_s}, u"008"_s, pw, dupId, operatorbox::id()},
        {"new with a used code", {u"007"_s, u"王五"_s, u"005"_s}, none, pw, dup, operatorbox::code()},
        {"rename to a used code", {u"007"_s, u"李四"_s, u"004"_s}, u"008"_s, pw, dup, operatorbox::code()},
        {"built-in code in capitals", {u"ADMIN"_s, u"王五"_s, u"005"_s}, none, pw, dup, operatorbox::code()},
        {"edit of the built-in operator", {u"admin"_s, u"管理员"_s, u"001"_s}, u"admin"_s, pw, u"超级用户不能修改！"_s,
            operatorbox::code()},
        {"new without a password", {u"010"_s, u"王五"_s, u"005"_s}, none, none, rule, QString()},
        {"new with an empty password", {u"010"_s, u"王五"_s, u"005"_s}, none, u""_s, rule, QString()},
        {"letters in the password", {u"010"_s, u"王五"_s, u"005"_s}, none, u"12a"_s, rule, QString()},
        {"eight digits", {u"010"_s, u"王五"_s, u"005"_s}, none, u"12345678"_s, rule, QString()},
        {"edit with letters", {u"008"_s, u"李四"_s, u"004"_s}, u"008"_s, u"x1"_s, rule, QString()},
    };
    const QStringList before = snapshot();
    OperatorService service(db());
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.what);
        const Result<SaveRefusal> r = service.save(c.input, c.password, c.editing);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(r.focus, c.focus);
        // The snapshot is taken after each case, so no refusal may leave a trace.
        EXPECT_EQ(snapshot(), before);
    }
}

TEST_P(OperatorsTest, NewOperatorIsStoredTrimmedWithAHashAndNoLeftoverRights)
{
    // Rights left behind under the code by older data.
    seed::right(db(), u"010"_s, u"s_csh"_s, u"x"_s);
    OperatorService service(db());
    const Result<SaveRefusal> r
        = service.save({u" 010 "_s, u" 王五 "_s, u"005"_s}, QStringLiteral("4321"), std::nullopt);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const auto row = db().selectOne(QStringLiteral("select loginuser, userid, pd from userk where dm = '010'"));
    ASSERT_TRUE(row);
    EXPECT_EQ(dbText(row->value(0)), u"王五");
    EXPECT_EQ(dbText(row->value(1)), u"005");
    const QString pd = dbText(row->value(2));
    // The stored value is not the typed password, yet it verifies against it.
    EXPECT_NE(pd, u"4321");
    EXPECT_TRUE(verifyPassword(QStringLiteral("4321"), pd));
    // Creating the operator removed the right left under his code.
    EXPECT_TRUE(rightsOf(QStringLiteral("010")).isEmpty());
    // The listing carries no password.
    bool listed = false;
    for (const OperatorRow &o : service.operators())
        listed = listed || (o.dm == u"010" && o.loginuser == u"王五" && o.userid == u"005");
    EXPECT_TRUE(listed);
}

TEST_P(OperatorsTest, EditKeepsThePasswordUnlessANewOneIsTyped)
{
    OperatorService service(db());
    const QString oldHash = storedHash(QStringLiteral("008"));
    // Both no password and an empty password keep the old hash.
    for (const std::optional<QString> &kept : {std::optional<QString>(), std::optional<QString>(QString())}) {
        const Result<SaveRefusal> r = service.save({u"008"_s, u"李四四"_s, u"004"_s}, kept, u"008"_s);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(storedHash(QStringLiteral("008")), oldHash);
    }
    EXPECT_EQ(dbText(db().scalar(QStringLiteral("select loginuser from userk where dm = '008'"))), u"李四四");

    ASSERT_TRUE(service.save({u"008"_s, u"李四四"_s, u"004"_s}, QStringLiteral("99"), u"008"_s).ok());
    EXPECT_TRUE(verifyPassword(QStringLiteral("99"), storedHash(QStringLiteral("008"))));
}

TEST_P(OperatorsTest, RenamedOperatorTakesHisRightsAlong)
{
    // Stale rights already under the new code must not end up mixed with the moved ones.
    seed::right(db(), u"017"_s, u"s_csh"_s, u"x"_s);
    OperatorService service(db());
    const Result<SaveRefusal> r = service.save({u"017"_s, u"张三"_s, u"013"_s}, std::nullopt, u"007"_s);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    EXPECT_FALSE(db().selectOne(QStringLiteral("select dm from userk where dm = '007'")));
    EXPECT_TRUE(rightsOf(QStringLiteral("007")).isEmpty());
    // After the rename 017 holds exactly the rights of 007, and the stale s_csh is gone.
    EXPECT_EQ(rightsOf(QStringLiteral("017")), (QStringList {u"s_ktgl"_s, u"s_qtcy"_s}));
    // No password was typed, so the renamed row keeps 007's hash.
    EXPECT_TRUE(verifyPassword(QStringLiteral("1234"), storedHash(QStringLiteral("017"))));
}

TEST_P(OperatorsTest, FailedWriteLeavesOperatorAndRightsAsTheyWere)
{
    OperatorService service(db());
    const QStringList before = snapshot();
    // Rights are moved last during a rename; making that update fail shows the operator row change
    // is undone with it.
    db().failMatching(QRegularExpression(QStringLiteral("^update yhqxb")));
    const Result<SaveRefusal> renamed = service.save({u"017"_s, u"张三"_s, u"003"_s}, u"11"_s, u"007"_s);
    EXPECT_FALSE(renamed.ok());
    EXPECT_TRUE(renamed.value.writeFailed);
    // A failed write reports the same text as a duplicate code, with writeFailed telling the two
    // apart.
    EXPECT_EQ(renamed.text(), u"用户重复，请重新输入!");
    EXPECT_EQ(snapshot(), before);

    db().failMatching(QRegularExpression(QStringLiteral("^insert into userk")));
    const Result<SaveRefusal> added = service.save({u"010"_s, u"王五"_s, u"005"_s}, u"11"_s, std::nullopt);
    EXPECT_TRUE(added.value.writeFailed);
    EXPECT_EQ(added.text(), u"用户重复，请重新输入!");
    db().clearFailure();
    EXPECT_EQ(snapshot(), before);
}

// These run straight against the database, with no service checks in between.
TEST_P(OperatorsTest, IdsAndCodesAreUniqueKeys)
{
    // What a second PC racing past the checks runs into.
    const Params p {{QStringLiteral("dm"), QStringLiteral("010")}, {QStringLiteral("id"), QStringLiteral("003")}};
    // Reuses user id 003, then assigns it by update, then reuses code 007; each breaks a unique
    // key.
    EXPECT_THROW(db().exec(QStringLiteral("insert into userk(dm, loginuser, pd, userid) values(:dm, 'x', '', :id)"), p),
        DbError);
    EXPECT_THROW(db().exec(QStringLiteral("update userk set userid = '003' where dm = '008'")), DbError);
    EXPECT_THROW(
        db().exec(QStringLiteral("insert into userk(dm, loginuser, pd, userid) values('007', 'x', '', '009')")),
        DbError);
}

TEST_P(OperatorsTest, DeleteTakesTheRightsAlong)
{
    OperatorService service(db());
    EXPECT_TRUE(service.checkDelete(QStringLiteral("007")).ok());
    EXPECT_EQ(OperatorService::deleteQuestion(), u"您确定要删除该记录吗？!");
    const Outcome r = service.deleteOperator(QStringLiteral("007"));
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(db().selectOne(QStringLiteral("select dm from userk where dm = '007'")));
    EXPECT_TRUE(rightsOf(QStringLiteral("007")).isEmpty());
    // The other operator's two rights are untouched.
    EXPECT_EQ(rightsOf(QStringLiteral("008")).size(), 2);
}

TEST_P(OperatorsTest, DeleteIsAllOrNothing)
{
    OperatorService service(db());
    const QStringList before = snapshot();
    // The operator row delete fails, the error reaches the caller, and the rights are still
    // present afterwards.
    db().failMatching(QRegularExpression(QStringLiteral("^delete from userk")));
    EXPECT_THROW(service.deleteOperator(QStringLiteral("007")), DbError);
    db().clearFailure();
    EXPECT_EQ(snapshot(), before);
}

TEST_P(OperatorsTest, DeleteRefusals)
{
    OperatorService service(db());
    const QStringList before = snapshot();
    // The check answers for the built-in operator in any case, with the edit text; the delete
    // itself gives its own text.
    EXPECT_EQ(service.checkDelete(QStringLiteral("ADMIN")).text(), u"超级用户不能修改！");
    EXPECT_EQ(service.deleteOperator(QStringLiteral("admin")).text(), u"超级用户，不能删除!");
    EXPECT_EQ(snapshot(), before);

    // The last operator stays, whoever he is.
    db().exec(QStringLiteral("delete from userk where dm <> '007'"));
    const Outcome last = service.checkDelete(QStringLiteral("007"));
    EXPECT_FALSE(last.ok());
    EXPECT_EQ(last.text(), u"系统至少要有一条用户登录记录!");
    EXPECT_EQ(service.deleteOperator(QStringLiteral("007")).text(), u"系统至少要有一条用户登录记录!");
    EXPECT_TRUE(db().selectOne(QStringLiteral("select dm from userk where dm = '007'")));

    db().exec(QStringLiteral("delete from userk"));
    // With no operators, even an empty code gets the "nothing left to delete" refusal.
    EXPECT_EQ(service.checkDelete(QString()).text(), u"没有数据记录可删除了!");
}

TEST_P(OperatorsTest, PasswordChangeGoesThroughTheHash)
{
    OperatorService service(db());
    const QString before = storedHash(QStringLiteral("007"));
    // A wrong old password, an unknown code, the stored hash typed as the password.
    for (const auto &[code, old] :
        {std::pair {u"007"_s, u"1111"_s}, std::pair {u"099"_s, u"1234"_s}, std::pair {u"007"_s, before}}) {
        const Outcome r = service.changePassword(code, old, QStringLiteral("2222"));
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), u"原密码输入不对！");
    }
    // The new password follows the same rule as in save.
    EXPECT_EQ(service.changePassword(u"007"_s, u"1234"_s, u"22a"_s).text(), u"密码为数字且最长为7位");
    EXPECT_EQ(storedHash(QStringLiteral("007")), before);

    // The code is trimmed before the look-up.
    const Outcome ok = service.changePassword(u" 007 "_s, u"1234"_s, u"2222"_s);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.text(), u"密码成功更改！");
    EXPECT_TRUE(verifyPassword(QStringLiteral("2222"), storedHash(QStringLiteral("007"))));
    EXPECT_FALSE(verifyPassword(QStringLiteral("1234"), storedHash(QStringLiteral("007"))));

    // The built-in operator may change his own.
    EXPECT_TRUE(service.changePassword(u"admin"_s, u"1"_s, u"7654321"_s).ok());
    EXPECT_TRUE(verifyPassword(QStringLiteral("7654321"), storedHash(QStringLiteral("admin"))));
}

TEST_P(OperatorsTest, BuiltInOperatorCannotBeEdited)
{
    OperatorService service(db());
    // The built-in code is refused whether it is the first or the second argument, with blanks
    // around it and in any case.
    EXPECT_EQ(service.checkEdit(QStringLiteral(" Admin "), QString()).text(), u"超级用户不能修改！");
    EXPECT_EQ(service.checkEdit(QStringLiteral("007"), QStringLiteral("ADMIN")).text(), u"超级用户不能修改！");
    EXPECT_TRUE(service.checkEdit(QStringLiteral("007"), QStringLiteral("007")).ok());
}

QUORVEL_BACKENDS(OperatorsTest);

} // namespace
