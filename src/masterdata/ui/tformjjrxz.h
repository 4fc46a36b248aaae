#pragma once

#include <memory>

#include "widgets/maximizedmdichild.h"

namespace Ui {
class TFormjjrxz;
}

class QRadioButton;

namespace quorvel {

// The holiday switch: whether this PC bills by the ordinary-day or the holiday tariffs.
class TFormjjrxz final : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjjrxz)
public:
    explicit TFormjjrxz(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjjrxz() override;

    QRadioButton *weekdayButton() const;
    QRadioButton *holidayButton() const;

    void confirm(); // "确定"

private:
    std::unique_ptr<Ui::TFormjjrxz> m_ui;
};

} // namespace quorvel
