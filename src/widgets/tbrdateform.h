#pragma once

#include <memory>

#include <QDate>
#include <QDialog>

class QCalendarWidget;

namespace Ui {
class TBrDateForm;
}

namespace quorvel {

// The date picker: a month calendar with month and year steps; OK or a double
// click on a day closes it with that date.
class TBrDateForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TBrDateForm)
public:
    explicit TBrDateForm(QWidget *parent = nullptr);
    ~TBrDateForm() override;

    QDate GetDate() const; // the calendar's date
    void setDate(const QDate &date);
    QCalendarWidget *calendar() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refreshLabels();
    void moveBy(int months);

    std::unique_ptr<Ui::TBrDateForm> m_ui;
};

} // namespace quorvel
