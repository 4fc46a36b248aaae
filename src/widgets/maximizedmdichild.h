#pragma once

#include <QSize>

#include "widgets/mdichild.h"

namespace quorvel {

// A child window that fills the main window's work area the first time it
// shows; the operator may make it smaller afterwards.
class MaximizedMdiChild : public MdiChild {
    Q_OBJECT
public:
    using MdiChild::MdiChild;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A window laid out for one size: shown at that size, never maximised and not resizable,
    // its frame without a maximise button.
    void keepDesignedSize(const QSize &size);

private:
    void fixFrame();

    bool m_maximized = false;
    bool m_fixedSize = false;
};

} // namespace quorvel
