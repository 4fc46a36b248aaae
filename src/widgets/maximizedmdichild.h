#pragma once

#include "widgets/mdichild.h"

namespace quorvel {

// A child window that fills the main window's work area the first time it
// shows; the operator may make it smaller afterwards.
class MaximizedMdiChild : public MdiChild {
    Q_OBJECT
public:
    using MdiChild::MdiChild;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_maximized = false;
};

} // namespace quorvel
