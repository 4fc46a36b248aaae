#pragma once

#include "stock/ui/stockdocumentwindow.h"

namespace quorvel {

// The stock issue window (产品出库).
class TFormcpck final : public StockDocumentWindow {
public:
    explicit TFormcpck(const AppContext &context, QWidget *parent = nullptr)
        : StockDocumentWindow(context, StockDoc::Issue, parent)
    {
    }
};

} // namespace quorvel
