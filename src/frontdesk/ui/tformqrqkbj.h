#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/arrearslater.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quorvel {

// What the picker hands to the payment dialog.
struct ArrearsHandover {
    QString reallsh;
    QString boatName;
    QString boatNumber;
    QString due; // the bill's xsje as money text
};

// The later payment of an arrears bill: one method of the later-payment list,
// a member card included, and the slip.
class TFormqrqkbj final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormqrqkbj)
public:
    TFormqrqkbj(const AppContext &context, const ArrearsHandover &handover, QWidget *parent = nullptr);

    // Shows the dialog modally and frees it.
    static void open(const AppContext &context, const ArrearsHandover &handover, QWidget *parent);

    void pay(); // "确定"
    void methodChanged();
    void cardLeft(); // leaving the card number box

    bool isPaid() const { return m_paid; }
    const Result<ArrearsPayment> &result() const { return m_result; }

private:
    void refreshChange();
    void refreshCardChange();
    void unitChanged();
    void printSlip();

    AppContext m_context;
    ArrearsHandover m_handover;
    Result<ArrearsPayment> m_result;
    bool m_paid = false;

    QComboBox *m_method = nullptr; // ComboBox1
    QLineEdit *m_total = nullptr; // Edit5
    QLineEdit *m_deduction = nullptr; // Edit7
    QLabel *m_deductionLabel = nullptr;
    QLineEdit *m_received = nullptr; // Edit1
    QLabel *m_receivedLabel = nullptr;
    QLineEdit *m_change = nullptr; // Edit2
    QLabel *m_changeLabel = nullptr;
    QCheckBox *m_invoice = nullptr; // cb1
    QLineEdit *m_invoiceAmount = nullptr; // Edit3
    QLabel *m_invoiceUnit = nullptr;
    QWidget *m_unitPanel = nullptr; // qd
    QComboBox *m_unit = nullptr; // ComboBox2
    QLineEdit *m_unitTotal = nullptr; // Edit13
    QWidget *m_cardPanel = nullptr; // fy
    QLineEdit *m_cardNumber = nullptr; // Edit8
    QLineEdit *m_cardPassword = nullptr; // Edit9
    QLineEdit *m_holder = nullptr; // Edit10
    QLineEdit *m_cardReceived = nullptr; // Edit11
    QLabel *m_cardReceivedLabel = nullptr;
    QLineEdit *m_discounted = nullptr; // Edit12
    QLineEdit *m_cardChange = nullptr; // Edit14
    QLabel *m_cardChangeLabel = nullptr;
    QPushButton *m_confirm = nullptr; // spSkinButton5
};

} // namespace quorvel
