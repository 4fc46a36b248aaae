#pragma once

#include "frontdesk/rental/ui/mergechangewindow.h"

namespace quorvel {

// The merge window: every open line of one occupied boat moved onto another occupied boat's bill, the first boat freed.
class TFormhbzh final : public MergeChangeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormhbzh)
public:
    explicit TFormhbzh(const AppContext &context, QWidget *parent = nullptr)
        : MergeChangeWindow(context, Kind::Merge, parent)
    {
    }
};

} // namespace quorvel
