/*
 * MDI window for paying off signed-credit bills of one credit unit. The constructor fills the unit
 * list with nothing selected. Picking a unit loads that unit's bills into a read-only grid. pay()
 * checks that a unit and a grid row are chosen and asks for confirmation with the bill's reallsh.
 * It then fetches a CreditHandover, passes it to m_payDialog, and refreshes the grid afterwards.
 */
#include "frontdesk/ui/tformqdbj.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "frontdesk/texts.h"
#include "frontdesk/ui/tformqrjzbj.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqdbj::TFormqdbj(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_context(context)
    , m_payDialog([context](QWidget *p, const CreditHandover &h) { Tformqrjzbj::open(context, h, p); })
{
    setObjectName(u"Formqdbj"_s);
    setWindowTitle(u"签单补交"_s);

    m_unit = new QComboBox(this);
    m_unit->setObjectName(u"ComboBox1"_s);
    m_unit->setMaxVisibleItems(20);
    m_unit->setMinimumWidth(220);
    auto *payButton = makeButton(this, u"spSkinButton1"_s, u"补款"_s);
    auto *back = makeButton(this, u"spSkinButton2"_s, u"返回"_s);
    connect(payButton, &QPushButton::clicked, this, &TFormqdbj::pay);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // activated is emitted only on a user choice, so the constructor's setCurrentIndex(-1) does
    // not trigger a load.
    connect(m_unit, &QComboBox::activated, this, &TFormqdbj::unitChosen);

    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(u"挂帐单位"_s, this));
    tools->addWidget(m_unit);
    tools->addWidget(payButton);
    tools->addWidget(back);
    tools->addWidget(makeHelpButton(this));
    tools->addStretch();

    m_grid = new MasterDataGrid(this);
    m_grid->setObjectName(u"DBGrid1"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);

    showingDbErrors([this] {
        m_unit->addItems(creditUnitItems(*m_context.db));
        m_unit->setCurrentIndex(-1);
    });
}

QString TFormqdbj::unitCode() const
{
    // Empty when nothing is selected; otherwise the code is derived from the displayed unit text.
    return m_unit->currentIndex() < 0 ? QString() : creditUnitCodeOf(m_unit->currentText());
}

void TFormqdbj::unitChosen()
{
    showingDbErrors([this] {
        // Each bill row is converted through the same grid definition that the grid is given, so
        // columns and cells stay aligned.
        const GridDef def = creditBillGrid();
        QList<TableRow> rows;
        for (const Row &r : creditBills(*m_context.db, unitCode()))
            rows << TableRows::fromRecord(def, r);
        m_grid->setReadOnlyRows(def, rows);
    });
}

void TFormqdbj::pay()
{
    if (m_unit->currentIndex() < 0) {
        Messages::instance().message(credittext::chooseUnit());
        return;
    }
    const auto bill = m_grid->currentRow();
    // No current grid row means there is nothing to pay, and no message is shown.
    if (!bill)
        return;
    const QString reallsh = bill->text(u"reallsh"_s);
    if (!Messages::instance().question(credittext::payQuestion(reallsh)))
        return;
    Result<CreditHandover> handover;
    if (!showingDbErrors([&] { handover = creditHandover(*m_context.db, unitCode(), reallsh); }))
        return;
    // The payment dialog opens only when outcome::show returns true for the handover.
    if (outcome::show(handover, this, outcome::Box::Plain) && m_payDialog)
        m_payDialog(this, handover.value);
    // The unit's bills are reloaded after any handover attempt that reached the database, so the
    // grid reflects whatever the payment dialog wrote.
    unitChosen();
}

} // namespace quorvel
