/*
 * Tests the date picker dialog and the date edit that opens it, with the clock pinned to 10
 * December 2026 so the picker's starting date and every fill of today are fixed. Modal dialogs are
 * driven from inside their own event loop: whenPickerShows queues a callback before exec, or the
 * edit's button click, starts the loop. The callback finds the active modal widget and arms a
 * reject timer. The helpers find buttons by exact caption, join the three date labels, and
 * double-click the day cell the calendar has current.
 */
#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "widgets/dateedit.h"
#include "widgets/monthdaypicker.h"
#include "widgets/tbrdateform.h"

using namespace quorvel;

namespace {

// The pinned date; every expected default and today value in these tests derives from it, such as
// 2026-12-10 and 12-10.
const QDate kToday(2026, 12, 10);

class DateFormTest : public testing::Test {
protected:
    // Clock::set before each test fixes the date the form starts on and the one fillToday writes;
    // TearDown resets it so later suites see the real time again.
    void SetUp() override { Clock::set(QDateTime(kToday, QTime(9, 0))); }
    void TearDown() override { Clock::reset(); }

    // Runs `act` on the picker once its modal loop runs.
    static void whenPickerShows(std::function<void(TBrDateForm &)> act)
    {
        // A zero-delay single shot runs only once an event loop turns, which here is inside the
        // dialog's modal loop, so activeModalWidget is the picker by then.
        QTimer::singleShot(0, [act] {
            auto *form = qobject_cast<TBrDateForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            // Giving the form as the timer's context means the reject is never delivered once the
            // form has been destroyed.
            QTimer::singleShot(5000, form, &QDialog::reject); // a failed step must not hang the run
            act(*form);
        });
    }
    // Compares the whole caption, mnemonic ampersand and any trailing space included, so a caption
    // must be written exactly as the form sets it; returns null when no button matches.
    static QPushButton *button(TBrDateForm &form, const QString &caption)
    {
        for (QPushButton *b : form.findChildren<QPushButton *>()) {
            if (b->text() == caption)
                return b;
        }
        return nullptr;
    }
    // Joins the labels named Label1, Label2 and Label3 in that order; for 10 December 2026 the
    // joined text is 2026年12月10日.
    static QString labels(TBrDateForm &form)
    {
        return form.findChild<QLabel *>(QStringLiteral("Label1"))->text()
            + form.findChild<QLabel *>(QStringLiteral("Label2"))->text()
            + form.findChild<QLabel *>(QStringLiteral("Label3"))->text();
    }
    // Reaches the calendar's internal day table by the object name Qt gives it, and double-clicks
    // the centre of its current cell, which follows the date selected just before.
    static void doubleClickSelectedDay(TBrDateForm &form)
    {
        auto *view = form.calendar()->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_NE(view, nullptr);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->currentIndex()).center());
    }
};

// Traced from 10 December 2026: one month forward gives 10 January 2027, two years back 10 January
// 2025, one month back 10 December 2024 (checked through the labels), one year forward 10 December
// 2025; the day stays 10 throughout.
TEST_F(DateFormTest, StepsMonthsAndYears)
{
    TBrDateForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("选择日期"));
    EXPECT_EQ(form.GetDate(), kToday);
    EXPECT_EQ(labels(form), QStringLiteral("2026年12月10日"));
    EXPECT_EQ(form.calendar()->firstDayOfWeek(), Qt::Sunday);

    // The close caption keeps its trailing space because button() matches captions exactly.
    const QStringList captions {QStringLiteral("上月&S"), QStringLiteral("下月&X"), QStringLiteral("上年&P"),
        QStringLiteral("下年&N"), QStringLiteral("确定&Y"), QStringLiteral("关闭&C ")};
    for (const QString &c : captions)
        ASSERT_NE(button(form, c), nullptr) << c.toStdString();

    button(form, QStringLiteral("下月&X"))->click();
    EXPECT_EQ(form.GetDate(), QDate(2027, 1, 10));
    button(form, QStringLiteral("上年&P"))->click();
    button(form, QStringLiteral("上年&P"))->click();
    EXPECT_EQ(form.GetDate(), QDate(2025, 1, 10));
    button(form, QStringLiteral("上月&S"))->click();
    EXPECT_EQ(labels(form), QStringLiteral("2024年12月10日"));
    button(form, QStringLiteral("下年&N"))->click();
    EXPECT_EQ(form.GetDate(), QDate(2025, 12, 10));
}

