/*
 * Records boat reservations in ftydb after checking the window's boxes, reads and deletes them by
 * the day they are for, searches them by the day they were made, and shapes them for the grid and
 * the printed report. recordReservation checks every box before it reads the boat row and writes
 * nothing until all checks pass. cancelReservation works inside one transaction: it locks the
 * reservation row, frees a boat that is still only reserved in ftb, then deletes the row. The grid
 * rows keep the hidden cs and iid values, which the cancel question and cancelReservation read
 * back.
 */
#include "frontdesk/rental/reservations.h"

#include <QRegularExpression>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/guarded.h"
#include "core/session.h"
#include "core/vocabulary.h"
#include "frontdesk/rental/opening.h"

namespace quorvel {

namespace {

// The meal period every reservation is recorded with: the first of the hidden list.
QString lunch()
{
    // Every row gets this same value in cs, and the double-click cancel question quotes it back
    // from the grid row.
    return QStringLiteral("中午餐");
}

// Measures value against the width of the named ftydb column. A non-empty result is the message to
// refuse with. value is passed by non-const reference, so the caller inserts whatever text fitText
// leaves in it.
QString fit(QString &value, const char *column, const char *field)
{
    return fitText(value, QStringLiteral("ftydb"), QLatin1String(column), QString::fromUtf8(field));
}

// The boat's row, read by its number.
std::optional<ReservableBoat> boatOf(Tdbhouse &db, const QString &fjh)
{
    // selectOne returns nothing when no boat has this number. The number is trimmed, but the name
    // is kept as stored.
    const auto row
        = db.selectOne(QStringLiteral("select fjh,fjmc from ftb where fjh= :fjh"), {{QStringLiteral("fjh"), fjh}});
    if (!row)
        return std::nullopt;
    return ReservableBoat {dbText(row->value(0)).trimmed(), dbText(row->value(1))};
}

// Stored times come back as date-times and only the time of day is shown. A value that does not
// read as a valid date-time shows as empty.
QString timeText(const QVariant &v)
{
    const QDateTime t = dbDateTime(v);
    return t.isValid() ? t.time().toString(QStringLiteral("HH:mm:ss")) : QString();
}

} // namespace

QList<ReservableBoat> reservableBoats(Tdbhouse &db)
{
    QList<ReservableBoat> boats;
    for (const Row &r : db.select(QStringLiteral("select fjh,fjmc from ftb order by fjh")))
        boats << ReservableBoat {dbText(r.value(0)).trimmed(), dbText(r.value(1))};
    return boats;
}

std::optional<QTime> parseTimeOfDay(const QString &text)
{
    // Takes one or two hour digits and exactly two minute digits, with blanks allowed around them.
    // " 9:05" matches, but "9:5" and "9:05:00" do not.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern lets through values such as 24:00 or 9:75. QTime marks those invalid, so the
    // range check happens here.
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<QDate> parseDayText(const QString &text)
{
    // The text is trimmed first. A month or day written without its leading zero fails, because
    // the format wants two digits for each.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

Outcome recordReservation(Tdbhouse &db, const Session &session, const ReservationInput &input)
{
    // Checks run in box order and stop at the first failure, so the message and the focused box
    // always point at the earliest bad entry.
    const QString boatBox = QStringLiteral("ComboBox1");
    if (input.boatNumber.trimmed().isEmpty())
        return Outcome::refused(reservationtext::chooseBoat(), boatBox);
    const auto people = parseGuests(input.people);
    if (!people)
        return Outcome::refused(rentaltext::badGuests(), QStringLiteral("Edit1"));
    if (input.date.trimmed().isEmpty())
        return Outcome::refused(reservationtext::dateEmpty(), QStringLiteral("Edit4"));
    const auto day = parseDayText(input.date);
    if (!day)
        return Outcome::refused(reservationtext::badDate(), QStringLiteral("Edit4"));
    const auto from = parseTimeOfDay(input.from);
    const auto to = parseTimeOfDay(input.to);
    // Both times are checked together and share one message and one box.
    if (!from || !to)
        return Outcome::refused(reservationtext::badTime(), QStringLiteral("MaskEdit1"));
    // Copies are taken because fit works on its argument in place.
    QString phone = input.phone;
    QString remark = input.remark;
    if (QString tooLong = fit(phone, "dh", "联系方式"); !tooLong.isEmpty())
        return Outcome::refused(tooLong, QStringLiteral("Edit2"));
    if (QString tooLong = fit(remark, "bz", "备注"); !tooLong.isEmpty())
        return Outcome::refused(tooLong, QStringLiteral("Edit3"));

    // The number and name come from the boat's own row: a name need not hold its number.
    const auto boat = boatOf(db, input.boatNumber.trimmed());
    // A number that no longer has a boat row reads the same as no boat chosen.
    if (!boat)
        return Outcome::refused(reservationtext::chooseBoat(), boatBox);

    // Falls back to the clock when shownAt is not valid, so ydsj, drq and sj all describe one
    // instant.
    const QDateTime shown = input.shownAt.isValid() ? input.shownAt : Clock::now();
    // Seconds are dropped, so a window shown at 14:07:45 is registered as 14:07:00 in both ydsj
    // and sj.
    const QTime shownTime(shown.time().hour(), shown.time().minute());
    // drq is the day the reservation was made, which findReservations searches. ydrq is the day it
    // is for, which reservationsFor, reservationContact and deleteReservationsFor use.
    db.exec(QStringLiteral("insert into ftydb(fjh,fjmc,rs,ydsj,drq,sj,dh,bz,cs,czy,ydrq,ydsjc,ydsjd)"
                           " values(:fjh,:fjmc,:rs,:ydsj,:drq,:sj,:dh,:bz,:cs,:czy ,:ydrq,:ydsjc,:ydsjd)"),
        {{QStringLiteral("fjh"), boat->fjh}, {QStringLiteral("fjmc"), boat->fjmc}, {QStringLiteral("rs"), *people},
            {QStringLiteral("ydsj"), QDateTime(shown.date(), shownTime)}, {QStringLiteral("drq"), shown.date()},
            {QStringLiteral("sj"), shownTime.toString(QStringLiteral("HH:mm:ss"))}, {QStringLiteral("dh"), phone},
            {QStringLiteral("bz"), remark}, {QStringLiteral("cs"), lunch()},
            {QStringLiteral("czy"), session.CurrentOperatorName}, {QStringLiteral("ydrq"), *day},
            {QStringLiteral("ydsjc"), timeOfDayValue(*from)}, {QStringLiteral("ydsjd"), timeOfDayValue(*to)}});
    return Outcome::done(reservationtext::recorded());
}

Rows reservationsFor(Tdbhouse &db, const QDate &day)
{
    // Ordering by iid gives entry order.
    return db.select(
        QStringLiteral("select * from ftydb where ydrq= :ydrq order by iid"), {{QStringLiteral("ydrq"), day}});
}

std::pair<QString, QString> reservationContact(Tdbhouse &db, const QString &fjh, const QDate &day)
{
    // When a boat has several reservations for the day, only the one with the lowest iid is read.
    const auto r = db.selectOne(QStringLiteral("select dh,bz from ftydb where fjh= :fjh and ydrq= :ydrq order by iid"),
        {{QStringLiteral("fjh"), fjh}, {QStringLiteral("ydrq"), day}});
    if (!r)
        return {};
    return {dbText(r->value(0)), dbText(r->value(1))};
}

void deleteReservationsFor(Tdbhouse &db, const QString &fjh, const QDate &day)
{
    // Removes every reservation of the boat for that day, not just one.
    db.exec(QStringLiteral("delete from ftydb where fjh= :fjh and ydrq= :ydrq "),
        {{QStringLiteral("fjh"), fjh}, {QStringLiteral("ydrq"), day}});
}

Result<Rows> findReservations(Tdbhouse &db, const ReservationQuery &query)
{
    // Both dates are required before either is parsed, so a blank box gets its own message.
    if (query.from.trimmed().isEmpty() || query.to.trimmed().isEmpty())
        return Outcome::refused(reservationtext::datesEmpty());
    const auto from = parseDayText(query.from);
    const auto to = parseDayText(query.to);
    if (!from || !to)
        return Outcome::refused(reservationtext::badDates());
    QString sql = QStringLiteral("select * from ftydb where drq>= :rq0 and drq< :rq1 ");
    // The upper end is included by comparing against the next day: from D to D keeps drq >= D and
    // < D+1, which covers any time within D.
    Params params {{QStringLiteral("rq0"), *from}, {QStringLiteral("rq1"), to->addDays(1)}};
    // The boat name is matched exactly, untrimmed. An empty name adds no filter.
    if (!query.boatName.isEmpty()) {
        sql += QStringLiteral(" and fjmc= :fjmc ");
        params.insert(QStringLiteral("fjmc"), query.boatName);
    }
    sql += QStringLiteral("  order by  fjh,ydrq,ydsjc,iid");
    Rows rows = db.select(sql, params);
    // An empty result comes back as a refusal, so a done result always carries at least one row.
    if (rows.isEmpty())
        return Outcome::refused(reservationtext::noData());
    return {Outcome::done(), std::move(rows)};
}

GridDef reservationGridDef()
{
    GridDef g;
    // cs and iid stay as hidden columns so the cancel question and cancelReservation can read them
    // from the selected grid row.
    g.columns = {
        {.name = QStringLiteral("fjh"), .caption = QStringLiteral("船号"), .width = 70},
        {.name = QStringLiteral("fjmc"), .caption = QStringLiteral("名称"), .width = 120},
        {.name = QStringLiteral("ydrq"), .caption = QStringLiteral("预定日期"), .kind = CellKind::Date, .width = 90},
        {.name = QStringLiteral("ydsjc"), .caption = QStringLiteral("预定时间从"), .width = 80},
        {.name = QStringLiteral("ydsjd"), .caption = QStringLiteral("预定时间到"), .width = 80},
        {.name = QStringLiteral("dh"), .caption = QStringLiteral("联系方式"), .width = 110},
        {.name = QStringLiteral("bz"), .caption = QStringLiteral("备注"), .width = 150},
        {.name = QStringLiteral("czy"), .caption = QStringLiteral("操作员"), .width = 70},
        {.name = QStringLiteral("cs"), .caption = QStringLiteral("餐次"), .hidden = true},
        {.name = QStringLiteral("iid"), .caption = QStringLiteral("iid"), .kind = CellKind::Number, .hidden = true},
    };
    return g;
}

QList<QVariantMap> reservationGridRows(const Rows &rows)
{
    QList<QVariantMap> out;
    out.reserve(rows.size());
    for (const Row &r : rows) {
        const auto v = [&](const char *column) { return r.value(QLatin1String(column)); };
        // ydrq is shown as a date only, and both window ends go through timeText.
        out << QVariantMap {{QStringLiteral("fjh"), dbText(v("fjh"))}, {QStringLiteral("fjmc"), dbText(v("fjmc"))},
            {QStringLiteral("ydrq"), dbDateTime(v("ydrq")).date()}, {QStringLiteral("ydsjc"), timeText(v("ydsjc"))},
            {QStringLiteral("ydsjd"), timeText(v("ydsjd"))}, {QStringLiteral("dh"), dbText(v("dh"))},
            {QStringLiteral("bz"), dbText(v("bz"))}, {QStringLiteral("czy"), dbText(v("czy"))},
            {QStringLiteral("cs"), dbText(v("cs"))}, {QStringLiteral("iid"), dbInt(v("iid"))}};
    }
    return out;
}

QString cancelReservationQuestion(const QVariantMap &row, bool byDoubleClick)
{
    const QString fjh = row.value(QStringLiteral("fjh")).toString();
    // Only the double-click wording names the cs value; the other wording names just the number.
    if (byDoubleClick)
        return QStringLiteral("您确定要取消船号为：") + fjh + QStringLiteral("餐次为：")
            + row.value(QStringLiteral("cs")).toString() + QStringLiteral(" 的房间预定吗？");
    return QStringLiteral("您确定要取消台号为：") + fjh + QStringLiteral(" 的预定吗？");
}

Outcome cancelReservation(Tdbhouse &db, qint64 iid)
{
    // The whole cancel runs in one transaction, with cancelFailed as its failure message.
    return guarded(reservationtext::cancelFailed(), [&] {
        Transaction tx(db);
        // forUpdate locks the reservation row, so two PCs cancelling the same iid cannot both go
        // on past this point.
        const auto row = db.selectOne(
            QStringLiteral("select fjh from ftydb where iid= :iid") + db.forUpdate(), {{QStringLiteral("iid"), iid}});
        if (!row) // cancelled meanwhile on another PC
            return Outcome::silent();
        const QString fjh = dbText(row->value(0)).trimmed();
        // The update changes the boat only while fjzt still equals reserved, so an opened boat
        // keeps its state.
        db.exec(QStringLiteral("update  ftb set fjzt= :ftzt0   where  fjh= :fjh and fjzt= :ftzt1 "),
            {{QStringLiteral("ftzt0"), boatstate::free()}, {QStringLiteral("fjh"), fjh},
                {QStringLiteral("ftzt1"), boatstate::reserved()}});
        // If the delete does not remove exactly one row, the function returns without commit, so
        // the boat update above is not committed either.
        if (db.exec(QStringLiteral("delete from ftydb where iid= :iid"), {{QStringLiteral("iid"), iid}}) != 1)
            return Outcome::silent();
        tx.commit();
        return Outcome::done();
    });
}

ReportLayout reservationListLayout()
{
    ReportLayout r(QStringLiteral("船号预定报表"));
    r.setPage(QPageSize::A4, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDefaultFont(ReportFont::pixels(QStringLiteral("宋体"), 13));

    ReportBand &title = r.title();
    title.height = 14;
    title.addText({0, 2, 190, 9}, QStringLiteral("船号预定报表"))
        .withFont(ReportFont::pixels(QStringLiteral("宋体"), 21, true))
        .aligned(Qt::AlignHCenter);

    const struct {
        const char *caption;
        const char *column;
        double width;
        const char *mask;
    } columns[] = {{"船号", "fjh", 18, ""}, {"船名称", "fjmc", 32, ""}, {"预定日期", "ydrq", 24, "yyyy-mm-dd"},
        {"预定时间从", "ydsjc", 20, "hh:nn:ss"}, {"预定时间到", "ydsjd", 20, "hh:nn:ss"}, {"联系方式", "dh", 28, ""},
        {"备注", "bz", 28, ""}, {"操作员", "czy", 20, ""}};
    ReportBand &head = r.columnHeader();
    ReportBand &detail = r.detail();
    head.height = 7;
    detail.height = 6;
    // Captions and fields share the same x, so each header sits over its field. The columns add up
    // to 190, the title's width and the 210 of A4 less two margins of 10.
    double x = 0;
    for (const auto &c : columns) {
        head.addText({x, 1, c.width, 5}, QString::fromUtf8(c.caption));
        // The mask strings go to the detail fields as they are. An empty mask means no format.
        detail.addField(QLatin1String(c.column), {x, 0.5, c.width, 5}, QLatin1String(c.mask));
        x += c.width;
    }
    // The rule under the headers spans exactly the summed column widths.
    head.addLine({0, 6.5, x, 6.5});

    // Once, after the last reservation: the page the list ends on.
    ReportBand &closing = r.summary();
    closing.height = 7;
    closing.addText({0, 1, 20, 5}, QStringLiteral("当前页数："));
    // The summary band prints once, so PAGENUMBER here shows the page the list ends on.
    closing.addExpression(QStringLiteral("PAGENUMBER"), {20, 1, 15, 5});
    return r;
}

PageModel renderReservationList(const Rows &rows, const QDateTime &printTime)
{
    // Builds a fresh layout on each call and renders the rows with the given print time.
    return reservationListLayout().render(rows, printTime);
}

} // namespace quorvel
