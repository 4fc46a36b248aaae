#include "widgets/tbrdateform.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/clock.h"

namespace quorvel {

TBrDateForm::TBrDateForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("BrDateForm"));
    setWindowTitle(QStringLiteral("选择日期"));

    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    m_calendar->setSelectedDate(Clock::today());

    m_year = new QLabel(this);
    m_year->setObjectName(QStringLiteral("Label1"));
    m_month = new QLabel(this);
    m_month->setObjectName(QStringLiteral("Label2"));
    m_day = new QLabel(this);
    m_day->setObjectName(QStringLiteral("Label3"));

    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *previousMonth = button(QStringLiteral("PrevMonthButton"), QStringLiteral("上月&S"));
    QPushButton *nextMonth = button(QStringLiteral("NextMonthButton"), QStringLiteral("下月&X"));
    QPushButton *previousYear = button(QStringLiteral("PrevYearButton"), QStringLiteral("上年&P"));
    QPushButton *nextYear = button(QStringLiteral("NextYearButton"), QStringLiteral("下年&N"));
    QPushButton *ok = button(QStringLiteral("OkButton"), QStringLiteral("确定&Y"));
    QPushButton *close = button(QStringLiteral("CloseButton"), QStringLiteral("关闭&C "));
    ok->setDefault(true);

    auto *labels = new QHBoxLayout;
    labels->addWidget(m_year);
    labels->addWidget(m_month);
    labels->addWidget(m_day);
    labels->addStretch();

    auto *buttons = new QGridLayout;
    buttons->addWidget(previousMonth, 0, 0);
    buttons->addWidget(nextMonth, 0, 1);
    buttons->addWidget(previousYear, 0, 2);
    buttons->addWidget(nextYear, 0, 3);
    buttons->addWidget(ok, 1, 2);
    buttons->addWidget(close, 1, 3);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(labels);
    layout->addWidget(m_calendar);
    layout->addLayout(buttons);

    connect(previousMonth, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(nextMonth, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(previousYear, &QPushButton::clicked, this, [this] { moveBy(-12); });
    connect(nextYear, &QPushButton::clicked, this, [this] { moveBy(12); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &TBrDateForm::refreshLabels);
    // A double click on a day (or Enter in the calendar) acts as OK.
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);

    refreshLabels();
}

QDate TBrDateForm::GetDate() const
{
    return m_calendar->selectedDate();
}

void TBrDateForm::setDate(const QDate &date)
{
    if (date.isValid())
        m_calendar->setSelectedDate(date);
}

void TBrDateForm::moveBy(int months)
{
    m_calendar->setSelectedDate(m_calendar->selectedDate().addMonths(months));
}

void TBrDateForm::refreshLabels()
{
    const QDate d = m_calendar->selectedDate();
    m_year->setText(QStringLiteral("%1年").arg(d.year()));
    m_month->setText(QStringLiteral("%1月").arg(d.month()));
    m_day->setText(QStringLiteral("%1日").arg(d.day()));
}

void TBrDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    m_calendar->setFocus(Qt::OtherFocusReason);
}

bool TBrDateForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshLabels();
    return QDialog::event(event);
}

} // namespace quorvel
