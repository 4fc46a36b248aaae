/*
 * Builds and fills the printed top-up voucher and the daily top-up list. topUpVoucherLayout places
 * a label for each TopUpVoucher field. voucherOfTopUp and voucherForReprint fill those fields from
 * a fresh top-up or from a stored voucher, and renderTopUpVoucher hands them to the layout by
 * label name. dailyTopUpListLayout draws one line per row that dailyVouchers reads, plus a cash
 * total, and renderDailyTopUpList renders it.
 */
#include "cards/topupvoucher.h"

#include <QSqlRecord>

#include "cards/topup.h"
#include "core/dbvalue.h"
#include "core/report/labeltexts.h"
#include "core/routines.h"
#include "core/session.h"

namespace quorvel {

using namespace Qt::StringLiterals;

ReportLayout topUpVoucherLayout()
{
    ReportLayout r(u"充值凭证表"_s, ReportUnit::Millimetre);
    r.setPage(QPageSize::JisB5, QPageLayout::Portrait);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPrintIfEmpty(true);
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, 16));

    ReportBand &header = r.pageHeader();
    header.height = 16;
    header.addLabel(u"title"_s, {0, 0, 160, 10}, u"充值凭证表"_s)
        .withFont(ReportFont::pixels(u"宋体"_s, 24, true))
        .aligned(Qt::AlignHCenter);

    ReportBand &body = r.title();
    const double row = 9;
    double y = 0;
    // The lambda captures y by reference, so each call lands on the row that y has reached at that
    // moment. A caption takes 22 mm and its value label starts right after it.
    const auto captioned = [&](double x, const QString &caption, const QString &label, double width) {
        body.addText({x, y, 22, row}, caption);
        body.addLabel(label, {x + 22, y, width, row});
    };
    captioned(0, u"NO:"_s, u"czpzh"_s, 60);
    captioned(90, u"日期"_s, u"czrq"_s, 48);
    y += row;
    captioned(0, u"卡号"_s, u"khkh"_s, 60);
    captioned(90, u"持卡人"_s, u"khmc"_s, 48);
    y += row + 2;
    body.addLine({0, y, 160, y});
    y += 2;
    body.addLabel(u"bcczje"_s, {0, y, 22, row}, u"充值金额"_s);
    body.addLabel(u"bccz"_s, {22, y, 60, row});
    y += row;
    captioned(0, u"原余额"_s, u"yye"_s, 60);
    captioned(90, u"余额"_s, u"xye"_s, 48);
    y += row;
    body.addText({0, y, 22, row}, u"人民币"_s);
    body.addText({22, y, 16, row}, u"(大写)"_s);
    body.addLabel(u"dx"_s, {38, y, 122, row});
    y += row + 2;
    body.addLine({0, y, 160, y});
    y += 4;
    captioned(0, u"记帐:"_s, u"jz"_s, 60);
    body.addText({90, y, 40, row}, u"持卡人签名:"_s);
    y += row;
    // The band ends at the last row's bottom, so its height follows every y step above.
    body.height = y;
    return r;
}

namespace {

// The amount row, both balances, and the new balance in words.
void setFigures(TopUpVoucher &v, const Money &amount, const Money &before, const Money &after)
{
    v.bccz = amount.toPlainString();
    v.yye = before.toPlainString();
    v.xye = after.toPlainString();
    // The words are made from the already formatted new-balance text, so they match the printed
    // figure exactly.
    v.dx = AmountToChineseUpper(v.xye);
}

} // namespace

TopUpVoucher voucherOfTopUp(const TopUpDone &done, const Session &session)
{
    TopUpVoucher v;
    v.czrq = done.czrq.date().toString(u"yyyy-MM-dd"_s);
    v.czpzh = done.czpzh;
    v.khkh = done.khkh;
    v.khmc = done.khmc;
    // A fresh voucher prints the cash received as its amount. A reprint prints the stored czje,
    // the credited amount, so the two can differ for the same top-up.
    setFigures(v, done.cash, done.before, done.after);
    v.jz = session.CurrentOperatorName;
    return v;
}

TopUpVoucher voucherForReprint(const StoredVoucher &stored)
{
    TopUpVoucher v;
    v.title = u"Lumaro充值凭证表"_s;
    v.czrq = dbDateText(stored.czrq);
    v.czpzh = stored.czpzh;
    v.khmc = stored.khmc;
    setFigures(v, stored.czje, stored.yye, stored.xye);
    v.jz = stored.jsr;
    return v;
}

