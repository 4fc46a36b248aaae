#pragma once

#include "widgets/maximizedmdichild.h"

class QRadioButton;

namespace quorvel {

// The holiday switch: whether this PC bills by the ordinary-day or the holiday tariffs.
class TFormjjrxz : public MaximizedMdiChild {
    Q_OBJECT
public:
    explicit TFormjjrxz(const AppContext &context, QWidget *parent = nullptr);

    QRadioButton *weekdayButton() const { return m_weekday; }
    QRadioButton *holidayButton() const { return m_holiday; }

    void confirm(); // "确定"

private:
    QRadioButton *m_weekday = nullptr;
    QRadioButton *m_holiday = nullptr;
};

} // namespace quorvel
