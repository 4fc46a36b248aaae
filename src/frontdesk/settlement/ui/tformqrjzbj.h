#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/settlement/creditlater.h"
#include "frontdesk/settlement/ui/paymentboxes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class Tformqrjzbj;
}

namespace quorvel {

// The confirmation of a credit bill paid later: the method, the deduction, the
// money received and the invoice; prints the settlement slip when paid.
class Tformqrjzbj : public QDialog {
    Q_OBJECT
public:
    Tformqrjzbj(const AppContext &context, const CreditHandover &handover, QWidget *parent = nullptr);
    ~Tformqrjzbj() override;

    // Shows the dialog modally and frees it.
    static void open(const AppContext &context, const CreditHandover &handover, QWidget *parent);

    void confirm(); // "确定"
    void methodChanged();

    bool isPaid() const { return m_paid; }

private:
    void printSlip();

    AppContext m_context;
    CreditHandover m_handover;
    std::unique_ptr<Ui::Tformqrjzbj> m_ui;
    PaymentBoxes m_boxes;
    Result<SettledBill> m_result;
    bool m_paid = false;
};

} // namespace quorvel
