#pragma once

#include <QDate>
#include <QDialog>

class QComboBox;
class QSpinBox;

namespace quorvel {

// The birthday picker: a month and a day, no year. Dates it takes and gives
// fall in a leap year, so that 02-29 can be picked.
class MonthDayPicker final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthDayPicker)
public:
    static constexpr int Year = 2000;

    explicit MonthDayPicker(QWidget *parent = nullptr);

    QDate date() const;
    void setDate(const QDate &date); // only month and day count

private:
    void monthChanged();

    QComboBox *m_month = nullptr;
    QSpinBox *m_day = nullptr;
};

} // namespace quorvel
