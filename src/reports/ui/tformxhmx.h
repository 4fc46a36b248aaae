#pragma once

#include <QDialog>

#include "core/tdbhouse.h"

class QTableView;

namespace quorvel {

class RowSetModel;

// The lines of one settled bill, shown modally with their preview.
class TFormxhmx final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxhmx)
public:
    explicit TFormxhmx(Rows lines, QWidget *parent = nullptr);
    ~TFormxhmx() override;

    QTableView *grid() const { return m_grid; }
    void preview(); // "打印预览"

private:
    Rows m_lines;
    RowSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace quorvel
