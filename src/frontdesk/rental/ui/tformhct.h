#pragma once

#include "frontdesk/rental/ui/mergechangewindow.h"

namespace quorvel {

// The change-boat window: a whole rental moved from an occupied boat to a free one.
class TFormhct final : public MergeChangeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormhct)
public:
    explicit TFormhct(const AppContext &context, QWidget *parent = nullptr)
        : MergeChangeWindow(context, Kind::Change, parent)
    {
    }
};

} // namespace quorvel
