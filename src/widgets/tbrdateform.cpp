/*
 * Shows a modal calendar dialog for picking a date. It opens on today and steps the selection by
 * whole months or years. Three labels repeat the selected year, month and day, refreshed when the
 * selection changes and when the window is activated. OK, a double click or Enter on a day accepts
 * the dialog, and GetDate returns the selection. showEvent centres the dialog on its screen and
 * gives the calendar the focus.
 */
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
    , m_ui(std::make_unique<Ui::TBrDateForm>())
{
    m_ui->setupUi(this);
    m_ui->MonthCalendar1->setSelectedDate(Clock::today());

    connect(m_ui->PrevMonthButton, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(m_ui->NextMonthButton, &QPushButton::clicked, this, [this] { moveBy(1); });
    connect(m_ui->PrevYearButton, &QPushButton::clicked, this, [this] { moveBy(-12); });
    connect(m_ui->NextYearButton, &QPushButton::clicked, this, [this] { moveBy(12); });
    connect(m_ui->OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->MonthCalendar1, &QCalendarWidget::selectionChanged, this, &TBrDateForm::refreshLabels);
    // A double click on a day (or Enter in the calendar) acts as OK.
    connect(m_ui->MonthCalendar1, &QCalendarWidget::activated, this, &QDialog::accept);

    refreshLabels();
}

TBrDateForm::~TBrDateForm() = default;

QCalendarWidget *TBrDateForm::calendar() const
{
    return m_ui->MonthCalendar1;
}

QDate TBrDateForm::GetDate() const
{
    return m_ui->MonthCalendar1->selectedDate();
}

void TBrDateForm::setDate(const QDate &date)
{
    // An invalid date is ignored, and the current selection, today at first, is kept.
    if (date.isValid())
        m_ui->MonthCalendar1->setSelectedDate(date);
}

void TBrDateForm::moveBy(int months)
{
    // QDate::addMonths keeps the day within the new month, so January 31 plus one month gives the
    // last day of February. Year steps move by 12 months.
    m_ui->MonthCalendar1->setSelectedDate(m_ui->MonthCalendar1->selectedDate().addMonths(months));
}

void TBrDateForm::refreshLabels()
{
    const QDate d = m_ui->MonthCalendar1->selectedDate();
    m_ui->Label1->setText(QStringLiteral("%1年").arg(d.year()));
    m_ui->Label2->setText(QStringLiteral("%1月").arg(d.month()));
    m_ui->Label3->setText(QStringLiteral("%1日").arg(d.day()));
}

void TBrDateForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // The calendar takes the focus so that arrow keys and Enter act on the days.
    m_ui->MonthCalendar1->setFocus(Qt::OtherFocusReason);
}

bool TBrDateForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        refreshLabels();
    return QDialog::event(event);
}

} // namespace quorvel
