#pragma once

#include <memory>

#include "core/tdbhouse.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormftydcx;
}

class QComboBox;
class QTableView;

namespace quorvel {

class DateEdit;
class RowSetModel;

// The reservation list: reservations made between two days, cancelled one by
// one, and previewed as the printed list.
class TFormftydcx final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormftydcx)
public:
    explicit TFormftydcx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormftydcx() override;

    DateEdit *fromBox() const;
    DateEdit *toBox() const;
    QComboBox *boatBox() const;
    QTableView *grid() const;
    RowSetModel *model() const { return m_model; }

    void runQuery(); // "查询"
    void cancelCurrent(bool byDoubleClick); // "取消预定" and the grid's double-click
    void preview(); // "打印预览"

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Reads the list of the criteria shown; a refusal closes it, and is shown unless quiet.
    void fetch(bool quiet);
    void showRows(const Rows &rows);

    std::unique_ptr<Ui::TFormftydcx> m_ui;
    RowSetModel *m_model = nullptr;
    Rows m_rows; // the open list; empty when closed
};

} // namespace quorvel
