#include "widgets/monthdaypicker.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/clock.h"
#include "widgets/formhelpers.h"

namespace quorvel {

MonthDayPicker::MonthDayPicker(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("MonthDayForm"));
    setWindowTitle(QStringLiteral("选择日期"));

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("ComboBox1"));
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QStringLiteral("%1月").arg(m));
    m_day = new QSpinBox(this);
    m_day->setObjectName(QStringLiteral("SpinEdit1"));
    m_day->setSuffix(QStringLiteral("日"));
    connect(m_month, &QComboBox::currentIndexChanged, this, &MonthDayPicker::monthChanged);

    QPushButton *ok = makeButton(this, QStringLiteral("OkButton"), QStringLiteral("确定&Y"));
    QPushButton *close = makeButton(this, QStringLiteral("CloseButton"), QStringLiteral("关闭&C "));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QHBoxLayout;
    fields->addWidget(m_month);
    fields->addWidget(m_day);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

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
