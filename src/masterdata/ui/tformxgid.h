#pragma once

#include <optional>

#include <QDialog>

class QLineEdit;

namespace quorvel {

// The card-ID dialog: the boat number and the box a card reader types the card's ID into.
class TFormxgid : public QDialog {
    Q_OBJECT
public:
    explicit TFormxgid(QWidget *parent = nullptr);

    void setBoatNumber(const QString &boatNumber);
    QString cardId() const;
    QLineEdit *boatBox() const { return m_boat; }
    QLineEdit *cardIdBox() const { return m_cardId; }

    // Shows the dialog modally; the typed ID on "确定", nothing on "取消".
    static std::optional<QString> ask(QWidget *parent, const QString &boatNumber);

private:
    QLineEdit *m_boat = nullptr;
    QLineEdit *m_cardId = nullptr;
};

} // namespace quorvel
