#pragma once

#include <memory>

#include "frontdesk/settlement/reopen.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormyjzbwjz;
}

namespace quorvel {

class RowSetModel;

// Turns one settled bill back into open rentals on its boats: the bill is found by its
// number, shown with its header values, and reopened after a question.
class TFormyjzbwjz final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormyjzbwjz)
public:
    explicit TFormyjzbwjz(const AppContext &context, QWidget *parent = nullptr);
    ~TFormyjzbwjz() override;

    RowSetModel *model() const { return m_model; }

    void runQuery(); // "查询"
    void reopen(); // "置未结帐状态"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void clearHeader();
    void showBill(const FoundBill &bill);
    // Reads the bill again into the grid; false when it is no longer there.
    bool fetch(bool quiet);

    std::unique_ptr<Ui::TFormyjzbwjz> m_ui;
    RowSetModel *m_model = nullptr;
    QString m_shown; // the number of the bill in the grid; empty when none
};

} // namespace quorvel
