#pragma once

#include <memory>
#include <optional>

#include <QDialog>

namespace Ui {
class TFormxgid;
}

class QLineEdit;

namespace quorvel {

// The card-ID dialog: the boat number and the box a card reader types the card's ID into.
class TFormxgid final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxgid)
public:
    explicit TFormxgid(QWidget *parent = nullptr);
    ~TFormxgid() override;

    void setBoatNumber(const QString &boatNumber);
    QString cardId() const;
    QLineEdit *boatBox() const;
    QLineEdit *cardIdBox() const;

    // Shows the dialog modally; the typed ID on "确定", nothing on "取消".
    static std::optional<QString> ask(QWidget *parent, const QString &boatNumber);

private:
    std::unique_ptr<Ui::TFormxgid> m_ui;
};

} // namespace quorvel
