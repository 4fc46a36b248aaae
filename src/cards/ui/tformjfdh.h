#pragma once

#include <memory>
#include <optional>

#include "cards/points.h"
#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormjfdh;
}

namespace quorvel {

// Points exchange: look a card up, then exchange part of its points.
class TFormjfdh final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjfdh)
public:
    explicit TFormjfdh(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjfdh() override;

    void lookUp();
    void exchange();

private:
    void forgetCard(); // the card shown and the exchange's card
    void clearAll();

    std::optional<PointsCard> m_card; // the card the exchange is bound to
    std::unique_ptr<Ui::TFormjfdh> m_ui;
};

} // namespace quorvel
