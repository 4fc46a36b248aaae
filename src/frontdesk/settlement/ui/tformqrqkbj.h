#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/settlement/arrearslater.h"
#include "frontdesk/settlement/ui/paymentboxes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace Ui {
class TFormqrqkbj;
}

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
    ~TFormqrqkbj() override;

    // Shows the dialog modally and frees it.
    static void open(const AppContext &context, const ArrearsHandover &handover, QWidget *parent);

    void pay(); // "确定"
    void methodChanged();
    void cardLeft(); // leaving the card number box

    bool isPaid() const { return m_paid; }
    const Result<ArrearsPayment> &result() const { return m_result; }

private:
    void refreshCardChange();
    void unitChanged();
    void printSlip();

    AppContext m_context;
    ArrearsHandover m_handover;
    std::unique_ptr<Ui::TFormqrqkbj> m_ui;
    PaymentBoxes m_boxes;
    CardPanel m_card;
    Result<ArrearsPayment> m_result;
    bool m_paid = false;

    QWidget *m_unitPanel = nullptr; // qd
    QComboBox *m_unit = nullptr; // ComboBox2
    QLineEdit *m_unitTotal = nullptr; // Edit13
};

} // namespace quorvel
