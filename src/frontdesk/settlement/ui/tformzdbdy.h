#pragma once

#include <memory>

#include "core/tdbhouse.h"
#include "frontdesk/settlement/reprint.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormzdbdy;
}

class QLineEdit;
class QTableView;

namespace quorvel {

class DateEdit;
class RowSetModel;

// The bill reprint: settled bills by number and day, and the slip of the
// chosen one previewed again. Writes nothing.
class TFormzdbdy final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormzdbdy)
public:
    explicit TFormzdbdy(const AppContext &context, QWidget *parent = nullptr);
    ~TFormzdbdy() override;

    QLineEdit *numberBox() const;
    DateEdit *fromBox() const;
    DateEdit *toBox() const;
    QTableView *grid() const;
    RowSetModel *model() const { return m_model; }

    void runQuery(); // "查询"
    void reprint(); // "补打印"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showBills(const Rows &bills);

    std::unique_ptr<Ui::TFormzdbdy> m_ui;
    RowSetModel *m_model = nullptr;
    Rows m_rows; // the open list
    SettledBillQuery m_query; // what the open list was found by
};

} // namespace quorvel
