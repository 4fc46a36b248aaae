#pragma once

#include <memory>

#include "stock/stockdocuments.h"
#include "widgets/maximizedmdichild.h"

class QTableView;

namespace Ui {
class StockDocumentWindow;
}

namespace quorvel {

class RowSetModel;

// A stock document being entered: the stock list to pick items from on the
// left, the document's lines on the right; receipts and issues alike.
class StockDocumentWindow : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StockDocumentWindow)
public:
    StockDocumentWindow(const AppContext &context, StockDoc doc, QWidget *parent = nullptr);
    ~StockDocumentWindow() override;

private:
    void prepare();
    void showItems(const QString &text, const QString &itemClass);
    void refreshStock(); // the list again, after the stock changed
    void reloadLines();
    void addLine();
    void deleteLine();
    void save();

    StockDoc m_doc;
    std::unique_ptr<Ui::StockDocumentWindow> m_ui;
    RowSetModel *m_items = nullptr;
    RowSetModel *m_lines = nullptr;
    Rows m_lineRows; // the lines shown, with their iid
    QString m_listText, m_listClass; // what the item list was last asked for
};

} // namespace quorvel
