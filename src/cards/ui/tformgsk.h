#pragma once

#include <memory>

#include "cards/ui/tformgsbase.h"

namespace Ui {
class TFormgsk;
}

namespace quorvel {

// The loss report: finds a card (with its password where it needs one) and
// marks it lost, so checkout refuses it.
class TFormgsk final : public TFormgsBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormgsk)
public:
    explicit TFormgsk(const AppContext &context, QWidget *parent = nullptr);
    ~TFormgsk() override;

protected:
    bool enterPressed(QObject *box) override;
    void passwordLeft() override;
    void confirm() override;

private:
    std::unique_ptr<Ui::TFormgsk> m_ui;
};

} // namespace quorvel
