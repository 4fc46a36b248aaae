#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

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

    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirm = nullptr;
    QLabel *m_status = nullptr;
    std::optional<PasswordChange> m_result;
};

} // namespace quorvel
