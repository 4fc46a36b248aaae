/*
 * Lists the unpaid credit bills of one credit unit and starts the later payment of the selected
 * bill. The unit combo is filled once from the database with nothing selected. Choosing a unit
 * loads its bills into the grid. "补款" asks for confirmation, reads the CreditHandover and passes
 * it to m_payDialog, then reloads the grid. m_payDialog defaults to the modal Tformqrjzbj and can
 * be replaced through setPayDialog.
 */
#include "frontdesk/settlement/ui/tformqdbj.h"

#include <QComboBox>
#include <QPushButton>

#include "core/messages.h"
#include "frontdesk/settlement/ui/tformqrjzbj.h"
#include "frontdesk/texts.h"
#include "ui_tformqdbj.h"
#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqdbj::TFormqdbj(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormqdbj>())
    , m_context(context)
    , m_payDialog([context](QWidget *p, const CreditHandover &h) { Tformqrjzbj::open(context, h, p); })
{
    m_ui->setupUi(this);
    m_unit = m_ui->ComboBox1;
    m_grid = m_ui->DBGrid1;
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormqdbj::pay);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &QWidget::close);
    connect(m_unit, &QComboBox::activated, this, &TFormqdbj::unitChosen);
    QPushButton *help = makeHelpButton(this);
    m_ui->tools->insertWidget(m_ui->tools->indexOf(m_ui->spSkinButton2) + 1, help);
    // The help button sits right after the close button in the toolbar and comes just before the
    // grid in the tab order.
    QWidget::setTabOrder(help, m_grid);

    showingDbErrors([this] {
        m_unit->addItems(creditUnitItems(*m_context.db));
        // Index -1 leaves no unit chosen, so pay refuses until the operator picks one.
        m_unit->setCurrentIndex(-1);
    });
}

TFormqdbj::~TFormqdbj() = default;

QString TFormqdbj::unitCode() const
{
    // With no selection the code is empty; otherwise creditUnitCodeOf derives it from the shown
    // text.
    return m_unit->currentIndex() < 0 ? QString() : creditUnitCodeOf(m_unit->currentText());
}

void TFormqdbj::unitChosen()
{
    showingDbErrors([this] {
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
    if (!bill)
        return;
    const QString reallsh = bill->text(u"reallsh"_s);
    if (!Messages::instance().question(credittext::payQuestion(reallsh)))
        return;
    Result<CreditHandover> handover;
    // A database error is shown by showingDbErrors and ends the payment without reloading the
    // grid.
    if (!showingDbErrors([&] { handover = creditHandover(*m_context.db, unitCode(), reallsh); }))
        return;
    // The dialog opens only for a handover that was not refused, and only when a pay dialog is
    // set.
    if (outcome::show(handover, this, outcome::Box::Plain) && m_payDialog)
        m_payDialog(this, handover.value);
    // Reloads whether the payment went through or not, so the grid shows the unit's bills as they
    // now stand.
    unitChosen();
}

} // namespace quorvel
