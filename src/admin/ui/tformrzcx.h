/*
 * Declares an MDI child window showing a log between the dates in two date boxes, with a grid and
 * a clear button. Accessors expose the parts of the form it owns through m_ui. runQuery and
 * clearLog are public, so they can be called from outside the window as well as from its buttons.
 */
#pragma once

#include <memory>

#include "widgets/mdichild.h"

namespace Ui {
class TFormrzcx;
}

class QPushButton;
class QTableView;

namespace quorvel {

class DateEdit;
class RowSetModel;

// The operators' login log between two days, and its clearing.
class TFormrzcx final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormrzcx)
public:
    explicit TFormrzcx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormrzcx() override;

    DateEdit *fromBox() const;
    DateEdit *toBox() const;
    QTableView *grid() const;
    QPushButton *clearButton() const;
    RowSetModel *model() const { return m_model; }

    void runQuery(); // "查询"
    void clearLog(); // "清除数据"

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormrzcx> m_ui;
    RowSetModel *m_model = nullptr;
};

} // namespace quorvel
