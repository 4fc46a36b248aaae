#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/opening.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace Ui {
class TFormktgl;
}

namespace quorvel {

// The opening dialog: turns a free or reserved boat into a rental with its
// bill number, waiter, guests and deposit, and prints the deposit receipt.
class TFormktgl : public QDialog {
    Q_OBJECT
public:
    TFormktgl(const AppContext &context, const OpeningHandover &handover, QWidget *parent = nullptr);
    ~TFormktgl() override;

    // Shows the dialog modally; true when the boat was opened.
    static bool open(const AppContext &context, const OpeningHandover &handover, QWidget *parent);

    void openWithReceiptPrompt(); // "开台 (F7)" button
    void openByKeyboard(); // F7: now, no deposit question, no receipt
    void previewReceipt(); // "打印押金收据"

    const Result<Opening> &result() const { return m_result; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    bool save(const QDateTime &openedAt);
    void printReceipt();

    std::unique_ptr<Ui::TFormktgl> m_ui;
    AppContext m_context;
    OpeningHandover m_handover;
    Result<Opening> m_result;
    bool m_shown = false;

    QLineEdit *m_caption = nullptr; // Edit3
    QLineEdit *m_bill = nullptr; // Edit2
    QLineEdit *m_slip = nullptr; // Edit1
    QComboBox *m_waiter = nullptr; // ComboBox1
    QLineEdit *m_guests = nullptr; // Edit4
    QLineEdit *m_deposit = nullptr; // Edit5
    QDateEdit *m_date = nullptr; // dtrq
    QTimeEdit *m_time = nullptr; // dtsj
    QLineEdit *m_price = nullptr; // Edit6
    QLineEdit *m_type = nullptr; // Edit7
    QPushButton *m_openButton = nullptr; // spSkinButton5
};

} // namespace quorvel
