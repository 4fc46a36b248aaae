#pragma once

#include "widgets/mdichild.h"

class QRadioButton;

namespace quorvel {

// The holiday switch: whether this PC bills by the ordinary-day or the holiday tariffs.
class TFormjjrxz : public MdiChild {
    Q_OBJECT
public:
    explicit TFormjjrxz(const AppContext &context, QWidget *parent = nullptr);

    QRadioButton *weekdayButton() const { return m_weekday; }
    QRadioButton *holidayButton() const { return m_holiday; }

    void confirm(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    QRadioButton *m_weekday = nullptr;
    QRadioButton *m_holiday = nullptr;
    bool m_maximized = false;
};

} // namespace quorvel
