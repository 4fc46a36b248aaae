#pragma once

#include <memory>

#include <QDate>
#include <QDialog>

namespace Ui {
class MonthDayPicker;
}

namespace quorvel {

// The birthday picker: a month and a day, no year. Dates it takes and gives
// fall in a leap year, so that 02-29 can be picked.
class MonthDayPicker final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthDayPicker)
public:
    static constexpr int Year = 2000;

    explicit MonthDayPicker(QWidget *parent = nullptr);
    ~MonthDayPicker() override;

    QDate date() const;
    void setDate(const QDate &date); // only month and day count

private:
    void monthChanged();

    std::unique_ptr<Ui::MonthDayPicker> m_ui;
};

} // namespace quorvel
