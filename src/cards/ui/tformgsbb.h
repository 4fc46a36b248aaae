#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "cards/ui/tformgsbase.h"

namespace Ui {
class TFormgsbb;
}

namespace quorvel {

// The replacement of a lost card: the card, with its balance, points and
// history, moves to a new number and gets a new password.
class TFormgsbb final : public TFormgsBase {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormgsbb)
public:
    explicit TFormgsbb(const AppContext &context, QWidget *parent = nullptr);
    ~TFormgsbb() override;

    // Asks the new card's password; nullopt when the operator gave none.
    using PasswordDialog = std::function<std::optional<QString>(QWidget *parent)>;
    void setPasswordDialog(PasswordDialog dialog) { m_passwordDialog = std::move(dialog); }

protected:
    bool enterPressed(QObject *box) override;
    void passwordLeft() override;
    void confirm() override;
    void clearBoxes() override;

private:
    void lookUpOldCard();

    std::unique_ptr<Ui::TFormgsbb> m_ui;
    PasswordDialog m_passwordDialog;
    bool m_movingOn = false; // Enter already looked the card up
};

} // namespace quorvel
