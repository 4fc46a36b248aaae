#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

namespace Ui {
class Tmmlr1_fm;
}

namespace quorvel {

// What the dialog hands back when it closes with "确定".
struct PasswordChange {
    QString oldPassword;
    QString newPassword; // the confirmed entry
};

// The password box that asks for the old password, a new one and its
// confirmation (operators and member cards).
class Tmmlr1_fm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmmlr1_fm)
public:
    explicit Tmmlr1_fm(QWidget *parent = nullptr);
    ~Tmmlr1_fm() override;

    void setStatus(const QString &text);
    // Set once "确定" passed its checks; nullopt after Esc.
    std::optional<PasswordChange> passwords() const { return m_result; }

    // Shows the dialog modally and returns what it was closed with.
    static std::optional<PasswordChange> ask(QWidget *parent, const QString &status = {});
    // The refusal of "确定" for these entries; empty when they pass.
    static QString check(const QString &oldPassword, const QString &newPassword, const QString &confirmation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    std::unique_ptr<Ui::Tmmlr1_fm> m_ui;
    std::optional<PasswordChange> m_result;
};

} // namespace quorvel
