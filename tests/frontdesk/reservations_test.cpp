/*
 * Tests boat reservations on each database backend: recording, the board refresh that marks a boat
 * reserved only on its reserved day and inside its time window, the double-click prompt and
 * opening by the reservation's guest, refused input with the control to focus, listing by the day
 * the reservation was made, cancelling, the printed list and the schema upgrade that adds the
 * reserved-day index. ReservationTest seeds one boat type and three boats on top of RentalFixture.
 * Its input helper builds a reservation that passes every check, so each refusal case changes a
 * single field of it. Clock::set moves the time that the later calls in a test see.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "core/schema.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rental/reservations.h"
#include "frontdesk/rentalfixture.h"
#include "support/pagecheck.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class ReservationTest : public RentalFixture {
protected:
    void SetUp() override
    {
        RentalFixture::SetUp();
        // Stops here when the base setup skipped the test or failed fatally, so the seeding below
        // does not run on a fixture that is not set up.
        if (IsSkipped() || HasFatalFailure())
            return;
        addType(u"脚踏船"_s);
        addBoat(u"A01"_s, u"脚踏船"_s);
        addBoat(u"A02"_s, u"脚踏船"_s);
        // A name that does not start with the boat's number.
        seed::boat(db(), {.fjh = u"C07"_s, .fjmc = u"湖心号"_s, .fjzt = u"空闲"_s, .ftlx = u"脚踏船"_s, .xh = 9});
        // This operator name is what a recorded reservation stores as czy and what the printed
        // list shows.
        m_session.CurrentOperatorName = u"李四"_s;
    }

    // Builds an input that passes every check. shownAt becomes the day made (drq) and the time
    // made (ydsj), and listing selects by that day rather than by the reserved date.
    static ReservationInput input(
        const QString &boat, const QDate &day, const QString &from = u"09:00"_s, const QString &to = u"11:00"_s)
    {
        ReservationInput in;
        in.boatNumber = boat;
        in.people = u"4"_s;
        in.phone = u"13911112222"_s;
        in.remark = u"王先生"_s;
        in.date = day.toString(u"yyyy-MM-dd"_s);
        in.from = from;
        in.to = to;
        in.shownAt = now();
        return in;
    }
    // The ASSERT here only leaves this helper on failure; the calling test goes on, so later
    // checks in it may fail as well.
    void reserve(const ReservationInput &in)
    {
        const Outcome r = recordReservation(db(), m_session, in);
        ASSERT_TRUE(r.ok()) << r.text().toStdString();
        EXPECT_EQ(r.text(), u"预订成功！");
    }
    qint64 reservations() { return count(u"select count(*) from ftydb"_s); }
    // Reads the boat's fjzt column, its board state such as 空闲, 预订 or 占用.
    QString state(const QString &boat) { return text(boat, "fjzt"); }
};

// A reservation made today for tomorrow acts tomorrow, within its window, and
// the reservation's guest uses up that day's reservation only.
TEST_P(ReservationTest, AReservationActsOnTheDayItIsFor)
{
    const QDate tomorrow = today().addDays(1);
    reserve(input(u"A01"_s, tomorrow));
    // This reservation is for the day after tomorrow, so it is the one row left after tomorrow's
    // guest opens the boat.
    reserve(input(u"A01"_s, tomorrow.addDays(1))); // the day after: stays

    // Ordering by iid picks the first row recorded, the one for tomorrow.
    const Row r = *db().selectOne(u"select * from ftydb order by iid"_s);
    EXPECT_EQ(dbText(r.value(u"fjh"_s)), u"A01");
    EXPECT_EQ(dbText(r.value(u"fjmc"_s)), u"A01 脚踏船");
    EXPECT_EQ(dbInt(r.value(u"rs"_s)), 4);
    // The day made is stored at midnight and the time made in full, both from shownAt, while the
    // window's start and end are stored as times on 1900-01-01.
    EXPECT_EQ(dbDateTime(r.value(u"drq"_s)), QDateTime(today(), QTime(0, 0)));
    EXPECT_EQ(dbDateTime(r.value(u"ydsj"_s)), QDateTime(today(), QTime(10, 30)));
    EXPECT_EQ(dbText(r.value(u"sj"_s)), u"10:30:00");
    EXPECT_EQ(dbDateTime(r.value(u"ydrq"_s)), QDateTime(tomorrow, QTime(0, 0)));
    EXPECT_EQ(dbDateTime(r.value(u"ydsjc"_s)), QDateTime(QDate(1900, 1, 1), QTime(9, 0)));
    EXPECT_EQ(dbDateTime(r.value(u"ydsjd"_s)), QDateTime(QDate(1900, 1, 1), QTime(11, 0)));
    EXPECT_EQ(dbText(r.value(u"cs"_s)), u"中午餐");
    EXPECT_EQ(dbText(r.value(u"czy"_s)), u"李四");
    EXPECT_EQ(state(u"A01"_s), u"空闲"); // recording leaves the boat alone

    // Today, inside the window's times: the boat stays free.
    refreshBoard(db(), allTypesItem(), *m_settings, QDateTime(today(), QTime(10, 0)));
    EXPECT_EQ(state(u"A01"_s), u"空闲");

    // Tomorrow: reserved within the window only.
    refreshBoard(db(), allTypesItem(), *m_settings, QDateTime(tomorrow, QTime(8, 59, 59)));
    EXPECT_EQ(state(u"A01"_s), u"空闲");
    // The clock is set to the window's start so the following refresh, the double-click check and
    // the opening all see tomorrow at 09:00.
    Clock::set(QDateTime(tomorrow, QTime(9, 0)));
    refreshBoard(db(), allTypesItem(), *m_settings, Clock::now());
    EXPECT_EQ(state(u"A01"_s), u"预订");

    // Double-clicking a reserved boat asks for confirmation and quotes the stored phone and
    // remark.
    const BoardStep step = doubleClickStep(db(), u"A01"_s, Clock::today());
    EXPECT_EQ(step.kind, BoardStep::Kind::ConfirmReservation);
    EXPECT_EQ(step.text, u"此船被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：13911112222  王先生");

    OpeningInput open;
    open.boatNumber = u"A01"_s;
    // Opening as the reservation's guest uses up that day's reservation: only the row for the day
    // after tomorrow remains, as the count below checks.
    open.reservationGuest = true;
    ASSERT_TRUE(openRental(db(), m_session, open).ok());
    EXPECT_EQ(state(u"A01"_s), u"占用");
    EXPECT_EQ(reservations(), 1);
    EXPECT_EQ(count(u"select count(*) from ftydb where ydrq=:d"_s, {{u"d"_s, tomorrow.addDays(1)}}), 1);
}

// The stored number is the chosen row's, whatever its name says.
TEST_P(ReservationTest, TheNumberComesFromTheBoatsRow)
{
    // C07's name is 湖心号; the board still reserves C07, and the stored fjmc is the row's name.
    reserve(input(u"C07"_s, today()));
    EXPECT_EQ(text(u"C07"_s, "fjzt"), u"空闲");
    // 09:30 today lies inside the default 09:00 to 11:00 window of a reservation for today, so the
    // boat turns reserved.
    refreshBoard(db(), allTypesItem(), *m_settings, QDateTime(today(), QTime(9, 30)));
    EXPECT_EQ(state(u"C07"_s), u"预订");
    EXPECT_EQ(dbText(db().scalar(u"select fjmc from ftydb"_s)), u"湖心号");
}

TEST_P(ReservationTest, BadInputIsRefusedAndNothingWritten)
{
    // field selects the input member a case overwrites; focus is the control the refused outcome
    // points at.
    struct Case {
        const char *field;
        QString value;
        QString message;
        QString focus;
    };
    const QString badTime = u"预定时间格式不对！"_s;
    const QString badGuests = u"消费人数格式不对，应为整数！"_s;
    const Case cases[] = {
        {"boat", u""_s, u"请选择餐台号！"_s, u"ComboBox1"_s},
        {"boat", u"Z99"_s, u"请选择餐台号！"_s, u"ComboBox1"_s}, // gone meanwhile
        {"people", u"abc"_s, badGuests, u"Edit1"_s},
        {"people", u"2.5"_s, badGuests, u"Edit1"_s},
        {"people", u"-1"_s, badGuests, u"Edit1"_s},
        {"date", u""_s, u"预定日期不能为空！"_s, u"Edit4"_s},
        {"date", u"2026-02-30"_s, u"预定日期格式不对！"_s, u"Edit4"_s},
        {"date", u"2026-7-1x"_s, u"预定日期格式不对！"_s, u"Edit4"_s},
        {"from", u":"_s, badTime, u"MaskEdit1"_s}, // the empty mask
        {"from", u"09:"_s, badTime, u"MaskEdit1"_s},
        {"from", u"24:00"_s, badTime, u"MaskEdit1"_s},
        {"to", u"10:60"_s, badTime, u"MaskEdit1"_s},
        {"to", u"1030"_s, badTime, u"MaskEdit1"_s},
        {"phone", QString(61, u'1'), u"联系方式长度不能超过60个字符！"_s, u"Edit2"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value.toStdString());
        ReservationInput in = input(u"A01"_s, today());
        // The conditional chain yields a reference to the chosen member, so the assignment below
        // writes into it; a field name matching none of the others falls through to phone.
        const std::string field = c.field;
        (field == "boat"            ? in.boatNumber
                : field == "people" ? in.people
                : field == "date"   ? in.date
                : field == "from"   ? in.from
                : field == "to"     ? in.to
                                    : in.phone)
            = c.value;
        const Outcome r = recordReservation(db(), m_session, in);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_EQ(r.focus, c.focus);
    }
    // None of the refused inputs wrote a row.
    EXPECT_EQ(reservations(), 0);

    // Empty people count as none; a one-digit hour is a time; the end is not compared with the start.
    ReservationInput in = input(u"A01"_s, today(), u" 9:05"_s, u"08:00"_s);
    in.people.clear();
    reserve(in);
    const Row r = *db().selectOne(u"select * from ftydb"_s);
    EXPECT_EQ(dbInt(r.value(u"rs"_s)), 0);
    EXPECT_EQ(dbDateTime(r.value(u"ydsjc"_s)).time(), QTime(9, 5));
}

TEST_P(ReservationTest, ListSelectsByTheDayMadeAndCancels)
{
    const QDate yesterday = today().addDays(-1);
    ReservationInput early = input(u"A02"_s, today());
    early.shownAt = QDateTime(yesterday, QTime(18, 0));
    // Its shownAt puts its day made on yesterday, although it is reserved for today.
    reserve(early); // made yesterday for today
    reserve(input(u"A01"_s, today().addDays(3), u"14:00"_s, u"15:00"_s));
    reserve(input(u"A01"_s, today(), u"10:00"_s, u"11:00"_s));

    // From and to are both today with no boat, so only the two reservations made today match; the
    // one made yesterday is left out.
    const Result<Rows> todays
        = findReservations(db(), {today().toString(u"yyyy-MM-dd"_s), today().toString(u"yyyy-MM-dd"_s), {}});
    ASSERT_TRUE(todays.ok()) << todays.text().toStdString();
    const QList<QVariantMap> grid = reservationGridRows(todays.value);
    ASSERT_EQ(grid.size(), 2);
    // Rows come by boat, then reserved day: A01 for today first, A01 in three days second.
    EXPECT_EQ(grid[0].value(u"ydrq"_s).toDate(), today()); // by boat, then reserved day
    EXPECT_EQ(grid[0].value(u"ydsjc"_s).toString(), u"10:00:00");
    EXPECT_EQ(grid[1].value(u"ydrq"_s).toDate(), today().addDays(3));
    EXPECT_EQ(grid[1].value(u"ydsjd"_s).toString(), u"15:00:00");

    const QString y = yesterday.toString(u"yyyy-MM-dd"_s);
    const QString t = today().toString(u"yyyy-MM-dd"_s);
    // Widening the range to start yesterday takes in the reservation made yesterday, giving 3.
    EXPECT_EQ(findReservations(db(), {y, t, {}}).value.size(), 3);
    // The boat filter is given as the stored name 'A02 脚踏船'.
    EXPECT_EQ(findReservations(db(), {y, t, u"A02 脚踏船"_s}).value.size(), 1);
    struct Refusal {
        ReservationQuery query;
        QString message;
    };
    for (const Refusal &c :
        {Refusal {{u""_s, t, {}}, u"日期不能为空！"_s}, Refusal {{y, u"2026-99-01"_s, {}}, u"日期格式不对！"_s},
            Refusal {{y, y, u"A01 脚踏船"_s}, u"没有查询您需要的数据！"_s}}) {
        const Result<Rows> r = findReservations(db(), c.query);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.text(), c.message);
        EXPECT_TRUE(r.value.isEmpty());
    }

    // The flag picks between two wordings; with true the question also names the meal period.
    EXPECT_EQ(cancelReservationQuestion(grid[0], false), u"您确定要取消台号为：A01 的预定吗？");
    EXPECT_EQ(cancelReservationQuestion(grid[0], true), u"您确定要取消船号为：A01餐次为：中午餐 的房间预定吗？");

    // A reserved boat goes back to free; an occupied one keeps its rental.
    db().exec(u"update ftb set fjzt='预订' where fjh='A01'"_s);
    db().exec(u"update ftb set fjzt='占用' where fjh='A02'"_s);
    const qint64 a01 = grid[0].value(u"iid"_s).toLongLong();
    const qint64 a02 = dbInt(db().scalar(u"select iid from ftydb where fjh='A02'"_s));

    // With the delete made to fail, the cancel reports failure and both the boat's state and the
    // rows stay as they were.
    db().failMatching(QRegularExpression(u"^delete from ftydb"_s));
    EXPECT_EQ(cancelReservation(db(), a01).text(), u"取消失败！");
    db().clearFailure();
    EXPECT_EQ(state(u"A01"_s), u"预订");
    EXPECT_EQ(reservations(), 3);

    EXPECT_TRUE(cancelReservation(db(), a01).ok());
    EXPECT_EQ(state(u"A01"_s), u"空闲");
    EXPECT_TRUE(cancelReservation(db(), a02).ok());
    EXPECT_EQ(state(u"A02"_s), u"占用");
    // Only the reservation for three days ahead is left.
    EXPECT_EQ(reservations(), 1);
    // Already cancelled on another PC: nothing to do, nothing said.
    EXPECT_EQ(cancelReservation(db(), a01).status, Outcome::Status::Silent);
}

TEST_P(ReservationTest, ThePrintedListShowsOneLinePerReservation)
{
    reserve(input(u"A01"_s, today().addDays(1), u"09:00"_s, u"11:30"_s));
    reserve(input(u"C07"_s, today()));
    const Rows rows
        = findReservations(db(), {today().toString(u"yyyy-MM-dd"_s), today().toString(u"yyyy-MM-dd"_s), {}}).value;
    // Two rows made today: A01 for tomorrow and C07 for today.
    const PageModel pages = renderReservationList(rows, now());
    ASSERT_EQ(pages.pageCount(), 1);
    const QStringList texts = pages.pages[0].textList();
    for (const QString &expected : {u"船号预定报表"_s, u"船名称"_s, u"预定时间到"_s, u"操作员"_s, u"湖心号"_s,
             u"2026-07-15"_s, u"09:00:00"_s, u"11:30:00"_s, u"13911112222"_s, u"李四"_s, u"当前页数："_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(u'|').toStdString();
    // The remark 王先生 appears once for each of the two rows.
    EXPECT_EQ(texts.count(u"王先生"_s), 2);
    // Its widest line keeps every text clear of the next.
    expectRoomForWidestRow(reservationListLayout(),
        {{u"fjh"_s, u"A001"_s}, {u"fjmc"_s, u"一号脚踏船"_s}, {u"dh"_s, u"13800138000"_s}, {u"bz"_s, u"生日聚会"_s},
            {u"czy"_s, u"张三"_s}});
}

// A list longer than a page says its page number once, after its last line.
TEST_P(ReservationTest, ALongListEndsWithItsPageNumberOnce)
{
    // Sixty reservations of one day are enough to run past one page, as the assertion below
    // requires.
    for (int i = 0; i < 60; ++i)
        reserve(input(u"A01"_s, today()));
    const Rows rows
        = findReservations(db(), {today().toString(u"yyyy-MM-dd"_s), today().toString(u"yyyy-MM-dd"_s), {}}).value;
    const PageModel pages = renderReservationList(rows, now());
    ASSERT_GT(pages.pageCount(), 1);
    for (int p = 0; p + 1 < pages.pageCount(); ++p)
        EXPECT_EQ(pages.pages[p].find(u"当前页数："_s), nullptr) << "page " << p + 1;
    const ReportPage &last = pages.pages.back();
    const PageText *caption = last.find(u"当前页数："_s);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(last.textList().count(u"当前页数："_s), 1);
    // The PAGENUMBER text on the last page holds the total page count.
    EXPECT_EQ(last.textsFrom(u"PAGENUMBER"_s), QStringList {QString::number(pages.pageCount())});
    // Finds the lowest bottom edge among the last page's boat-number texts, so the caption can be
    // checked to start no higher than the last row.
    double lastRow = 0;
    for (const PageText &t : last.texts)
        if (t.source == u"fjh")
            lastRow = std::max(lastRow, t.rect.bottom());
    EXPECT_GE(caption->rect.top(), lastRow);
}

// A database made before the board looked reservations up by their day gets the index.
TEST_P(ReservationTest, AnOlderDatabaseGetsTheReservedDayIndex)
{
    // Counts the index by name in the catalog of the backend in use.
    const auto indexes = [&] {
        return db().isPostgres()
            ? count(
                u"select count(*) from pg_indexes where schemaname = current_schema() and indexname = 'ftydb_ydrq'"_s)
            : count(u"select count(*) from sqlite_master where type = 'index' and name = 'ftydb_ydrq'"_s);
    };
    EXPECT_EQ(indexes(), 1);
    db().exec(u"drop index ftydb_ydrq"_s);
    // Setting the stored version back to 2 makes Schema::ensure run the step that creates the
    // index again.
    db().exec(u"update schema_version set version = 2"_s); // the step before the index
    Schema::ensure(db());
    EXPECT_EQ(indexes(), 1);
    // The upgrade ends with the schema at its current version.
    EXPECT_EQ(count(u"select max(version) from schema_version"_s), Schema::currentVersion());
}

// Instantiates the parameterized cases through QUORVEL_BACKENDS.
QUORVEL_BACKENDS(ReservationTest);

} // namespace
