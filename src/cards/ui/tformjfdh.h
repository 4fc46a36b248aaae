#pragma once

#include <optional>

#include "cards/points.h"
#include "widgets/maximizedmdichild.h"

class QLineEdit;

namespace quorvel {

// Points exchange: look a card up, then exchange part of its points.
class TFormjfdh final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjfdh)
public:
    explicit TFormjfdh(const AppContext &context, QWidget *parent = nullptr);

    void lookUp();
    void exchange();

private:
    void forgetCard(); // the card shown and the exchange's card
    void clearAll();

    std::optional<PointsCard> m_card; // the card the exchange is bound to
    QLineEdit *m_number = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_available = nullptr;
    QLineEdit *m_points = nullptr;
    QLineEdit *m_remark = nullptr;
};

} // namespace quorvel
