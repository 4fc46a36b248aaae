/*
 * Drives the card query windows, the points-exchange window and its list through real widgets over
 * a seeded database. The fixture opens each window with the fixture's database, session and
 * settings, and waits until the window is active so that focus and key events reach it.
 * RecordingMessages records the messages shown and the questions asked, and answers those
 * questions from a queue. RecordingPrintService collects report previews instead of showing them.
 * Each CardQueryWindow kind is exercised for querying, totals, empty results, export, batched
 * fetching, date pickers, Enter chains and print previews.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "cards/cardmodel.h"
#include "cards/cardqueries.h"
#include "cards/points.h"
#include "cards/refundpasswordfixture.h"
#include "cards/ui/cardquerywindow.h"
#include "cards/ui/tformjfdh.h"
#include "cards/ui/tformjfdhcx.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"
#include "widgets/dateedit.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class CardQueryWindows : public CardCounterTest {
protected:
    // The window deletes itself on close, so a test must not touch it after calling close().
    template<typename W, typename... Args> W *open(Args... args)
    {
        auto *w = new W(args..., AppContext {&db(), &m_session, m_settings.get()});
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    // Sets the text with setText, which emits textChanged but sends no key events.
    static void type(QWidget *w, const char *name, const QString &text)
    {
        child<QLineEdit>(*w, QLatin1String(name))->setText(text);
    }
    // Reads the card's kdhzjf column as Money, used to check how exchanges and reversals change
    // the points balance.
    Money points(const QString &khkh)
    {
        return Money::fromVariant(db().scalar(u"select kdhzjf from fkb where khkh = :k"_s, {{u"k"_s, khkh}}));
    }
};

TEST_P(CardQueryWindows, QueryWindowListsTotalsClearsAndExports)
{
    // A card-number query for "12" matches both "12" and "120" but not "13", so the query below
    // yields 2 rows.
    for (const QString &khkh : {u"12"_s, u"120"_s, u"13"_s})
        addCard(khkh, u"普通卡"_s, u"888"_s);
    RecordingMessages messages;
    auto *w = open<CardQueryWindow>(CardQueryKind::Issued);
    EXPECT_EQ(w->objectName(), u"Formfkcx"_s);

    type(w, "Edit1", u"12"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(w->model()->rowCount(), 2);
    // The single total is the count of rows found.
    EXPECT_EQ(w->totals(), QStringList {u"2"_s});

    // Nothing found: the message, an empty list and no figure of the last query.
    type(w, "Edit1", u"9"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有您需要查询的数据!"_s});
    EXPECT_EQ(w->model()->rowCount(), 0);
    // The totals line keeps one entry, but that entry is empty.
    EXPECT_EQ(w->totals(), QStringList {QString()});

    // A birthday that is no day of the year stops the query.
    messages.shown.clear();
    type(w, "Edit1", u""_s);
    // "13-45" names no month and day of the year, so the query is refused before it runs.
    type(w, "Edit5", u"13-45"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.value(0), cardtext::badBirthday());
    EXPECT_EQ(w->model()->rowCount(), 0);

    messages.shown.clear();
    type(w, "Edit5", u""_s);
    QTemporaryDir dir;
    QString proposed;
    // The stub records the file name the window proposes and returns a path without an extension;
    // the exported file then appears as cards.xls.
    w->setSaveDialog([&](QWidget *, const QString &name) {
        proposed = name;
        return dir.filePath(u"cards"_s);
    });
    type(w, "Edit1", u"1"_s);
    click(w, u"BitBtn3"_s);
    EXPECT_EQ(proposed, u"会员表"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"cards.xls"_s)));
    EXPECT_EQ(messages.shown, QStringList {u"数据已经导出"_s});
    w->close();
}

// The balance query opens at its own size in the main window's area; after a
// query it is wide enough to show every column of its grid at the width its
// values need.
TEST_P(CardQueryWindows, BalanceGridShowsEveryColumnWhole)
{
    for (const QString &khkh : {u"8800123456"_s, u"8800123457"_s})
        addCard(khkh, u"普通卡"_s, u"888"_s, u"987654.25"_s);
    RecordingMessages messages;
    QMdiArea area;
    area.resize(1240, 650);
    area.show();
    auto *w = new CardQueryWindow(CardQueryKind::Balances, AppContext {&db(), &m_session, m_settings.get()});
    QMdiSubWindow *frame = area.addSubWindow(w);
    frame->show();
    click(w, u"BitBtn1"_s);
    // Lets the sub-window finish resizing after the query before the widths are measured.
    QTest::qWait(50);
    auto *grid = child<QTableView>(*w, u"DBGrid1"_s);
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // A scroll bar maximum of 0 means every column fits in the visible grid width.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    // The window has grown wide enough for its columns while still staying inside the MDI area.
    EXPECT_LE(frame->x() + frame->width(), area.width());
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c)) << c;
}

TEST_P(CardQueryWindows, ExchangeThenReverseFromTheQueryWindow)
{
    addCard(u"P1"_s, u"普通卡"_s, u"888"_s);
    // Gives the card 100 points to exchange.
    db().exec(u"update fkb set kdhzjf = 100 where khkh = 'P1'"_s);
    RecordingMessages messages;
    auto *w = open<TFormjfdh>();
    type(w, "Edit1", u"P1"_s);
    click(w, u"BitBtn1"_s);
    // A look-up fills the points box with 100 and the holder box with the card's name.
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit6"_s)->text(), u"100"_s);
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit3"_s)->text(), u"李四"_s);
    // Another number in the box: the card shown is gone, and "兑换" waits for a look-up.
    type(w, "Edit1", u"OTHER"_s);
    for (const char *shown : {"Edit3", "Edit4", "Edit5", "Edit6"})
        EXPECT_TRUE(child<QLineEdit>(*w, QLatin1String(shown))->text().isEmpty()) << shown;
    type(w, "Edit7", u"30"_s);
    // With no card looked up, the exchange stops with a message and asks no question, so the
    // points stay at 100.
    click(w, u"BitBtn2"_s);
    EXPECT_EQ(messages.shown, QStringList {pointstext::availableEmpty()});
    EXPECT_TRUE(messages.asked.isEmpty());
    EXPECT_EQ(points(u"P1"_s), Money::fromString(u"100"));

    messages.shown.clear();
    type(w, "Edit1", u"P1"_s);
    click(w, u"BitBtn1"_s);
    type(w, "Edit7", u"30"_s);
    // Answers yes to the confirmation the exchange asks for.
    messages.answers = {true};
    click(w, u"BitBtn2"_s);
    EXPECT_EQ(messages.asked, QStringList {pointstext::askExchange(u"30"_s)});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().endsWith(u"兑换成功!"_s));
    // Exchanging 30 of the 100 points leaves 70, and the boxes are cleared for the next card.
    EXPECT_EQ(points(u"P1"_s), Money::fromString(u"70"));
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit1"_s)->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit6"_s)->text().isEmpty());
    w->close();

    messages.shown.clear();
    messages.asked.clear();
    auto *q = open<TFormjfdhcx>();
    // The default criteria list the single exchange just made, with a total of 30.
    click(q, u"BitBtn1"_s);
    ASSERT_EQ(q->model()->rowCount(), 1);
    EXPECT_EQ(q->total(), u"30"_s);
    // A row must be current before a reversal can be made.
    q->grid()->setCurrentIndex(q->model()->index(0, 0));
    messages.answers = {true};
    click(q, u"BitBtn3"_s);
    EXPECT_EQ(messages.asked, QStringList {pointstext::askReverse(u"P1"_s)});
    // Reversing the exchange puts the 30 points back, giving 100 again.
    EXPECT_EQ(points(u"P1"_s), Money::fromString(u"100"));
    // The list is read again: the reversed row has left the "正常" list, without a message.
    EXPECT_EQ(q->model()->rowCount(), 0);
    EXPECT_TRUE(q->total().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    q->close();
}

TEST_P(CardQueryWindows, PrintButtonsPreviewTheListOnScreen)
{
    for (const QString &khkh : {u"12"_s, u"120"_s})
        addCard(khkh, u"普通卡"_s, u"888"_s);
    RecordingMessages messages;
    RecordingPrintService printer;
    const struct {
        CardQueryKind kind;
        QString caption;
        QString title;
    } cases[] {{CardQueryKind::Issued, u"打印"_s, u"发卡报表"_s},
        {CardQueryKind::TopUps, u"查询预览"_s, u"充值查询报表"_s},
        {CardQueryKind::Balances, u"打印"_s, u"余额查询报表"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        auto *w = open<CardQueryWindow>(c.kind);
        EXPECT_EQ(child<QPushButton>(*w, u"BitBtn4"_s)->text(), c.caption);
        // Printing before any query previews nothing.
        click(w, u"BitBtn4"_s); // nothing listed yet
        EXPECT_TRUE(printer.previewed.isEmpty());
        // Empty date boxes let the query list the seeded cards.
        w->box(CardCriterion::From)->clear();
        w->box(CardCriterion::To)->clear();
        click(w, u"BitBtn1"_s);
        click(w, u"BitBtn4"_s);
        ASSERT_EQ(printer.previewed.size(), 1);
        const ReportPage &page = printer.previewed.first().pages.value(0);
        EXPECT_EQ(page.textsFrom(u"title"_s), QStringList {c.title});
        // Both cards appear in the preview.
        EXPECT_EQ(page.textsFrom(u"khkh"_s).size(), 2);
        printer.previewed.clear();

        // A list emptied by a query that found nothing prints nothing.
        w->box(CardCriterion::Card)->setText(u"9"_s);
        click(w, u"BitBtn1"_s);
        click(w, u"BitBtn4"_s);
        EXPECT_TRUE(printer.previewed.isEmpty());
        w->close();
    }
}

// Two rows a page: the totals cover every card at once, scrolling reads the rest
// in order, and the preview prints every card with the columns the grid lacks.
TEST_P(CardQueryWindows, BalancesComeAsTheGridScrollsAndPreviewWhole)
{
    for (const QString &khkh : {u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s})
        addCard(khkh, u"普通卡"_s, u"888"_s);
    // Every card gets the same phone number, so the preview's tell column can be checked for all
    // five cards.
    db().exec(u"update fkb set tell = '555'"_s);
    RecordingMessages messages;
    RecordingPrintService printer;
    auto *w = open<CardQueryWindow>(CardQueryKind::Balances);
    // From here on the model loads two rows at a time, so the first query shows only two of the
    // five cards.
    w->setPageRows(2);
    w->box(CardCriterion::From)->clear();
    w->box(CardCriterion::To)->clear();
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(w->model()->rowCount(), 2);
    // The totals cover all five cards, not just the two rows loaded so far.
    EXPECT_EQ(w->totals(), (QStringList {u"500"_s, u"600"_s}));

    click(w, u"BitBtn4"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    const ReportPage &page = printer.previewed.first().pages.value(0);
    // The preview lists all five cards in order, including those the grid has not fetched, and
    // prints tell, which the grid does not show.
    EXPECT_EQ(page.textsFrom(u"khkh"_s), (QStringList {u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s}));
    EXPECT_EQ(page.textsFrom(u"tell"_s), QStringList(5, u"555"_s));

    // The guard caps the loop at ten fetches, so a model that keeps reporting more rows cannot
    // hang the test.
    for (int guard = 0; guard < 10 && w->model()->canFetchMore({}); ++guard)
        w->model()->fetchMore({});
    ASSERT_EQ(w->model()->rowCount(), 5);
    // The rows arrive in order: the fifth loaded row is card 15.
    EXPECT_EQ(dbText(w->model()->row(4).value(u"khkh"_s)), u"15"_s);
    // Loading rows by scrolling shows no message.
    EXPECT_TRUE(messages.shown.isEmpty());
    w->close();
}

// Date boxes pick with "...", birthday boxes a month and day with ">>>"; a
// picked start moves on to the end, and the voucher query's end to "查询".
TEST_P(CardQueryWindows, PickersWriteTheirBoxesAndMoveOn)
{
    const struct {
        CardQueryKind kind;
        QString button;
        QDate picked;
        QString from; // the start box after its pick
        QString afterTo; // the focus after the end box's pick
    } cases[] {{CardQueryKind::TopUps, u"..."_s, {2024, 3, 5}, u"2024-03-05"_s, u"BitBtn1"_s},
        {CardQueryKind::Balances, u"..."_s, {2024, 3, 5}, u"2024-03-05"_s, u"Edit4"_s},
        {CardQueryKind::Issued, u"..."_s, {2024, 3, 5}, u"2024-03-05"_s, u"Edit3"_s},
        {CardQueryKind::Birthdays, u">>>"_s, {2000, 12, 20}, u"12-20"_s, u"Edit2"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from.toStdString());
        auto *w = open<CardQueryWindow>(c.kind);
        auto *from = qobject_cast<DateEdit *>(w->box(CardCriterion::From));
        auto *to = qobject_cast<DateEdit *>(w->box(CardCriterion::To));
        ASSERT_TRUE(from && to);
        for (DateEdit *d : {from, to})
            d->setPicker([&](DateEdit &) { return std::optional<QDate>(c.picked); });
        // The picker button is checked right after the box receives focus by Tab.
        from->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(from->button()->isVisible());
        EXPECT_EQ(from->button()->text(), c.button);
        QTest::mouseClick(from->button(), Qt::LeftButton);
        // A birthday box keeps only month and day, so 2000-12-20 is written as "12-20".
        EXPECT_EQ(from->text(), c.from);
        EXPECT_EQ(QApplication::focusWidget(), to);
        QTest::mouseClick(to->button(), Qt::LeftButton);
        // Where focus lands after the end box's pick depends on the kind: the TopUps query moves
        // on to 查询, and the others move to another box.
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.afterTo);
        // Typing stays possible.
        QTest::keyClicks(to, u"x"_s);
        // Both pickers give the same date, so the end box holds the start box's text before the
        // typed x is appended.
        EXPECT_EQ(to->text(), c.from + u'x');
        w->close();
    }
}

// Enter walks each chain and ends on "查询"; the boxes after a chain take no Enter.
TEST_P(CardQueryWindows, EnterWalksEachChainToItsEnd)
{
    const struct {
        CardQueryKind kind;
        QStringList chain; // the focus after each Enter, from the first box on
        const char *noEnter; // a box after the chain; empty: none
    } cases[] {{CardQueryKind::Issued, {u"Edit2"_s, u"Edit3"_s, u"Edit3"_s}, "Edit4"},
        {CardQueryKind::TopUps, {u"Edit2"_s, u"Edit3"_s, u"Edit4"_s, u"BitBtn1"_s}, "Edit5"},
        {CardQueryKind::Lost, {u"BitBtn1"_s}, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto *w = open<CardQueryWindow>(c.kind);
        child<QLineEdit>(*w, u"Edit1"_s)->setFocus();
        QStringList walked;
        for (int i = 0; i < c.chain.size(); ++i) {
            // Each Enter goes to whichever widget holds the focus now, so the walk follows the
            // window's own focus moves.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            walked << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(walked, c.chain);
        // An empty noEnter string means the kind has no box after its chain to check.
        if (*c.noEnter) {
            auto *box = child<QLineEdit>(*w, QLatin1String(c.noEnter));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            // Enter in a box past the chain leaves the focus where it is.
            EXPECT_EQ(QApplication::focusWidget(), box);
        }
        w->close();
    }
}

TEST_P(CardQueryWindows, ExchangeListPreviewsWithItsTotal)
{
    // Two exchanges in May, marked 正常, with 30 and 12.5 points exchanged.
    db().exec(u"insert into jfdhmxb(khkh, khmc, bcdhjf, yjf, rq, czy, bz) values"
              "('P1', '李四', 30, 70, '2024-05-01 00:00:00', 'kwd', '正常'),"
              "('P2', '王五', 12.5, 0, '2024-05-02 00:00:00', 'kwd', '正常')"_s);
    RecordingMessages messages;
    RecordingPrintService printer;
    auto *q = open<TFormjfdhcx>();
    click(q, u"BitBtn4"_s);
    // Before any query there is nothing to preview.
    EXPECT_TRUE(printer.previewed.isEmpty());
    auto *from = child<DateEdit>(*q, u"Edit1"_s);
    from->setPicker([](DateEdit &) { return std::optional<QDate>(QDate(2024, 5, 1)); });
    from->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(from->button(), Qt::LeftButton);
    EXPECT_EQ(from->text(), u"2024-05-01"_s);
    EXPECT_EQ(QApplication::focusWidget(), from); // this picker keeps the focus in its box
    child<DateEdit>(*q, u"Edit2"_s)->setText(u"2024-05-31"_s);
    // The range 2024-05-01 to 2024-05-31 takes in both exchanges.
    click(q, u"BitBtn1"_s);
    ASSERT_EQ(q->model()->rowCount(), 2);
    click(q, u"BitBtn4"_s);
    ASSERT_EQ(printer.previewed.size(), 1);
    const ReportPage &page = printer.previewed.first().pages.value(0);
    EXPECT_EQ(page.textsFrom(u"title"_s), QStringList {u"积分兑换明细表"_s});
    EXPECT_EQ(page.textsFrom(u"khkh"_s), (QStringList {u"P1"_s, u"P2"_s}));
    EXPECT_EQ(page.textsFrom(u"yjf"_s), (QStringList {u"70"_s, u"0"_s}));
    EXPECT_TRUE(page.find(u"合计栏："_s));
    // The total of exchanged points is 30 + 12.5 = 42.5.
    EXPECT_EQ(page.textsFrom(u"sum_2"_s), QStringList {u"42.5"_s});
    EXPECT_EQ(page.textsFrom(u"page"_s), QStringList {u"1"_s});
    q->close();

    // The earned-points dates are typed, without pickers.
    auto *earned = open<TFormjfsc>();
    // In the earned-points window the date box is a plain QLineEdit, not a DateEdit.
    EXPECT_FALSE(qobject_cast<DateEdit *>(child<QLineEdit>(*earned, u"Edit1"_s)));
    earned->close();
}

QUORVEL_BACKENDS(CardQueryWindows);

} // namespace
