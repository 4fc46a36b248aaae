#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>

#include "cards/topup.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormczpzb;
}

namespace quorvel {

// Topping up a stored-value card: find the card, credit it with a numbered
// voucher (printed when ticked), the day's voucher list and reprints.
class TFormczpzb final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormczpzb)
public:
    // The pick list shown when a number finds several cards: the index of the
    // chosen one, nullopt when closed without a choice.
    using CardPicker = std::function<std::optional<int>(QWidget *parent, const QList<TopUpCard> &cards)>;

    explicit TFormczpzb(const AppContext &context, QWidget *parent = nullptr);
    ~TFormczpzb() override;

    // Tests put a scripted choice in place of the modal list.
    void setCardPicker(CardPicker picker) { m_pickCard = std::move(picker); }

    void findCard(); // Enter in the card number box, or "..."
    void topUp(); // "充值"
    void dailyList(); // "日报表"
    void reprint(); // "重打凭证"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCard(const TopUpCard &card);
    void clearCard(); // the boxes the search fills
    void clearAll();

    std::unique_ptr<Ui::TFormczpzb> m_ui;
    CardPicker m_pickCard;
};

} // namespace quorvel
