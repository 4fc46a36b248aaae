#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "core/tdbhouse.h"
#include "widgets/maximizedmdichild.h"

class QStandardItem;
class QStandardItemModel;

namespace Ui {
class TFormcppd;
}

namespace quorvel {

// The stock count window (库存盘点): takes a snapshot of the stock, lets the
// counted quantities be typed down a column, prints and exports the open
// count, and finishes it.
class TFormcppd final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormcppd)
public:
    explicit TFormcppd(const AppContext &context, QWidget *parent = nullptr);
    ~TFormcppd() override;

    // The file the export writes to; empty when the operator cancelled (tests replace it).
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

private:
    void reload();
    void startCount();
    void finishCount();
    void exportCount();
    void printCount();
    void counted(QStandardItem *cell);

    std::unique_ptr<Ui::TFormcppd> m_ui;
    QStandardItemModel *m_model = nullptr;
    Rows m_rows; // the open count as shown, with each row's iid
    qint64 m_workedOn = 0; // a line of the count the operator works on: the one "盘点完成" finishes
    int m_countedColumn = -1;
    bool m_loading = false;
    SaveDialog m_saveDialog;
};

} // namespace quorvel
