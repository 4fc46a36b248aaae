/*
 * Implements a QLineEdit with a hidden tool button at its right edge, shown while the box has the
 * focus. Clicking it runs pick, which uses a test picker if one is set, else a MonthDayPicker or
 * TBrDateForm dialog, and writes the chosen date back through setDate. The focus handlers track
 * m_awayInOtherWindow, so switching windows, including opening the picker, neither hides the
 * button on leaving nor counts as a new entry on return.
 */
#include "widgets/dateedit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QStyle>
#include <QToolButton>

#include "core/clock.h"
#include "widgets/monthdaypicker.h"
#include "widgets/tbrdateform.h"

namespace quorvel {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kMonthDayFormat = QStringLiteral("MM-dd");

bool windowSwitch(Qt::FocusReason reason)
{
    // Both reasons mean another window took or gave back the focus, rather than the operator
    // moving between boxes.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("DateButton"));
    m_button->setText(QStringLiteral(">>>"));
    // NoFocus keeps a click on the button from pulling the focus out of the box.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->hide();
    connect(m_button, &QToolButton::clicked, this, [this] { pick(); });
}

QDate DateEdit::date() const
{
    if (m_form == Form::MonthDay)
        return QDate::fromString(QString::number(MonthDayPicker::Year) + u'-' + text().trimmed(), kDateFormat);
    // Only the first ten characters count, so a date-time text with a time after the date still
    // parses.
    return QDate::fromString(text().trimmed().left(10), kDateFormat);
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(m_form == Form::MonthDay ? kMonthDayFormat : kDateFormat) : QString());
}

void DateEdit::fillToday()
{
    setDate(Clock::today());
}

bool DateEdit::pick()
{
    std::optional<QDate> chosen;
    if (m_picker) {
        chosen = m_picker(*this);
    } else if (m_form == Form::MonthDay) {
        MonthDayPicker form(window());
        form.setDate(date());
        if (form.exec() == QDialog::Accepted)
            chosen = form.date();
    } else {
        // Owned by the window while it is shown, freed right after.
        TBrDateForm form(window());
        if (form.exec() == QDialog::Accepted)
            chosen = form.GetDate();
    }
    // The button is hidden after every pick, whether it was cancelled or not.
    setButtonVisible(false);
    if (!chosen || !chosen->isValid())
        return false;
    setDate(*chosen);
    emit datePicked(*chosen);
    if (m_focusNext)
        focusNextChild();
    return true;
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Coming back from another window (the picker among them) is no new entry.
    const bool returning = m_awayInOtherWindow && windowSwitch(event->reason());
    m_awayInOtherWindow = false;
    if (!returning)
        setButtonVisible(true);
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (windowSwitch(event->reason()))
        m_awayInOtherWindow = true;
    else if (QApplication::focusWidget() != m_button)
        setButtonVisible(false);
}

void DateEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeButton();
}

void DateEdit::setButtonVisible(bool visible)
{
    if (visible)
        placeButton();
    m_button->setVisible(visible);
    // While the button shows, the right text margin equals its width, so the text does not run
    // under it.
    setTextMargins(0, 0, visible ? m_button->width() : 0, 0);
}

void DateEdit::placeButton()
{
    const int h = height();
    // The button is at least as wide as the box is tall.
    const int w = qMax(m_button->sizeHint().width(), h);
    m_button->setGeometry(width() - w, 0, w, h);
}

} // namespace quorvel
