#pragma once

#include <functional>

#include <QStringList>

#include "core/report/pagemodel.h"

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace quorvel {

// A named label.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text);

// The boxes every payment dialog shares, under the names all of them use: the hidden boat
// boxes, the total, the method list, the deduction, "收到"/"应找", the invoice and
// "确定"/"返回". The dialog lays them out and connects what differs.
struct PaymentBoxes {
    PaymentBoxes(QDialog *dialog, const QStringList &methods);

    // "收到" and "应找" with their labels.
    void showReceived(bool shown) const;
    // "应找" from "收到", the deduction and the total; empty while nothing is received.
    void refreshChange() const;
    // Refreshes "应找" as "收到" or the deduction is typed.
    void followTyping() const;
    // Label and box rows of the grid, each returning the next free row: the total; the
    // method, deduction, received and change.
    int addTotalRow(QGridLayout *grid, int row) const;
    int addMethodRows(QGridLayout *grid, int row) const;
    // The invoice check box with its amount, on one row.
    void addInvoiceRow(QGridLayout *grid, int row) const;
    // The buttons, right-aligned, in a layout of their own.
    QHBoxLayout *buttonRow() const;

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
};

// The member-card panel fy: number, password, holder, balance or money received, the
// discounted total and, where the dialog takes money for a plain card, "应找".
struct CardPanel {
    CardPanel(QWidget *parent, bool withChange);

    QWidget *panel; // fy
    QLineEdit *number; // Edit8
    QLineEdit *password; // Edit9
    QLineEdit *holder; // Edit10
    QLineEdit *balance; // Edit11: the balance, or "收到" for a plain card
    QLabel *balanceLabel; // Label11
    QLineEdit *discounted; // Edit12
    QLineEdit *change = nullptr; // Edit14
    QLabel *changeLabel = nullptr; // Label14
};

// Previews the slip of a bill already paid: a failure is shown and the dialog goes on closing.
void previewPaidSlip(const std::function<PageModel()> &render);

} // namespace quorvel
