#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;

// One operator as the operator window lists him (the password never leaves the database).
struct OperatorRow {
    QString dm;
    QString loginuser;
    QString userid;
};

// What the operator window typed for a new or an edited operator.
struct OperatorInput {
    QString dm;
    QString loginuser;
    QString userid;
};

// The boxes of the operator window a refusal points at (their objectNames).
namespace operatorbox {
inline QString code()
{
    return QStringLiteral("editCode");
}
inline QString name()
{
    return QStringLiteral("editName");
}
inline QString id()
{
    return QStringLiteral("editId");
}
} // namespace operatorbox

// A refused save: whether the database refused the write itself (the window then drops the change).
struct SaveRefusal {
    bool writeFailed = false;
};

// The operators (userk): listing, saving, deleting and password changes.
// Passwords are kept as salted hashes; the rights rows (yhqxb) follow their
// operator's code.
class OperatorService {
public:
    explicit OperatorService(Tdbhouse &db);

    // The built-in operator, whatever the letter case typed.
    static bool isBuiltIn(const QString &code);
    // Digits only, one to seven of them.
    static bool isValidPassword(const QString &password);

    QList<OperatorRow> operators();

    // "修改": the built-in operator cannot be changed.
    Outcome checkEdit(const QString &codeText, const QString &selectedCode) const;

    // "保存" before the password is asked: the boxes and the uniqueness of code
    // and id. editing: the code of the edited row; nullopt for a new operator.
    Result<SaveRefusal> checkSave(const OperatorInput &input, const std::optional<QString> &editing);
    // Writes the operator. password: nullopt (or empty) keeps an edited
    // operator's password; a new operator needs one.
    Result<SaveRefusal> save(
        const OperatorInput &input, const std::optional<QString> &password, const std::optional<QString> &editing);

    // "删除" before the question; then deleteOperator for the row in hand.
    Outcome checkDelete(const QString &selectedCode);
    static QString deleteQuestion();
    Outcome deleteOperator(const QString &code);

    // Old password checked through the stored hash; the new one stored hashed.
    Outcome changePassword(const QString &code, const QString &oldPassword, const QString &newPassword);

private:
    Result<SaveRefusal> duplicateMessage(const OperatorInput &input, const std::optional<QString> &editing);

    Tdbhouse &m_db;
};

} // namespace quorvel
