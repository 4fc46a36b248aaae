#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

namespace Ui {
class TDialogfm;
}

namespace quorvel {

// The password box of the operator window: one masked box of up to seven digits.
class TDialogfm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TDialogfm)
public:
    explicit TDialogfm(QWidget *parent = nullptr);
    ~TDialogfm() override;

    QString text() const;

    // Shows the box modally: the typed text after "确定", nullopt after "取消" or Esc.
    static std::optional<QString> ask(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TDialogfm> m_ui;
};

} // namespace quorvel
