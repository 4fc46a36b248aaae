#pragma once

#include <QWidget>

#include "core/appcontext.h"

namespace quorvel {

// Base of the windows the menu commands open inside the main window: placed
// at the session's child-window position, deleted when closed (the main
// window's pointer to it clears itself).
class MdiChild : public QWidget
{
    Q_OBJECT
public:
    MdiChild(const AppContext &context, QWidget *parent = nullptr);

protected:
    const AppContext &context() const { return m_context; }
    void showEvent(QShowEvent *event) override;

private:
    AppContext m_context;
    bool m_placed = false;
};

} // namespace quorvel
