#pragma once

#include <functional>
#include <memory>

#include <QList>

#include "frontdesk/settlement/cashierdesk.h"
#include "widgets/maximizedmdichild.h"

class QTimer;

namespace Ui {
class TFormsygl;
}

namespace quorvel {

class RowSetModel;

// The cashier desk: the operator picks landed boats, stages them with their
// time fee and hands all of them to one checkout.
class TFormsygl : public MaximizedMdiChild {
    Q_OBJECT
public:
    // The modal checkout dialog; tests put their own in place.
    using CheckoutDialog = std::function<void(QWidget *parent, const CheckoutHandover &handover)>;

    explicit TFormsygl(const AppContext &context, QWidget *parent = nullptr);
    ~TFormsygl() override;

    void setCheckoutDialog(CheckoutDialog dialog) { m_checkoutDialog = std::move(dialog); }

    // Commands.
    void stageCandidate(int row); // double-click in the candidate list
    void unstageBoat(int row); // double-click in the staged boats
    void searchAndStage(bool byEnter); // "确定" (false) or Enter in Edit1 (true)
    void addMissingCandidates(); // "刷新数据"
    void checkout(); // "结帐 (F7)" and F7
    void reload(); // the three lists and the total

    const QList<CandidateBoat> &candidateList() const { return m_candidates; }
    const QList<StagedBoat> &stagedList() const { return m_staged; }
    int stagedLineCount() const;
    QString totalText() const; // lhj

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void formShow();
    void fillLines(const Rows &lines);

    std::unique_ptr<Ui::TFormsygl> m_ui;
    CashierDesk m_desk;
    CheckoutDialog m_checkoutDialog;
    bool m_shown = false;

    QList<CandidateBoat> m_candidates;
    QList<StagedBoat> m_staged;

    RowSetModel *m_candidateModel = nullptr;
    RowSetModel *m_stagedModel = nullptr;
    RowSetModel *m_lineModel = nullptr;
    QTimer *m_focusTimer = nullptr;
};

} // namespace quorvel
