#pragma once

#include <memory>

#include "cards/cardpassword.h"
#include "widgets/mdichild.h"

class QEvent;
class QPushButton;

namespace Ui {
class Tdgdwfm;
}

namespace quorvel {

// The password change of a member card: card number, old password, new
// password and its confirmation.
class Tdgdwfm final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tdgdwfm)
public:
    explicit Tdgdwfm(const AppContext &context, QWidget *parent = nullptr);
    ~Tdgdwfm() override;

    void change(); // "确定"; the window closes once the password is changed

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CardPasswordChange typed() const;
    // Enter in a password box: checks it, then moves on (or presses "确定").
    void enterFrom(PasswordChangeBox box);

    std::unique_ptr<Ui::Tdgdwfm> m_ui;
};

// Shared by the card windows: the visible "确定" presses the hidden handler
// button, "返回" and Esc (pop-up item "返回") close the window.
void wireCardWindowButtons(QWidget *window, QPushButton *ok, QPushButton *handler, QPushButton *back);
// A key press of Enter (either key).
bool isEnterPress(const QEvent *event);

} // namespace quorvel
