#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/creditlater.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

// The confirmation of a credit bill paid later: the method, the deduction, the
// money received and the invoice; prints the settlement slip when paid.
class Tformqrjzbj : public QDialog {
    Q_OBJECT
public:
    Tformqrjzbj(const AppContext &context, const CreditHandover &handover, QWidget *parent = nullptr);

    // Shows the dialog modally and frees it.
    static void open(const AppContext &context, const CreditHandover &handover, QWidget *parent);

    void confirm(); // "确定"
    void methodChanged();

    bool isPaid() const { return m_paid; }

private:
    void refreshChange();
    void printSlip();

    AppContext m_context;
    CreditHandover m_handover;
    Result<SettledBill> m_result;
    bool m_paid = false;

    QComboBox *m_method = nullptr; // ComboBox1
    QLineEdit *m_total = nullptr; // Edit5
    QLineEdit *m_deduction = nullptr; // Edit7
    QLabel *m_deductionLabel = nullptr; // Label7
    QLineEdit *m_received = nullptr; // Edit1
    QLabel *m_receivedLabel = nullptr;
    QLineEdit *m_change = nullptr; // Edit2
    QLabel *m_changeLabel = nullptr;
    QCheckBox *m_invoice = nullptr; // cb1
    QLineEdit *m_invoiceAmount = nullptr; // Edit3
    QLabel *m_invoiceUnit = nullptr; // Label4
    QPushButton *m_confirm = nullptr; // spSkinButton5
};

} // namespace quorvel
