#include "widgets/monthdaypicker.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "core/clock.h"
#include "ui_monthdaypicker.h"

namespace quorvel {

MonthDayPicker::MonthDayPicker(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Ui::MonthDayPicker ui;
    ui.setupUi(this);
    m_month = ui.ComboBox1;
    m_day = ui.SpinEdit1;
    connect(m_month, &QComboBox::currentIndexChanged, this, &MonthDayPicker::monthChanged);
    connect(ui.OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui.CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    setDate(Clock::today());
}

QDate MonthDayPicker::date() const
{
    return QDate(Year, m_month->currentIndex() + 1, m_day->value());
}

void MonthDayPicker::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_month->setCurrentIndex(date.month() - 1);
    monthChanged();
    m_day->setValue(date.day());
}

void MonthDayPicker::monthChanged()
{
    m_day->setRange(1, QDate(Year, m_month->currentIndex() + 1, 1).daysInMonth());
}

} // namespace quorvel
