#pragma once

#include <functional>
#include <memory>

#include "frontdesk/settlement/ui/tformqrqkbj.h"
#include "widgets/maximizedmdichild.h"

class QComboBox;
class QTableView;

namespace Ui {
class TFormqkbj;
}

namespace quorvel {

class RowSetModel;

// "欠款补交": picks an unpaid arrears bill by its number, previews its slip and
// opens the payment dialog for it.
class TFormqkbj final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormqkbj)
public:
    using PaymentDialog = std::function<void(const AppContext &, const ArrearsHandover &, QWidget *)>;

    explicit TFormqkbj(const AppContext &context, QWidget *parent = nullptr);
    ~TFormqkbj() override;

    void setPaymentDialog(PaymentDialog dialog) { m_paymentDialog = std::move(dialog); }

    void reload(); // the number list again, nothing chosen, the grid empty
    void billChosen();
    void payClicked(); // "补款"
    void previewClicked(); // "预览"

private:
    std::unique_ptr<Ui::TFormqkbj> m_ui;
    PaymentDialog m_paymentDialog = &TFormqrqkbj::open;
    QComboBox *m_numbers = nullptr; // ComboBox1
    QTableView *m_grid = nullptr; // DBGrid1
    RowSetModel *m_model = nullptr;
    Rows m_bill; // qqkbj
    bool m_open = false;
};

} // namespace quorvel
