#pragma once

#include "stock/ui/stockdocumentwindow.h"

namespace quorvel {

// The stock receipt window (产品入库).
class TFormcprk final : public StockDocumentWindow {
public:
    explicit TFormcprk(const AppContext &context, QWidget *parent = nullptr)
        : StockDocumentWindow(context, StockDoc::Receipt, parent)
    {
    }
};

} // namespace quorvel
