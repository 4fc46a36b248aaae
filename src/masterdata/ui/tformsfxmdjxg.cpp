#include "masterdata/ui/tformsfxmdjxg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "masterdata/texts.h"
#include "masterdata/ui/itemfilterpanel.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

QLineEdit *percentBox(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(8);
    e->setMaximumWidth(80);
    NumericKeyFilter::install(e);
    return e;
}

} // namespace

TFormsfxmdjxg::TFormsfxmdjxg(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_items(*context.db)
{
    setObjectName(QStringLiteral("Formsfxmdjxg"));
    setWindowTitle(QStringLiteral("收费项目价格批量调整"));

    m_filter = new ItemFilterPanel(this);
    m_grid = new MasterDataGrid(this);
    m_grid->setReadOnlyRows(ChargeItems::batchGridDef(), {});

    auto *group = makeGroupBox(this, QStringLiteral("gbMode"), QStringLiteral("调整方式"));
    m_up = new QRadioButton(QStringLiteral("上调"), group);
    m_up->setObjectName(QStringLiteral("rbUp"));
    m_down = new QRadioButton(QStringLiteral("下调"), group);
    m_down->setObjectName(QStringLiteral("rbDown"));
    m_upPercent = percentBox(group, QStringLiteral("editUp"));
    m_downPercent = percentBox(group, QStringLiteral("editDown"));
    m_upLabel = new QLabel(QStringLiteral("查询出来数据上调"), group);
    m_downLabel = new QLabel(QStringLiteral("查询出来数据下调"), group);
    auto *modes = new QGridLayout(group);
    modes->addWidget(m_up, 0, 0);
    modes->addWidget(m_upLabel, 0, 1);
    modes->addWidget(m_upPercent, 0, 2);
    modes->addWidget(new QLabel(QStringLiteral("%"), group), 0, 3);
    modes->addWidget(m_down, 1, 0);
    modes->addWidget(m_downLabel, 1, 1);
    modes->addWidget(m_downPercent, 1, 2);
    modes->addWidget(new QLabel(QStringLiteral("%"), group), 1, 3);
    connect(m_up, &QRadioButton::clicked, this, [this] { chooseDirection(true); });
    connect(m_down, &QRadioButton::clicked, this, [this] { chooseDirection(false); });

    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("cbType"));
    m_kind->addItems({QStringLiteral("销售价"), QStringLiteral("成本价"), QString()});
    m_round = new QCheckBox(QStringLiteral("取整数值"), this);
    m_round->setObjectName(QStringLiteral("cbRound"));
    m_round->setChecked(true);

    auto *query = makeButton(this, QStringLiteral("btnQuery"), QStringLiteral("查询"));
    auto *start = makeButton(this, QStringLiteral("btnAdjust"), QStringLiteral("开始调整"));
    auto *back = makeButton(this, QStringLiteral("btnReturn"), QStringLiteral("返回"));
    auto *helpButton = makeHelpButton(this);
    connect(query, &QPushButton::clicked, this, &TFormsfxmdjxg::runQuery);
    connect(start, &QPushButton::clicked, this, &TFormsfxmdjxg::adjust);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto *settings = new QHBoxLayout;
    settings->addWidget(group);
    settings->addWidget(new QLabel(QStringLiteral("调整类型"), this));
    settings->addWidget(m_kind);
    settings->addWidget(m_round);
    settings->addStretch();

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {query, start, back, helpButton})
        tools->addWidget(b);
    tools->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addLayout(settings);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);

    m_up->setChecked(true);
    chooseDirection(true);
    m_kind->setCurrentIndex(0);
    showingDbErrors([this] { m_filter->fill(m_items); });
}

void TFormsfxmdjxg::chooseDirection(bool up)
{
    m_upPercent->clear();
    m_downPercent->clear();
    m_upPercent->setEnabled(up);
    m_upLabel->setEnabled(up);
    m_downPercent->setEnabled(!up);
    m_downLabel->setEnabled(!up);
}

bool TFormsfxmdjxg::fetch()
{
    return m_filter->showMatches(m_items, m_grid, ChargeItems::batchGridDef());
}

void TFormsfxmdjxg::runQuery()
{
    if (!fetch())
        Messages::instance().message(itemtext::noData());
}

BatchPriceChange TFormsfxmdjxg::change() const
{
    BatchPriceChange c;
    c.up = !m_down->isChecked();
    c.percent = c.up ? m_upPercent->text() : m_downPercent->text();
    switch (m_kind->currentIndex()) {
    case 1:
        c.kind = PriceKind::Cost;
        break;
    case -1:
        break; // nothing chosen
    default:
        c.kind = PriceKind::Sales; // the empty entry counts as the sales price
        break;
    }
    c.roundToWhole = m_round->isChecked();
    return c;
}

void TFormsfxmdjxg::adjust()
{
    const BatchPriceChange c = change();
    const QList<qint64> iids = m_grid->iids();
    const Outcome check = ChargeItems::checkBatch(c, int(iids.size()));
    if (check.status == Outcome::Status::Refused)
        outcome::show(check, this, outcome::Box::Plain);
    if (!check.ok())
        return;
    for (const QString &q : check.questions) {
        if (!Messages::instance().question(q))
            return;
    }
    const Outcome done = m_items.applyBatch(c, iids);
    if (!done.ok()) {
        if (done.status == Outcome::Status::Refused)
            outcome::show(done, this, outcome::Box::Plain);
        return;
    }
    fetch();
}

} // namespace quorvel
