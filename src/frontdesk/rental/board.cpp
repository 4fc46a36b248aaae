/*
 * Builds the rental board from the ftb boat table. It loads thumbnails filtered by boat type,
 * turns free boats into reserved ones when today's reservation window holds the current time, and
 * assembles pop-up text for a clicked boat. Each board command re-reads the boat's row and maps
 * its fjzt state to a BoardStep, so the decision follows the database rather than the thumbnail
 * the operator clicked. The handover builders collect what the opening dialog and consumption
 * entry need. refreshBoard is where the reservation turn is ordered before the load.
 */
#include "frontdesk/rental/board.h"

#include <functional>

#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "frontdesk/rental/reservations.h"
#include "frontdesk/rental/timefee.h"

namespace quorvel {

namespace {

QString pic(const char *file)
{
    // Picture names are plain ASCII file names, so Latin-1 conversion keeps them as written.
    return QString::fromLatin1(file);
}

QTime secondsOf(const QTime &t)
{
    // Drops milliseconds so times compare at whole seconds; for example 16:00:00.700 counts as
    // equal to a 16:00:00 window end and stays inside it.
    return QTime(t.hour(), t.minute(), t.second());
}

// Maps each row to a thumbnail in row order. The picture callback chooses the image from the
// trimmed fjzt, so the board and the lookup share this mapping with different picture rules.
QList<BoardBoat> boatsOf(const Rows &rows, const std::function<QString(const QString &)> &picture)
{
    QList<BoardBoat> boats;
    boats.reserve(rows.size());
    for (const Row &r : rows) {
        BoardBoat b;
        b.iid = dbInt(r.value(QStringLiteral("iid")));
        b.fjh = dbText(r.value(QStringLiteral("fjh"))).trimmed();
        b.ftlx = dbText(r.value(QStringLiteral("ftlx"))).trimmed();
        b.fjzt = dbText(r.value(QStringLiteral("fjzt"))).trimmed();
        // boatNumberOfCaption later recovers the boat number as the text before the first blank of
        // this caption.
        b.caption = b.fjh + u' ' + b.ftlx;
        b.picture = picture(b.fjzt);
        boats << b;
    }
    return boats;
}

std::optional<Row> boatRow(Tdbhouse &db, const QString &fjh)
{
    // Yields nothing when no ftb row has this number; each caller in this file treats that as the
    // boat being gone.
    return db.selectOne(QStringLiteral("select * from ftb where fjh= :fjh "), {{QStringLiteral("fjh"), fjh}});
}

QString count(const QVariant &v)
{
    return QString::number(dbInt(v));
}

QString money(const QVariant &v)
{
    return Money::fromVariant(v).toPlainString();
}

} // namespace

BoatState boatStateOf(const QString &fjzt)
{
    // Trimmed so padded column text still matches; any other value, including an empty one, falls
    // through to Occupied.
    const QString s = fjzt.trimmed();
    if (s == boatstate::free())
        return BoatState::Free;
    if (s == boatstate::reserved())
        return BoatState::Reserved;
    return BoatState::Occupied;
}

QString allTypesItem()
{
    return QStringLiteral("所有");
}

QStringList boatTypeFilter(Tdbhouse &db)
{
    // The all-types entry comes first, and loadBoard treats that entry, or an empty filter, as no
    // type restriction.
    QStringList items {allTypesItem()};
    for (const Row &r : db.select(QStringLiteral("select * from ftlxb order by iid")))
        items << dbText(r.value(QStringLiteral("ftlx"))).trimmed();
    return items;
}

int applyReservationTurn(Tdbhouse &db, const QDateTime &now)
{
    const QTime nowTime = secondsOf(now.time());
    int changed = 0;
    // Only the time-of-day parts are compared, since reservationsFor is asked for today's date.
    // Example: a window of 14:00:00 to 16:00:00 with now at 15:30:12 reserves the boat, while
    // 16:00:01 does not.
    for (const Row &r : reservationsFor(db, now.date())) {
        const QDateTime from = dbDateTime(r.value(QStringLiteral("ydsjc")));
        const QDateTime to = dbDateTime(r.value(QStringLiteral("ydsjd")));
        // A row with an unreadable window end is skipped rather than treated as open.
        if (!from.isValid() || !to.isValid())
            continue;
        if (secondsOf(from.time()) <= nowTime && nowTime <= secondsOf(to.time())) {
            // The fjzt2 condition limits the update to a boat that is still free, so an occupied
            // boat is never overwritten and a repeated refresh changes nothing; exec's result is
            // added to the count that is returned.
            changed += db.exec(QStringLiteral("update ftb set fjzt= :fjzt1 where fjh= :fjh and fjzt= :fjzt2 "),
                {{QStringLiteral("fjzt1"), boatstate::reserved()},
                    {QStringLiteral("fjh"), dbText(r.value(QStringLiteral("fjh"))).trimmed()},
                    {QStringLiteral("fjzt2"), boatstate::free()}});
        }
    }
    return changed;
}

QString statePicture(const QString &fjzt, const TGlobal &settings)
{
    const QString s = fjzt.trimmed();
    if (s == boatstate::free())
        return pic("wr.bmp");
    if (s == boatstate::reserved())
        return pic("yd.bmp");
    // For occupied boats strtq is tested before strwq, so when both are "1" the strtq picture
    // wins; when neither is, the third picture is used.
    if (settings.strtq == u"1")
        return pic("yr.bmp");
    if (settings.strwq == u"1")
        return pic("yr2.bmp");
    return pic("yr3.bmp");
}

QString lookupPicture(const QString &fjzt)
{
    const QString s = fjzt.trimmed();
    if (s == boatstate::free())
        return pic("wr.bmp");
    if (s == boatstate::reserved())
        return pic("yd.bmp");
    return pic("yr.bmp");
}

QList<BoardBoat> loadBoard(Tdbhouse &db, const QString &typeFilter, const TGlobal &settings)
{
    // The lambda holds settings by reference and is used only during this call.
    const auto picture = [&](const QString &fjzt) { return statePicture(fjzt, settings); };
    if (typeFilter.isEmpty() || typeFilter == allTypesItem())
        return boatsOf(db.select(QStringLiteral("select * from ftb order by iid")), picture);
    return boatsOf(db.select(QStringLiteral("select * from ftb where ftlx= :ftlx order by iid"),
                       {{QStringLiteral("ftlx"), typeFilter}}),
        picture);
}

QList<BoardBoat> refreshBoard(Tdbhouse &db, const QString &typeFilter, const TGlobal &settings, const QDateTime &now)
{
    // The turn writes its states first so the following select already shows newly reserved boats;
    // its count is not needed here.
    applyReservationTurn(db, now);
    return loadBoard(db, typeFilter, settings);
}

QList<BoardBoat> lookupBoats(Tdbhouse &db, const QString &text)
{
    const QString key = text.trimmed();
    if (key.isEmpty()) // would list every boat without a card
        return {};
    // A row matching the key on either fjh or snr is listed, in iid order; every occupied boat
    // gets the lookup's single occupied picture.
    return boatsOf(db.select(QStringLiteral("select * from ftb where fjh= :fjh or snr= :snr order by iid"),
                       {{QStringLiteral("fjh"), key}, {QStringLiteral("snr"), key}}),
        lookupPicture);
}

QString boatNumberOfCaption(const QString &caption)
{
    const QString t = caption.trimmed();
    // Example: " A12 Kayak" trims to "A12 Kayak" and yields "A12"; a caption without a blank is
    // returned whole.
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

std::optional<BoatPopup> boatPopup(Tdbhouse &db, const QString &fjh, const QString &holidayFlag, const QDateTime &now)
{
    const auto boat = boatRow(db, fjh);
    if (!boat)
        return std::nullopt;
    const auto v = [&](const char *column) { return boat->value(QLatin1String(column)); };
    const QString number = QStringLiteral("当前船号：") + fjh;
    BoatPopup popup;
    QStringList lines;
    // Occupied boats get the full billing lines and a 7-second timeout; free and reserved boats
    // keep the struct's default of 4 seconds.
    switch (boatStateOf(dbText(v("fjzt")))) {
    case BoatState::Occupied: {
        // Sums zkhje over the boat's lines outside the time-fee class, so the goods figure leaves
        // out the rental fee, which is computed separately below.
        const Money goods = Tdbhouse::moneySum(
            db.scalar(QStringLiteral("select %1 as expr1001 from ftxhmxlsb where fjh= :fjh and xl<> :xl")
                          .arg(db.moneySumSql(QStringLiteral("zkhje"))),
                {{QStringLiteral("fjh"), fjh}, {QStringLiteral("xl"), itemclass::timeFee()}}));
        const QString scsj = dbText(v("scsj")).trimmed();
        lines << number;
        // An empty boarding time means the party has not boarded yet, so a zero time fee is shown
        // instead of computing one.
        if (scsj.isEmpty()) {
            lines << QStringLiteral("上船时间：没上船") << QStringLiteral("当前计时费用：0元");
        } else {
            const QDateTime start = ParseBoardingTime(scsj);
            // An unparsable boarding time drops the whole pop-up rather than showing a fee
            // computed from a bad start.
            if (!start.isValid())
                return std::nullopt;
            const QDateTime landed = dbDateTime(v("jzsj"));
            // A valid jzsj ends the charged span; otherwise the fee runs up to now, with the type
            // and holiday flag passed on to ComputeTimeFee.
            const TimeFee fee
                = ComputeTimeFee(db, start, landed.isValid() ? landed : now, dbText(v("ftlx")).trimmed(), holidayFlag);
            lines << QStringLiteral("上船时间：") + start.toString(QStringLiteral("yyyy-MM-dd H:mm:ss"))
                  << QStringLiteral("消费时长/分：") + QString::number(fee.minutes)
                  << QStringLiteral("当前计时费用：") + fee.fee.toPlainString() + QStringLiteral("元");
        }
        lines << QStringLiteral("消费人数：") + count(v("xhrs")) + QStringLiteral(" 人")
              << QStringLiteral("手工单号：") + dbText(v("sgdh")) << QStringLiteral("结帐单号：") + dbText(v("zdlsh"))
              << QStringLiteral("商品消费：") + goods.toPlainString() + QStringLiteral("元")
              << QStringLiteral("已收押金：") + money(v("yj")) + QStringLiteral("元");
        popup.title = QStringLiteral("船信息(占用)");
        popup.timeoutSeconds = 7;
        break;
    }
    case BoatState::Free:
        lines << number << QStringLiteral("额定人数：") + count(v("edrs")) + QStringLiteral(" 人");
        popup.title = QStringLiteral("船信息(空闲)");
        break;
    case BoatState::Reserved:
        lines << number << QStringLiteral("消费人数：") + count(v("xhrs")) + QStringLiteral(" 人");
        popup.title = QStringLiteral("船信息(预订)");
        break;
    }
    popup.text = lines.join(u'\n');
    return popup;
}

namespace {

BoardStep step(BoardStep::Kind kind, const QString &text = {})
{
    return BoardStep {kind, text};
}

// The state of the boat a command acts on; nothing when the boat is gone.
std::optional<BoatState> stateOfBoat(Tdbhouse &db, const QString &fjh)
{
    const auto boat = boatRow(db, fjh);
    if (!boat)
        return std::nullopt;
    return boatStateOf(dbText(boat->value(QStringLiteral("fjzt"))));
}

} // namespace

BoardStep openCommandStep(Tdbhouse &db, const QString &fjh)
{
    const auto state = stateOfBoat(db, fjh);
    if (!state)
        return step(BoardStep::Kind::Nothing);
    // Occupied breaks out of the switch to the refusal that follows it.
    switch (*state) {
    case BoatState::Free:
        return step(BoardStep::Kind::Open);
    case BoatState::Reserved:
        return step(
            BoardStep::Kind::ConfirmReservation, QStringLiteral("此船被预订了，请您确定是否是预订的客人来开台"));
    case BoatState::Occupied:
        break;
    }
    return step(BoardStep::Kind::Refuse, boardtext::occupied());
}

BoardStep doubleClickStep(Tdbhouse &db, const QString &fjh, const QDate &today)
{
    const auto state = stateOfBoat(db, fjh);
    if (!state)
        return step(BoardStep::Kind::Nothing);
    switch (*state) {
    case BoatState::Free:
        return step(BoardStep::Kind::Open);
    case BoatState::Reserved: {
        // The reservation that made the boat reserved is one for today.
        const auto [dh, bz] = reservationContact(db, fjh, today);
        // The contact's phone and note are appended after the question, separated by two blanks.
        return step(BoardStep::Kind::ConfirmReservation,
            QStringLiteral("此船被预订了，请您确定是否是预订的客人来开台,预定客人信息电话：") + dh
                + QStringLiteral("  ") + bz);
    }
    case BoatState::Occupied:
        break;
    }
    // An occupied boat goes straight to consumption entry on double-click, whereas the open
    // command refuses it.
    return step(BoardStep::Kind::Consumption);
}

BoardStep consumptionCommandStep(Tdbhouse &db, const QString &fjh)
{
    const auto state = stateOfBoat(db, fjh);
    if (!state)
        return step(BoardStep::Kind::Nothing);
    // A reserved boat has no rental yet: lines entered on it would belong to no bill.
    if (*state != BoatState::Occupied)
        return step(BoardStep::Kind::Refuse, boardtext::openFirst());
    return step(BoardStep::Kind::Consumption);
}

std::optional<OpeningHandover> openingHandover(Tdbhouse &db, const QString &fjh, bool reservationGuest)
{
    const auto boat = boatRow(db, fjh);
    if (!boat)
        return std::nullopt;
    OpeningHandover h;
    h.boatNumber = dbText(boat->value(QStringLiteral("fjh"))).trimmed();
    h.boatType = dbText(boat->value(QStringLiteral("ftlx"))).trimmed();
    h.caption = h.boatNumber + u' ' + h.boatType;
    h.reservationGuest = reservationGuest;
    // The hourly price comes from the type's dj; when no ftlxb row has this type, hourlyPrice
    // keeps Money's default value.
    const auto type = db.selectOne(
        QStringLiteral("select * from ftlxb where ftlx= :ftlx "), {{QStringLiteral("ftlx"), h.boatType}});
    if (type)
        h.hourlyPrice = Money::fromVariant(type->value(QStringLiteral("dj")));
    return h;
}

std::optional<ConsumptionHandover> consumptionHandover(Tdbhouse &db, const QString &fjh)
{
    const auto boat = boatRow(db, fjh);
    if (!boat)
        return std::nullopt;
    ConsumptionHandover h;
    h.boatNumber = dbText(boat->value(QStringLiteral("fjh"))).trimmed();
    h.groupCaption
        = h.boatNumber + u' ' + dbText(boat->value(QStringLiteral("ftlx"))).trimmed() + QStringLiteral("->消费清单");
    // Sums xsje over every line of the boat, time-fee lines included. This differs from the
    // pop-up's goods figure, which sums zkhje and leaves out the time-fee class.
    h.total = Tdbhouse::moneySum(db.scalar(QStringLiteral("select %1 as expr1001 from ftxhmxlsb where fjh= :fjh")
                                               .arg(db.moneySumSql(QStringLiteral("xsje"))),
                                     {{QStringLiteral("fjh"), fjh}}))
                  .toPlainString();
    return h;
}

} // namespace quorvel
