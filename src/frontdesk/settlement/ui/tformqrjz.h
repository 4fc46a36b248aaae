#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/settlement/cashierdesk.h"
#include "frontdesk/settlement/checkout.h"
#include "frontdesk/settlement/ui/paymentboxes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace Ui {
class TFormqrjz;
}

namespace quorvel {

// The checkout dialog: settles every boat the operator staged, with one
// payment method, and shows the settlement slip.
class TFormqrjz : public QDialog {
    Q_OBJECT
public:
    TFormqrjz(const AppContext &context, const CheckoutHandover &handover, QWidget *parent = nullptr);
    ~TFormqrjz() override;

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
    void lookUpCard(bool withMessages); // holder, balance and discounted total, read again

    AppContext m_context;
    std::unique_ptr<Ui::TFormqrjz> m_ui;
    PaymentBoxes m_boxes;
    CardPanel m_card;
    Result<SettledBill> m_result;
    bool m_shown = false;
    bool m_settled = false;

    QLineEdit *m_deposit = nullptr; // Edit16
    QTimer *m_timer = nullptr; // Timer1
};

} // namespace quorvel