PageModel renderTopUpVoucher(const TopUpVoucher &v, const QString &strleft, const QDateTime &printTime)
{
    // Each key must equal a label name given in topUpVoucherLayout, and "title" is the page-header
    // label. A key that names no label prints nothing.
    return renderWithTexts(topUpVoucherLayout(),
        {{u"title"_s, v.title}, {u"czpzh"_s, v.czpzh}, {u"khkh"_s, v.khkh}, {u"khmc"_s, v.khmc}, {u"czrq"_s, v.czrq},
            {u"bcczje"_s, v.bcczje}, {u"bccz"_s, v.bccz}, {u"yye"_s, v.yye}, {u"xye"_s, v.xye}, {u"dx"_s, v.dx},
            {u"jz"_s, v.jz}},
        strleft, {}, printTime);
}

ReportLayout dailyTopUpListLayout()
{
    ReportLayout r(u"充值日报表"_s, ReportUnit::Millimetre);
    r.setPage(QPageSize::A4, QPageLayout::Landscape);
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setDefaultFont(ReportFont::pixels(u"宋体"_s, 13));

    ReportBand &header = r.pageHeader();
    header.height = 20;
    header.addText({0, 0, 277, 10}, u"充值日报表"_s)
        .withFont(ReportFont::pixels(u"宋体"_s, 22, true))
        .aligned(Qt::AlignHCenter);
    header.addText({0, 12, 22, 6}, u"制表日期:"_s);
    header.addLabel(u"zbrq"_s, {22, 12, 60, 6});

    // The widths add up to 277 mm, the same width as the header title and the rules below.
    const struct {
        QString caption;
        QString column;
        double width;
        bool money;
    } columns[] = {{u"凭证号"_s, u"czpzh"_s, 40, false}, {u"姓 名"_s, u"khmc"_s, 36, false},
        {u"原余额"_s, u"yye"_s, 26, true}, {u"可消费金额"_s, u"czje"_s, 26, true}, {u"现余额"_s, u"xye"_s, 26, true},
        {u"卡号"_s, u"khkh"_s, 40, false}, {u"操作员"_s, u"jsr"_s, 30, false}, {u"收现"_s, u"xsje"_s, 26, true},
        {u"分店号"_s, u"fd"_s, 27, false}};
    ReportBand &head = r.columnHeader();
    ReportBand &detail = r.detail();
    head.height = 7;
    detail.height = 6;
    double x = 0;
    double xsjeX = 0;
    for (const auto &c : columns) {
        // Amounts stand right, texts left: an amount keeps clear of the text beside it.
        const Qt::Alignment align = c.money ? Qt::AlignRight : Qt::AlignLeft;
        // A cell is narrower than its column: by 4 mm for amounts and by 1 mm for texts. That gap
        // keeps a right-aligned amount off the next column.
        const QRectF cell(x, 0, c.width - (c.money ? 4 : 1), 6);
        head.addText(cell, c.caption).aligned(align);
        detail.addField(c.column, cell, c.money ? u"0.00"_s : QString()).aligned(align);
        if (c.column == u"xsje"_s)
            xsjeX = x;
        x += c.width;
    }
    head.addLine({0, 6.5, x, 6.5});

    ReportBand &summary = r.summary();
    summary.height = 8;
    summary.addLine({0, 0.5, x, 0.5});
    summary.addText({0, 1, 30, 6}, u"合计:"_s);
    // xsjeX is the cash column's left edge, which is 224 mm after the seven columns before it. The
    // 22 mm width equals that column's 26 mm less the 4 mm amount gap, so the total lines up under
    // the amounts.
    summary.addExpression(u"SUM(xsje)"_s, {xsjeX, 1, 22, 6}, u"0.00"_s).aligned(Qt::AlignRight);

    ReportBand &footer = r.pageFooter();
    footer.height = 8;
    footer.addText({0, 1, 20, 6}, u"经手人:"_s);
    footer.addLabel(u"jbr"_s, {20, 1, 60, 6});
    return r;
}

PageModel renderDailyTopUpList(const Rows &rows, const QDateTime &printTime)
{
    // With no rows the operator line stays empty.
    const QString operatorName = rows.isEmpty() ? QString() : dbText(rows.first().value(u"jsr"_s));
    return renderWithTexts(
        dailyTopUpListLayout(), {{u"zbrq"_s, dbDateText(printTime)}, {u"jbr"_s, operatorName}}, {}, rows, printTime);
}

} // namespace quorvel
