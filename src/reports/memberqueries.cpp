#include "reports/memberqueries.h"

#include "core/dbvalue.h"
#include "reports/querylayout.h"

using namespace Qt::StringLiterals;

namespace quorvel {

namespace {

const QString MoneyMask = u"0.00"_s;

GridColumn shown(const QString &name, const QString &caption, CellKind kind = CellKind::Text, int width = 100)
{
    return {.name = name, .caption = caption, .kind = kind, .width = width, .readOnly = true};
}

// An empty box bounds nothing; anything else must be a date.
std::optional<std::optional<QDate>> boundDate(const QString &typed)
{
    if (typed.trimmed().isEmpty())
        return std::optional<QDate>();
    const QDate d = QDate::fromString(typed.trimmed(), u"yyyy-MM-dd"_s);
    if (!d.isValid())
        return std::nullopt;
    return std::optional<QDate>(d);
}

} // namespace

QueryDef memberConsumptionQuery()
{
    QueryDef q;
    q.window = u"TFormfyxhcx"_s;
    q.caption = u"会员消费查询"_s;
    QueryCriterion card;
    card.name = u"khkh"_s;
    card.caption = u"卡号"_s;
    card.column = u"khkh"_s;
    card.kind = QueryCriterion::Kind::Text;
    q.criteria = {card};
    q.grid.columns = {shown(u"xhpzh"_s, u"自动流水号"_s, CellKind::Text, 130), shown(u"khkh"_s, u"会员卡号"_s),
        shown(u"khmc"_s, u"会员名称"_s), shown(u"xhje"_s, u"消费金额"_s, CellKind::Money),
        shown(u"kzk"_s, u"打几折"_s, CellKind::Quantity, 60), shown(u"yhhje"_s, u"折扣后金额"_s, CellKind::Money),
        shown(u"xye"_s, u"会员现余额"_s, CellKind::Money), shown(u"yye"_s, u"会员原余额"_s, CellKind::Money),
        shown(u"kbz"_s, u"是否储值卡"_s, CellKind::Text, 70), shown(u"drq"_s, u"消费日期"_s, CellKind::Date),
        shown(u"czy"_s, u"操作员"_s)};
    GridColumn id = shown(u"iid"_s, u"iid"_s, CellKind::Number);
    id.hidden = true;
    q.grid.columns << id;
    // Every voucher of the range counts, whether or not its card still stands in fkb: a
    // refunded card is deleted there and a replaced one renamed, yet what they paid was paid.
    q.table = u"xhpzhhz"_s;
    q.dateColumn = u"drq"_s;
    q.select = u"xhpzh, khkh, khmc, xhje, kzk, yhhje, xye, yye, kbz, drq, czy, iid"_s;
    q.pageBy({u"xhpzh"_s}); // unique
    q.insertionOrder = u"iid"_s; // voucher numbers carry the operator: they do not grow with time
    q.totals = {{u"消费金额合计："_s, u"xhje"_s}, {u"折扣后金额合计："_s, u"yhhje"_s}};
    q.emptyText = querytext::noQueriedData();
    q.exportable = false;
    q.hasDetail = true;
    q.detailColumn = u"xhpzh"_s; // the voucher carries the number of the bill it paid
    q.detailCaption = u"消费明细"_s;
    q.layout = memberConsumptionLayout;
    return q;
}

ReportLayout memberConsumptionLayout()
{
    QueryLayoutShape s {u"会员消息汇总表"_s,
        {{u"自动流水号"_s, u"xhpzh"_s, 33, {}}, {u"会员卡号"_s, u"khkh"_s, 26, {}}, {u"会员名称"_s, u"khmc"_s, 26, {}},
            {u"消费金额"_s, u"xhje"_s, 22, MoneyMask}, {u"打几折"_s, u"kzk"_s, 14, {}},
            {u"折扣后金额"_s, u"yhhje"_s, 22, MoneyMask}, {u"现余额"_s, u"xye"_s, 22, MoneyMask},
            {u"原余额"_s, u"yye"_s, 22, MoneyMask}, {u"是否储值卡"_s, u"kbz"_s, 20, {}},
            {u"消费日期"_s, u"drq"_s, 24, u"yyyy-mm-dd"_s}, {u"操作员"_s, u"czy"_s, 20, {}}},
        {{3, u"SUM(xhje)"_s}, {5, u"SUM(yhhje)"_s}}};
    s.landscape = true;
    return queryLayout(s);
}

Result<Rows> timeReductions(Tdbhouse &db, const TimeReductionInput &input)
{
    const auto from = boundDate(input.from);
    if (!from)
        return Outcome::refused(querytext::badDate(), u"Edit1"_s);
    const auto to = boundDate(input.to);
    if (!to)
        return Outcome::refused(querytext::badDate(), u"Edit2"_s);

    // A prefix compared as typed: no case folding and no wildcards in the operator's text.
    const QString prefix = input.operatorPrefix;
    QString sql = u"select jssj, sj, czy, drq, iid from xgsjb where substr(czy, 1, :n) = :czy"_s;
    Params params {{u"n"_s, static_cast<int>(prefix.size())}, {u"czy"_s, prefix}};
    if (*from) {
        sql += u" and drq>= :rq0"_s;
        params.insert(u"rq0"_s, **from);
    }
    if (*to) {
        // Dates are stored at midnight: the day after the end keeps the whole last day.
        sql += u" and drq< :rq1"_s;
        params.insert(u"rq1"_s, (*to)->addDays(1));
    }
    sql += u" order by iid"_s;
    Rows rows = db.select(sql, params);
    // Nothing found still replaces the shown rows: the note goes with the empty list.
    return {Outcome::done(rows.isEmpty() ? querytext::noQueriedDataPlain() : QString()), std::move(rows)};
}

GridDef timeReductionGrid()
{
    GridDef g;
    g.columns = {shown(u"jssj"_s, u"减少计费时间(单位：分)"_s, CellKind::Number, 160),
        shown(u"sj"_s, u"操作员修改日期"_s, CellKind::DateTime, 150), shown(u"czy"_s, u"操作员"_s)};
    return g;
}

} // namespace quorvel
