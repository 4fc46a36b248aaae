#pragma once

#include <memory>

#include "cards/ui/tformgsbase.h"

namespace Ui {
class TFormgsqx;
}

namespace quorvel {

// The cancellation of a loss report: finds a lost card and clears its flag.
class TFormgsqx final : public TFormgsBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormgsqx)
public:
    explicit TFormgsqx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormgsqx() override;

protected:
    bool enterPressed(QObject *box) override;
    void confirm() override;

private:
    std::unique_ptr<Ui::TFormgsqx> m_ui;
};

} // namespace quorvel
