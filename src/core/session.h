#pragma once

#include <QDateTime>
#include <QString>

#include "core/money.h"

namespace quorvel {

// The program-wide values of one running program (one counter PC): who is
// logged in and the working day. Tests make two to play two PCs.
struct Session {
    QString CurrentOperatorName = QStringLiteral("kwd");
    QString CurrentUserCode;
    QString CurrentUserId = QStringLiteral("001");
    QDateTime BusinessDate;
    double CommissionRate = 0;
    QString HandheldPrintFlag = QStringLiteral("是");
    QString DepositStartsTiming = QStringLiteral("是");
    int ChildFormTop = 0;
    int ChildFormLeft = 0;
    bool LoginSucceeded = false;
    bool LoginDialogActive = false;
    double BoatSetupPrice = 20.0;

    // The built-in administrator, whom some corrections are kept for.
    bool isAdmin() const { return CurrentUserCode.trimmed().toUpper() == u"ADMIN"; }

    // Forgets the operator (a refused or ended login leaves nobody behind).
    void clearOperator()
    {
        const Session fresh;
        CurrentOperatorName = fresh.CurrentOperatorName;
        CurrentUserCode = fresh.CurrentUserCode;
        CurrentUserId = fresh.CurrentUserId;
        LoginSucceeded = false;
    }
};

} // namespace quorvel
