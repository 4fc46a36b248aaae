#pragma once

#include <functional>
#include <memory>

#include <QStringList>

#include "core/report/pagemodel.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quorvel {

// A dialog's Designer form, set up on the dialog at once, so that the boxes below bind to its
// widgets as the dialog's members are built.
template<typename Form> std::unique_ptr<Form> setUpForm(QDialog *dialog)
{
    auto form = std::make_unique<Form>();
    form->setupUi(dialog);
    return form;
}

// The boxes every payment dialog shares, under the names all of their forms use: the hidden
// boat boxes, the total, the method list, the deduction, "收到"/"应找", the invoice and
// "确定"/"返回". The form lays them out; the dialog connects what differs.
struct PaymentBoxes {
    template<typename Form>
    PaymentBoxes(QDialog *dialog, const Form &form, const QStringList &methods)
        : boatName(form.Edit4)
        , boatNumber(form.Edit6)
        , total(form.Edit5)
        , totalLabel(form.Label1)
        , method(form.ComboBox1)
        , methodLabel(form.Label5)
        , deduction(form.Edit7)
        , deductionLabel(form.Label7)
        , received(form.Edit1)
        , receivedLabel(form.Label2)
        , change(form.Edit2)
        , changeLabel(form.Label3)
        , invoice(form.cb1)
        , invoiceAmount(form.Edit3)
        , invoiceUnit(form.Label4)
        , confirm(form.spSkinButton5)
        , back(form.spSkinButton1)
    {
        setUp(dialog, methods);
    }

    // "收到" and "应找" with their labels.
    void showReceived(bool shown) const;
    // "应找" from "收到", the deduction and the total; empty while nothing is received.
    void refreshChange() const;
    // Refreshes "应找" as "收到" or the deduction is typed.
    void followTyping() const;

    QLineEdit *boatName; // Edit4, hidden
    QLineEdit *boatNumber; // Edit6, hidden
    QLineEdit *total; // Edit5
    QLabel *totalLabel; // Label1
    QComboBox *method; // ComboBox1
    QLabel *methodLabel; // Label5
    QLineEdit *deduction; // Edit7
    QLabel *deductionLabel; // Label7
    QLineEdit *received; // Edit1
    QLabel *receivedLabel; // Label2
    QLineEdit *change; // Edit2
    QLabel *changeLabel; // Label3
    QCheckBox *invoice; // cb1
    QLineEdit *invoiceAmount; // Edit3
    QLabel *invoiceUnit; // Label4
    QPushButton *confirm; // spSkinButton5
    QPushButton *back; // spSkinButton1

private:
    void setUp(QDialog *dialog, const QStringList &methods) const;
};

// The member-card panel fy: number, password, holder, balance or money received, the
// discounted total and, where the dialog takes money for a plain card, "应找".
struct CardPanel {
    template<typename Form>
    explicit CardPanel(const Form &form)
        : panel(form.fy)
        , number(form.Edit8)
        , password(form.Edit9)
        , holder(form.Edit10)
        , balance(form.Edit11)
        , balanceLabel(form.Label11)
        , discounted(form.Edit12)
    {
        if constexpr (requires { form.Edit14; }) {
            change = form.Edit14;
            changeLabel = form.Label14;
        }
        setUp();
    }

    QWidget *panel; // fy
    QLineEdit *number; // Edit8
    QLineEdit *password; // Edit9
    QLineEdit *holder; // Edit10
    QLineEdit *balance; // Edit11: the balance, or "收到" for a plain card
    QLabel *balanceLabel; // Label11
    QLineEdit *discounted; // Edit12
    QLineEdit *change = nullptr; // Edit14
    QLabel *changeLabel = nullptr; // Label14

private:
    void setUp() const;
};

// Previews the slip of a bill already paid: a failure is shown and the dialog goes on closing.
void previewPaidSlip(const std::function<PageModel()> &render);

} // namespace quorvel
