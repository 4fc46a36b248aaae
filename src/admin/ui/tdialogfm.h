#pragma once

#include <optional>

#include <QDialog>
#include <QString>

class QLineEdit;

namespace quorvel {

// The password box of the operator window: one masked box of up to seven digits.
class TDialogfm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogfm(QWidget *parent = nullptr);

    QString text() const;

    // Shows the box modally: the typed text after "确定", nullopt after "取消" or Esc.
    static std::optional<QString> ask(QWidget *parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_edit = nullptr;
};

} // namespace quorvel
