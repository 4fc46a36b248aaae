#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "cards/cardissue.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormblxk;
}

namespace quorvel {

// The card desk: issues member cards, shows one card, saves changes to it and
// reprints its issue voucher.
class TFormblxk final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormblxk)
public:
    // The confirmed new password of an issue; nullopt when the dialog was left.
    using NewPasswordDialog = std::function<std::optional<QString>(QWidget *parent)>;
    // The old and new passwords of a save; nullopt when the dialog was left.
    using PasswordChangeDialog = std::function<std::optional<CardPasswords>(QWidget *parent)>;

    explicit TFormblxk(const AppContext &context, QWidget *parent = nullptr);
    ~TFormblxk() override;

    void setNewPasswordDialog(NewPasswordDialog dialog) { m_newPassword = std::move(dialog); }
    void setPasswordChangeDialog(PasswordChangeDialog dialog) { m_passwordChange = std::move(dialog); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void typeChosen();
    void issue();
    void showCard();
    void save();
    void reprint();

    CardForm form() const;
    void showAmounts(const CardForm &f);
    void clearBoxes();
    bool enterPressed(QObject *watched);
    // After an issue or a save: its refusal, or the voucher printed when asked, the
    // note shown and the boxes emptied. True when it was written.
    bool finishWrite(const Outcome &written, const IssueVoucher &voucher, const QString &strleft);

    std::unique_ptr<Ui::TFormblxk> m_ui;
    NewPasswordDialog m_newPassword;
    PasswordChangeDialog m_passwordChange;
    std::optional<ShownCard> m_shown; // the card "单个会员查询" showed last; only it can be saved
    bool m_storedValue = false; // the kind of the chosen type
    bool m_loaded = false;
};

} // namespace quorvel
