#pragma once

#include <memory>

#include <QDialog>

#include "core/tdbhouse.h"

class QTableView;

namespace Ui {
class TFormxhmx;
}

namespace quorvel {

class RowSetModel;

// The lines of one settled bill, shown modally with their preview.
class TFormxhmx final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxhmx)
public:
    explicit TFormxhmx(Rows lines, QWidget *parent = nullptr);
    ~TFormxhmx() override;

    QTableView *grid() const;
    void preview(); // "打印预览"

private:
    std::unique_ptr<Ui::TFormxhmx> m_ui;
    Rows m_lines;
    RowSetModel *m_model = nullptr;
};

} // namespace quorvel
