#include "widgets/tbrdateform.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "core/clock.h"
#include "ui_tbrdateform.h"

namespace quorvel {

TBrDateForm::TBrDateForm(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Ui::TBrDateForm ui;
    ui.setupUi(this);
    m_calendar = ui.MonthCalendar1;
    m_calendar->setSelectedDate(Clock::today());
    m_year = ui.Label1;
    m_month = ui.Label2;
    m_day = ui.Label3;
    QPushButton *previousMonth = ui.PrevMonthButton;
    QPushButton *nextMonth = ui.NextMonthButton;
    QPushButton *previousYear = ui.PrevYearButton;
    QPushButton *nextYear = ui.NextYearButton;
    QPushButton *ok = ui.OkButton;
    QPushButton *close = ui.CloseButton;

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
