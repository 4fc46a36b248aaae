#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/cashierdesk.h"
#include "frontdesk/checkout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace quorvel {

// The checkout dialog: settles every boat the operator staged, with one
// payment method, and shows the settlement slip.
class TFormqrjz : public QDialog {
    Q_OBJECT
public:
    TFormqrjz(const AppContext &context, const CheckoutHandover &handover, QWidget *parent = nullptr);

    // Shows the dialog modally and frees it.
    static void open(const AppContext &context, const CheckoutHandover &handover, QWidget *parent);

    void settle(); // "确定"
    void methodChanged(); // the payment list's choice lays the dialog out
    void startLayout(); // Timer1: cash, and the deposits as money received
    void cardNumberLeft(); // Edit8: holder, balance and the discounted total

    bool isSettled() const { return m_settled; }
    const Result<SettledBill> &result() const { return m_result; }
    QTimer *layoutTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void receivedChanged();
    void deductionChanged();
    void receivedLeft();
    void refreshChange();
    void printSlip();

    AppContext m_context;
    Result<SettledBill> m_result;
    bool m_shown = false;
    bool m_settled = false;

    QLineEdit *m_boatName = nullptr; // Edit4
    QLineEdit *m_total = nullptr; // Edit5
    QLabel *m_totalLabel = nullptr;
    QLineEdit *m_boatNumber = nullptr; // Edit6
    QLineEdit *m_deposit = nullptr; // Edit16
    QComboBox *m_method = nullptr; // ComboBox1
    QLineEdit *m_deduction = nullptr; // Edit7
    QLabel *m_deductionLabel = nullptr;
    QLineEdit *m_received = nullptr; // Edit1
    QLabel *m_receivedLabel = nullptr;
    QLineEdit *m_change = nullptr; // Edit2
    QLabel *m_changeLabel = nullptr;
    QCheckBox *m_invoice = nullptr; // cb1
    QLineEdit *m_invoiceAmount = nullptr; // Edit3
    QLabel *m_invoiceUnit = nullptr; // Label4
    QWidget *m_cardPanel = nullptr; // fy
    QLineEdit *m_cardNumber = nullptr; // Edit8
    QLineEdit *m_cardPassword = nullptr; // Edit9
    QLineEdit *m_cardHolder = nullptr; // Edit10
    QLineEdit *m_cardBalance = nullptr; // Edit11
    QLineEdit *m_cardDiscounted = nullptr; // Edit12
    QLabel *m_balanceLabel = nullptr;
    QPushButton *m_confirm = nullptr; // spSkinButton5
    QTimer *m_timer = nullptr; // Timer1
};

} // namespace quorvel
