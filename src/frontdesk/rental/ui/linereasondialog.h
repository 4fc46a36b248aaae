#pragma once

#include <memory>

#include "core/outcome.h"
#include "frontdesk/rental/ui/counterdialog.h"

class QComboBox;
class QLineEdit;

namespace Ui {
class LineReasonDialog;
}

namespace quorvel {

// The return and gift dialogs, one form for both: one line of a boat with its quantity
// and the reason; the boat and the line ride along hidden.
class LineReasonDialog : public CounterDialog {
    Q_OBJECT
protected:
    struct Line {
        QString boatNumber;
        qint64 iid = 0;
        QString itemName;
        QString priceText;
        QString quantity;
        QString reason;
    };

    // Every box but the reason starts read-only.
    LineReasonDialog(
        const AppContext &context, const QString &name, const QString &title, const Line &line, QWidget *parent);
    ~LineReasonDialog() override;

    // The captions of the item and the reason; "确定" calls onOk.
    void setUp(const QString &itemCaption, const QString &reasonCaption, std::function<void()> onOk);
    // Shows the action's message, then closes the dialog, or keeps it open
    // on the quantity when the operator can put it right.
    void finish(const Outcome &r);

    void showEvent(QShowEvent *event) override;

    QLineEdit *quantityEdit() const { return m_quantity; }
    QComboBox *reasonBox() const { return m_reason; }

private:
    void focusQuantity();

    std::unique_ptr<Ui::LineReasonDialog> m_ui;
    QLineEdit *m_item = nullptr; // Edit1
    QLineEdit *m_price = nullptr; // Edit2
    QLineEdit *m_quantity = nullptr; // Edit3
    QComboBox *m_reason = nullptr; // ComboBox1
    QLineEdit *m_boat = nullptr; // Edit4, hidden
    QLineEdit *m_iid = nullptr; // Edit5, hidden
};

} // namespace quorvel
