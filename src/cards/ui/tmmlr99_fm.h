#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

namespace Ui {
class Tmmlr99_fm;
}

namespace quorvel {

// The password box that asks for a new card password and its confirmation
// (issuing and replacing a card).
class Tmmlr99_fm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tmmlr99_fm)
public:
    explicit Tmmlr99_fm(QWidget *parent = nullptr);
    ~Tmmlr99_fm() override;

    void setStatus(const QString &text);
    // The confirmed password once "确定" passed its checks; nullopt after Esc.
    std::optional<QString> password() const { return m_result; }

    // Shows the dialog modally and returns what it was closed with.
    static std::optional<QString> ask(QWidget *parent, const QString &status = QStringLiteral("密码长度不能大于7位"));
    // The refusal of "确定" for these entries; empty when they pass.
    static QString check(const QString &newPassword, const QString &confirmation);
    // Password boxes under dialog show "*" for each typed character.
    static void maskWithStars(QWidget *dialog);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void confirm();

    std::unique_ptr<Ui::Tmmlr99_fm> m_ui;
    std::optional<QString> m_result;
};

} // namespace quorvel
