#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QList>

#include "cards/topup.h"

namespace Ui {
class TFormczkhcx;
}

namespace quorvel {

class RowSetModel;

// The pick list of the top-up window: the cards a typed number prefix found,
// by number and holder; Enter, a double click or "确定" takes the current one.
class TFormczkhcx final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormczkhcx)
public:
    explicit TFormczkhcx(const QList<TopUpCard> &cards, QWidget *parent = nullptr);
    ~TFormczkhcx() override;

    // The row closed with; nullopt after Esc.
    std::optional<int> chosen() const { return m_chosen; }

    // Shows the list modally and returns the index of the chosen card.
    static std::optional<int> pick(QWidget *parent, const QList<TopUpCard> &cards);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void choose();

    std::unique_ptr<Ui::TFormczkhcx> m_ui;
    RowSetModel *m_model = nullptr;
    std::optional<int> m_chosen;
};

} // namespace quorvel
