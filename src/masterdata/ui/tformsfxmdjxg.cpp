/*
 * Lets the operator pick items through the filter panel, shows them read-only, then raises or
 * lowers the sales or cost price of every shown item by a percentage. The direction, percent,
 * price kind and rounding are read into a BatchPriceChange. ChargeItems::checkBatch vets it
 * against the row count and returns questions to confirm, applyBatch writes it for the grid's
 * iids, and the grid is then refetched. The rows changed are the ones on screen, not a fresh
 * query.
 */
#include "masterdata/ui/tformsfxmdjxg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/messages.h"
#include "masterdata/texts.h"
#include "masterdata/ui/itemfilterpanel.h"
#include "ui_tformsfxmdjxg.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormsfxmdjxg::TFormsfxmdjxg(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_items(*context.db)
    , m_ui(std::make_unique<Ui::TFormsfxmdjxg>())
{
    m_ui->setupUi(this);
    m_ui->DBGrid1->setReadOnlyRows(ChargeItems::batchGridDef(), {});
    NumericKeyFilter::install(m_ui->editUp);
    NumericKeyFilter::install(m_ui->editDown);
    // Choosing a direction clears both percent boxes, so a value typed for the other direction is
    // not carried over; only the chosen direction's box is enabled.
    connect(m_ui->rbUp, &QRadioButton::clicked, this, [this] { chooseDirection(true); });
    connect(m_ui->rbDown, &QRadioButton::clicked, this, [this] { chooseDirection(false); });

    m_ui->tools->insertWidget(3, makeHelpButton(this));
    connect(m_ui->btnQuery, &QPushButton::clicked, this, &TFormsfxmdjxg::runQuery);
    connect(m_ui->btnAdjust, &QPushButton::clicked, this, &TFormsfxmdjxg::adjust);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QWidget::close);

    // setChecked does not emit clicked, so chooseDirection is called by hand to enable the raise
    // box at start.
    m_ui->rbUp->setChecked(true);
    chooseDirection(true);
    m_ui->cbType->setCurrentIndex(0);
    showingDbErrors([this] { m_ui->filterPanel->fill(m_items); });
}

TFormsfxmdjxg::~TFormsfxmdjxg() = default;

ItemFilterPanel *TFormsfxmdjxg::filterPanel() const
{
    return m_ui->filterPanel;
}

MasterDataGrid *TFormsfxmdjxg::grid() const
{
    return m_ui->DBGrid1;
}

void TFormsfxmdjxg::chooseDirection(bool up)
{
    m_ui->editUp->clear();
    m_ui->editDown->clear();
    m_ui->editUp->setEnabled(up);
    m_ui->lbUp->setEnabled(up);
    m_ui->editDown->setEnabled(!up);
    m_ui->lbDown->setEnabled(!up);
}

bool TFormsfxmdjxg::fetch()
{
    return m_ui->filterPanel->showMatches(m_items, m_ui->DBGrid1, ChargeItems::batchGridDef());
}

void TFormsfxmdjxg::runQuery()
{
    if (!fetch())
        Messages::instance().message(itemtext::noData());
}

BatchPriceChange TFormsfxmdjxg::change() const
{
    BatchPriceChange c;
    // Raises unless Down is checked, so with neither button checked the change is upward.
    c.up = !m_ui->rbDown->isChecked();
    c.percent = c.up ? m_ui->editUp->text() : m_ui->editDown->text();
    // Index 1 picks the cost price, index -1 leaves kind at BatchPriceChange's default, and every
    // other index, 0 included, picks the sales price.
    switch (m_ui->cbType->currentIndex()) {
    case 1:
        c.kind = PriceKind::Cost;
        break;
    case -1:
        break; // nothing chosen
    default:
        c.kind = PriceKind::Sales; // the empty entry counts as the sales price
        break;
    }
    c.roundToWhole = m_ui->cbRound->isChecked();
    return c;
}

void TFormsfxmdjxg::adjust()
{
    const BatchPriceChange c = change();
    // The ids are those of the rows currently shown, so a query must have run first; an empty grid
    // passes a count of 0 to checkBatch.
    const QList<qint64> iids = m_ui->DBGrid1->iids();
    const Outcome check = ChargeItems::checkBatch(c, int(iids.size()));
    // Only a Refused check is shown here; any other non-ok status returns without a message.
    if (check.status == Outcome::Status::Refused)
        outcome::show(check, this, outcome::Box::Plain);
    if (!check.ok())
        return;
    // Every question must be answered yes; the first no stops before anything is written.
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
    // Refetches with the same filter so the new prices appear.
    fetch();
}

} // namespace quorvel
