#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/money.h"
#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

class TGlobal;
struct Session;

// An occupied boat offered for staging (dxjzfjb).
struct CandidateBoat {
    qint64 iid = 0;
    QString fjh;
    QString fjmc;
    QString czy;
    QString snr; // the card ID a reader types
};

// A boat staged for checkout (zbjzfjb).
struct StagedBoat {
    qint64 iid = 0;
    QString fjh;
    QString fjmc;
    QString czy;
};

// What the checkout dialog is given.
struct CheckoutHandover {
    QString boatName; // Edit4: fjmc of the first staged boat
    QString total; // Edit5: the staged lines' amount as money text
    QString boatNumber; // Edit6: fjh of the first staged boat
    QString deposit; // Edit16: the staged boats' deposits in plain number form
};

// The cashier desk of one operator: the shared candidate list, his staged
// boats and lines. Staging copies a boat's open lines, keyed by his code,
// and adds the boat's time-fee line.
class CashierDesk {
public:
    CashierDesk(Tdbhouse &db, const Session &session, const TGlobal &settings);

    // The window opens: the candidate list is rebuilt from the occupied boats.
    void refillCandidates();
    // "刷新数据": occupied boats missing from the list are added.
    void addMissingCandidates();

    QList<CandidateBoat> candidates(); // list order, each boat once
    QList<StagedBoat> stagedBoats(); // staging order
    Rows stagedLines(); // by boat number, then entry order, as they are numbered
    Money stagedTotal(); // sum of xsje of the operator's staged lines

    // Stages a boat under the boat's lock; refusals and failures write nothing.
    // The value of a staging result is the boat staged or found.
    Result<QString> stage(const QString &boatNumber);
    // Puts one of the operator's staged boats back into the candidate list.
    Result<QString> unstage(const QString &boatNumber);
    // Finds a candidate by boat number or card ID and stages it; byEnter
    // chooses the not-found text of the Enter key.
    Result<QString> searchAndStage(const QString &text, bool byEnter);

    // "结帐 (F7)" and F7: the values for the checkout dialog, or the refusal
    // (its total is filled in all the same).
    Result<CheckoutHandover> checkoutHandover();

private:
    void insertMissingCandidates();

    Tdbhouse &m_db;
    const Session &m_session;
    const TGlobal &m_settings;
};

// Waiter's commission on a time fee: rate percent of the fee, whole yuan, ties to even.
Money TimeFeeCommission(const Money &fee, double ratePercent);

} // namespace quorvel
