#include "cards/ui/tformjfdhcx.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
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
#include "widgets/dateedit.h"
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
    const bool exchanges = kind == Kind::Exchanges;
    setObjectName(exchanges ? QStringLiteral("Formjfdhcx") : QStringLiteral("Formjfsc"));
    setWindowTitle(exchanges ? QStringLiteral("积分兑换查询") : QStringLiteral("消费积分生成查询"));

    // The exchange dates have pickers; the earned-points dates are typed.
    const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    for (QLineEdit **box : {&m_from, &m_to}) {
        *box = exchanges ? new DateEdit(this) : new QLineEdit(this);
        (*box)->setObjectName(box == &m_from ? QStringLiteral("Edit1") : QStringLiteral("Edit2"));
        (*box)->setText(today);
    }
    m_card = makeLineEdit(this, QStringLiteral("Edit3"), columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("日期从"), m_from);
    form->addRow(QStringLiteral("到"), m_to);
    form->addRow(QStringLiteral("会员卡号"), m_card);
    if (exchanges) {
        auto *normal = new QRadioButton(exchangestate::normal(), this);
        normal->setObjectName(QStringLiteral("RadioButton1"));
        normal->setChecked(true);
        m_reversed = new QRadioButton(exchangestate::reversed(), this);
        m_reversed->setObjectName(QStringLiteral("RadioButton2"));
        auto *states = new QHBoxLayout;
        states->addWidget(normal);
        states->addWidget(m_reversed);
        states->addStretch();
        form->addRow(states);
    }

    auto *tools = new QHBoxLayout;
    auto *query = makeButton(this, QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    connect(query, &QPushButton::clicked, this, &PointsQueryWindow::runQuery);
    tools->addWidget(query);
    if (exchanges) {
        auto *print = makeButton(this, QStringLiteral("BitBtn4"), QStringLiteral("打印预览"));
        connect(print, &QPushButton::clicked, this, &PointsQueryWindow::preview);
        tools->addWidget(print);
        auto *reverse = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("兑换冲正"));
        connect(reverse, &QPushButton::clicked, this, &PointsQueryWindow::reverseSelected);
        tools->addWidget(reverse);
    } else {
        auto *toExcel = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("导出Excel"));
        connect(toExcel, &QPushButton::clicked, this, &PointsQueryWindow::exportRows);
        tools->addWidget(toExcel);
    }
    auto *back = makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("返回"));
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    tools->addWidget(back);
    tools->addStretch();

    m_model = new RowSetModel(gridOf(kind), this);
    m_grid = makeReadOnlyGrid(this, QStringLiteral("DBGrid1"), m_model, 22);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(exchanges ? QStringLiteral("兑换积分合计") : QStringLiteral("积分合计"), status));
    m_total = new QLabel(status);
    m_total->setObjectName(QStringLiteral("Total1"));
    m_total->setMinimumWidth(80);
    status->addWidget(m_total);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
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
