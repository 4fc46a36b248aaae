/*
 * Declares the time-reduction window, whose accessors expose its date edits, operator edit, grid
 * and model, and whose export step can be swapped through setExporter.
 */
#pragma once

#include <functional>
#include <memory>

#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormjscscx;
}

class QLineEdit;
class QTableView;

namespace quorvel {

class DateEdit;
class RowSetModel;

// The manual reductions of billing minutes, by date range and operator.
class TFormjscscx final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjscscx)
public:
    using Exporter = std::function<bool(QTableView *grid)>;

    explicit TFormjscscx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjscscx() override;

    void setExporter(Exporter exporter) { m_exporter = std::move(exporter); }

    DateEdit *fromEdit() const;
    DateEdit *toEdit() const;
    QLineEdit *operatorEdit() const;
    QTableView *grid() const;
    RowSetModel *model() const { return m_model; }

    void runQuery(); // "查询"
    void exportGrid(); // "导出Excel"

private:
    // Held by pointer so this header needs only the forward declaration; the destructor is
    // defaulted in the source, where the form class is complete.
    std::unique_ptr<Ui::TFormjscscx> m_ui;
    RowSetModel *m_model = nullptr;
    Exporter m_exporter;
};

} // namespace quorvel
