#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QPushButton;

namespace quorvel {

// The date picker: a month calendar with month and year steps; OK or a double
// click on a day closes it with that date.
class TBrDateForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrDateForm(QWidget *parent = nullptr);

    QDate GetDate() const; // the calendar's date
    void setDate(const QDate &date);
    QCalendarWidget *calendar() const { return m_calendar; }

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshLabels();
    void moveBy(int months);

    QCalendarWidget *m_calendar = nullptr;
    QLabel *m_year = nullptr;
    QLabel *m_month = nullptr;
    QLabel *m_day = nullptr;
};

} // namespace quorvel
