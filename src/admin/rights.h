#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/outcome.h"

namespace quorvel {

class Tdbhouse;

// A governed top-level menu (fcd).
struct MainFunction {
    QString ownerename;
    QString ownercname;
};

// A menu item under one of them (scd).
struct SubFunction {
    QString ownerename;
    QString funcename;
    QString funccname;
};

// One right of an operator (yhqxb).
struct RightRow {
    QString loginuser;
    QString funcename;
    QString funccname;
};

// The rights window's operations: the catalogs, an operator's rights, grants
// and revocations. Every grant replaces the pair inside one transaction.
class RightsService {
public:
    explicit RightsService(Tdbhouse &db);

    QStringList operatorCodes();
    QString operatorName(const QString &code);

    // In menu order.
    QList<MainFunction> mainFunctions();
    QList<SubFunction> subFunctions(const QString &mainName);
    QList<RightRow> rights(const QString &code);

    // A main function with every sub-function of it.
    Outcome grantMain(const QString &code, const QString &mainName);
    // A main function and one of its sub-functions (an empty subName: the main one alone).
    Outcome grantSub(const QString &code, const QString &mainName, const QString &subName);
    // Every main function and every sub-function.
    Outcome grantAll(const QString &code);
    Outcome revoke(const QString &code, const QString &funcename);
    Outcome revokeAll(const QString &code);

    // Shown when a grant is asked for with nothing to grant.

private:
    void grantRow(const QString &code, const QString &name, const QString &caption);
    Outcome checkRevoke(const QString &code) const;

    Tdbhouse &m_db;
};

} // namespace quorvel
