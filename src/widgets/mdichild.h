#pragma once

#include <QPointer>
#include <QWidget>

#include "core/appcontext.h"

class QMdiSubWindow;

namespace quorvel {

// Base of the windows the menu commands open inside the main window: placed
// at the session's child-window position, deleted when closed (the main
// window's pointer to it clears itself). Closing the window, by its own
// button, key or close(), closes its MDI frame with it, so no empty frame
// stays behind.
class MdiChild : public QWidget {
    Q_OBJECT
public:
    MdiChild(const AppContext &context, QWidget *parent = nullptr);

protected:
    const AppContext &context() const { return m_context; }
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QMdiSubWindow *frame() const;
    void watchFrame();

    AppContext m_context;
    QPointer<QMdiSubWindow> m_watchedFrame;
    bool m_frameClosing = false;
    bool m_placed = false;
};

} // namespace quorvel