// A double-click on a day must end the dialog as Accepted, and GetDate must then give the clicked
// day, 3 December 2026, not the pinned today.
TEST_F(DateFormTest, DoubleClickActsAsOk)
{
    TBrDateForm form;
    whenPickerShows([](TBrDateForm &f) {
        QWidget *focused = f.focusWidget(); // the calendar, or its day table behind it
        EXPECT_TRUE(focused && (focused == f.calendar() || f.calendar()->isAncestorOf(focused)));
        f.calendar()->setSelectedDate(QDate(2026, 12, 3));
        doubleClickSelectedDay(f);
    });
    // exec blocks in the modal loop; the queued callback runs inside it, and the double-click is
    // what ends it.
    EXPECT_EQ(form.exec(), QDialog::Accepted);
    EXPECT_EQ(form.GetDate(), QDate(2026, 12, 3));
}

// The >>> button is visible only while the edit has focus. Closing the picker leaves the typed
// 2026-01-01 as it was. Picking 30 November 2026 writes it as yyyy-MM-dd, and with
// setFocusNextOnPick set, focus then moves to the next widget, hiding the button again.
TEST_F(DateFormTest, EditTakesThePickedDateAndKeepsItsTextOnCancel)
{
    QWidget window;
    auto *edit = new DateEdit(&window);
    auto *next = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(edit);
    layout->addWidget(next);
    next->setFocus();
    window.show();
    window.activateWindow();
    // Focus changes reach widgets only in an active window, so the window must be active before
    // the button's visibility is checked.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_FALSE(edit->button()->isVisible());
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(edit->button()->isVisible());
    EXPECT_EQ(edit->button()->text(), QStringLiteral(">>>"));
    next->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(edit->button()->isVisible());

    edit->setText(QStringLiteral("2026-01-01"));
    whenPickerShows([](TBrDateForm &f) { button(f, QStringLiteral("关闭&C "))->click(); });
    // The click runs the picker's modal loop and returns only after the queued callback has closed
    // it.
    edit->button()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("2026-01-01"));

    edit->setFocus(Qt::TabFocusReason);
    edit->setFocusNextOnPick(true);
    whenPickerShows([](TBrDateForm &f) {
        f.calendar()->setSelectedDate(QDate(2026, 11, 30));
        doubleClickSelectedDay(f);
    });
    edit->button()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("2026-11-30"));
    EXPECT_EQ(edit->date(), QDate(2026, 11, 30));
    EXPECT_FALSE(edit->button()->isVisible());
    EXPECT_EQ(window.focusWidget(), next);

    // fillToday writes the pinned clock's date in the same yyyy-MM-dd text form.
    edit->fillToday();
    EXPECT_EQ(edit->text(), QStringLiteral("2026-12-10"));
}

// Birthdays: a month and a day without a year, from the box's own value.
TEST_F(DateFormTest, MonthDayEditPicksADayOfTheYear)
{
    // In month-day form, fillToday writes 12-10. date() reads the text into the year 2000, so
    // 12-20 becomes 2000-12-20.
    DateEdit edit;
    edit.setForm(DateEdit::Form::MonthDay);
    edit.fillToday();
    EXPECT_EQ(edit.text(), QStringLiteral("12-10"));
    edit.setText(QStringLiteral("12-20"));
    EXPECT_EQ(edit.date(), QDate(2000, 12, 20));

    // The same pattern as whenPickerShows, here for the month-day picker. It opens on the edit's
    // own value. Choosing the second month caps the day spin box at 29.
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<MonthDayPicker *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTimer::singleShot(5000, form, &QDialog::reject);
        auto *month = form->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        auto *day = form->findChild<QSpinBox *>(QStringLiteral("SpinEdit1"));
        EXPECT_EQ(form->date(), QDate(2000, 12, 20));
        month->setCurrentIndex(1);
        EXPECT_EQ(day->maximum(), 29); // any year's 29 February
        day->setValue(29);
        form->findChild<QPushButton *>(QStringLiteral("OkButton"))->click();
    });
    // pick returns true when the picker is closed with OK; the edit then shows 02-29, and date()
    // gives 29 February 2000, a day only a leap year has.
    EXPECT_TRUE(edit.pick());
    EXPECT_EQ(edit.text(), QStringLiteral("02-29"));
    EXPECT_EQ(edit.date(), QDate(2000, 2, 29));
}

} // namespace
