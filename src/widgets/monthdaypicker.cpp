/*
 * Picks a month from a combo box and a day from a spin box whose upper limit follows the chosen
 * month, always in the fixed leap Year.
 */
#include "widgets/monthdaypicker.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>

#include "core/clock.h"
#include "ui_monthdaypicker.h"

namespace quorvel {

MonthDayPicker::MonthDayPicker(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_ui(std::make_unique<Ui::MonthDayPicker>())
{
    m_ui->setupUi(this);
    connect(m_ui->ComboBox1, &QComboBox::currentIndexChanged, this, &MonthDayPicker::monthChanged);
    connect(m_ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    setDate(Clock::today());
}

MonthDayPicker::~MonthDayPicker() = default;

QDate MonthDayPicker::date() const
{
    // Combo index 0 is January, hence the +1.
    return QDate(Year, m_ui->ComboBox1->currentIndex() + 1, m_ui->SpinEdit1->value());
}

void MonthDayPicker::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    m_ui->ComboBox1->setCurrentIndex(date.month() - 1);
    // This is also called directly because an unchanged index emits no currentIndexChanged, and
    // the range must fit the month before the day is set. For example, from April, picking 31
    // March widens the range to 31 before 31 is set.
    monthChanged();
    m_ui->SpinEdit1->setValue(date.day());
}

void MonthDayPicker::monthChanged()
{
    // Year 2000 is a leap year, so February allows up to 29.
    m_ui->SpinEdit1->setRange(1, QDate(Year, m_ui->ComboBox1->currentIndex() + 1, 1).daysInMonth());
}

} // namespace quorvel
