#include "cards/ui/tformjfdhcx.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/cardqueries.h"
#include "cards/cardquerylayouts.h"
#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/dbvalue.h"
#include "core/messages.h"
#include "core/texport2excel.h"
#include "core/vocabulary.h"
#include "ui_tformjfdhcx.h"
#include "ui_tformjfsc.h"
#include "widgets/formhelpers.h"
#include "widgets/gridhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

GridColumn column(const char *name, const char *caption, CellKind kind = CellKind::Text, bool hidden = false)
{
    GridColumn c;
    c.name = QString::fromLatin1(name);
    c.caption = QString::fromUtf8(caption);
    c.kind = kind;
    c.readOnly = true;
    c.hidden = hidden;
    return c;
}

GridDef gridOf(PointsQueryWindow::Kind kind)
{
    if (kind == PointsQueryWindow::Kind::Exchanges)
        return {{column("khkh", "卡号"), column("khmc", "姓名"), column("bcdhjf", "本次兑换积分", CellKind::Quantity),
            column("yjf", "余积分", CellKind::Quantity), column("bz", "状态"), column("sm", "备注"),
            column("czy", "操作员"), column("rq", "日期", CellKind::Date), column("addr", "地址", CellKind::Text, true),
            column("tell", "联系电话", CellKind::Text, true), column("iid", "iid", CellKind::Number, true)}};
    return {{column("reallsh", "结帐单号"), column("khkh", "会员卡号"), column("khmc", "名称"),
        column("bcjf", "本次积分", CellKind::Quantity), column("rq", "日期", CellKind::DateTime),
        column("czy", "操作员")}};
}

QDate dayOf(const QLineEdit *box)
{
    return parseDbDateTime(box->text()).date();
}

} // namespace

PointsQueryWindow::PointsQueryWindow(Kind kind, const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_kind(kind)
    , m_saveDialog([](QWidget *p, const QString &proposed) {
        return QFileDialog::getSaveFileName(p, QString(), proposed, QStringLiteral("Excel (*.xls)"));
    })
{
    // The two queries share their behaviour; each has its own form. The exchange
    // dates have pickers, the earned-points dates are typed.
    const auto adopt = [this](auto &ui) {
        ui.setupUi(this);
        m_from = ui.Edit1;
        m_to = ui.Edit2;
        m_card = ui.Edit3;
        m_total = ui.Total1;
        connect(ui.BitBtn1, &QPushButton::clicked, this, &PointsQueryWindow::runQuery);
        connect(ui.BitBtn2, &QPushButton::clicked, this, &QWidget::close);
        ui.StatusBar1->addWidget(ui.Label4);
        ui.StatusBar1->addWidget(ui.Total1);
        return ui.gridArea;
    };
    QVBoxLayout *gridArea = nullptr;
    if (kind == Kind::Exchanges) {
        Ui::TFormjfdhcx ui;
        gridArea = adopt(ui);
        ui.RadioButton1->setText(exchangestate::normal());
        ui.RadioButton2->setText(exchangestate::reversed());
        m_reversed = ui.RadioButton2;
        connect(ui.BitBtn4, &QPushButton::clicked, this, &PointsQueryWindow::preview);
        connect(ui.BitBtn3, &QPushButton::clicked, this, &PointsQueryWindow::reverseSelected);
    } else {
        Ui::TFormjfsc ui;
        gridArea = adopt(ui);
        connect(ui.BitBtn3, &QPushButton::clicked, this, &PointsQueryWindow::exportRows);
    }
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    m_from->setText(today);
    m_to->setText(today);
    m_card->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));

    m_model = new RowSetModel(gridOf(kind), this);
    m_grid = makeReadOnlyGrid(this, QStringLiteral("DBGrid1"), m_model, 22);
    gridArea->addWidget(m_grid);
    m_from->setFocus();
}

QString PointsQueryWindow::total() const
{
    return m_total->text();
}

bool PointsQueryWindow::fetch(bool quiet)
{
    if (m_from->text().isEmpty() || m_to->text().isEmpty()) {
        Messages::instance().message(pointstext::datesEmpty());
        return false;
    }
    const QDate from = dayOf(m_from);
    const QDate to = dayOf(m_to);
    if (!from.isValid() || !to.isValid()) {
        Messages::instance().message(cardquerytext::badDate());
        return false;
    }
    PointsList list;
    const QString card = m_card->text().trimmed();
    if (!showingDbErrors([&] {
            list = m_kind == Kind::Exchanges
                ? exchangeList(*context().db, {from, to, card, m_reversed && m_reversed->isChecked()})
                : earnedPoints(*context().db, {from, to, card});
        }))
        return false;
    m_rows = list.rows;
    m_model->setRecords(m_rows);
    selectFirstRow(m_grid);
    m_total->setText(list.rows.isEmpty() ? QString() : list.total.toPlainString());
    if (list.rows.isEmpty() && !quiet)
        Messages::instance().message(m_kind == Kind::Exchanges ? pointstext::noExchanges() : pointstext::noEarned());
    return true;
}

void PointsQueryWindow::runQuery()
{
    fetch(false);
}

void PointsQueryWindow::preview()
{
    if (m_kind == Kind::Exchanges && !m_rows.isEmpty())
        PrintService::instance().preview(pointsExchangesLayout().render(m_rows, Clock::now()));
}

void PointsQueryWindow::reverseSelected()
{
    const int row = m_grid->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QVariantMap &exchange = m_model->row(row);
    if (dbText(exchange.value(QStringLiteral("bz"))) == exchangestate::reversed())
        return;
    if (!Messages::instance().question(pointstext::askReverse(dbText(exchange.value(QStringLiteral("khkh"))))))
        return;
    Outcome done;
    const qint64 iid = dbInt(exchange.value(QStringLiteral("iid")));
    if (!showingDbErrors([&] { done = reverseExchange(*context().db, iid); }))
        return;
    if (!done.ok())
        outcome::show(done, this);
    fetch(true);
}

void PointsQueryWindow::exportRows()
{
    if (!fetch(false) || m_model->rowCount() == 0)
        return;
    TRowDatas rows {{QStringLiteral("会员卡号"), QStringLiteral("名称"), QStringLiteral("结帐单号"),
        QStringLiteral("本次积分"), QStringLiteral("日期"), QStringLiteral("操作员"), QString()}};
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QVariantMap &v = m_model->row(r);
        rows << TColDatas {dbText(v.value(QStringLiteral("khkh"))), dbText(v.value(QStringLiteral("khmc"))),
            dbText(v.value(QStringLiteral("reallsh"))),
            Money::fromVariant(v.value(QStringLiteral("bcjf"))).toPlainString(),
            dbDateTime(v.value(QStringLiteral("rq"))).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            dbText(v.value(QStringLiteral("czy"))), QString()};
    }
    const QString chosen = m_saveDialog ? m_saveDialog(this, QStringLiteral("消费积分生成明细")) : QString();
    if (chosen.isEmpty())
        return;
    try {
        ExportRowsToXls(rows, xlsFileName(chosen));
    } catch (const ExportError &e) {
        Messages::instance().message(e.message());
        return;
    }
    Messages::instance().message(cardquerytext::exported());
}

} // namespace quorvel
