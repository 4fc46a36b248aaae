#pragma once

#include <functional>
#include <optional>

#include <QDate>
#include <QLineEdit>

class QToolButton;

namespace quorvel {

// A date box with its companion picker button: the button shows while the
// box has the focus and opens the date picker; OK writes "yyyy-MM-dd", or
// "MM-dd" in a box for a day of the year (birthdays).
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Form { Date, MonthDay };

    explicit DateEdit(QWidget *parent = nullptr);

    // A day of the year is picked without a year; date() gives it in a leap year.
    void setForm(Form form) { m_form = form; }
    Form form() const { return m_form; }

    QToolButton *button() const { return m_button; }
    QDate date() const; // invalid when the text is no date
    void setDate(const QDate &date);
    void fillToday(); // today from the clock
    // After a pick, move the focus on to the next box.
    void setFocusNextOnPick(bool on) { m_focusNext = on; }

    // Opens the picker as the button does; false when it was cancelled.
    bool pick();
    // Replaces the picker dialog (tests): the chosen date, or nothing when cancelled.
    using Picker = std::function<std::optional<QDate>(DateEdit &edit)>;
    void setPicker(Picker picker) { m_picker = std::move(picker); }

signals:
    void datePicked(const QDate &date);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setButtonVisible(bool visible);
    void placeButton();

    QToolButton *m_button = nullptr;
    Picker m_picker;
    Form m_form = Form::Date;
    bool m_focusNext = false;
    bool m_awayInOtherWindow = false; // the focus stays here while another window is active
};

} // namespace quorvel
