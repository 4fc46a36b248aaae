/*
 * Edits member-card types. The grid works directly on the CardTypes table. save first removes rows
 * whose name was cleared, then posts the current row and reloads. remove drops an unsaved row
 * through the grid; for a stored type it checks whether the type may be removed, asks, deletes it
 * and reloads.
 */
#include "cards/ui/tformklx.h"

#include <QLabel>
#include <QPushButton>

#include "core/messages.h"
#include "ui_tformklx.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormklx::TFormklx(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormklx>())
    , m_types(*context.db)
{
    m_ui->setupUi(this);
    m_ui->Label1->setText(cardtypetext::discountHint());
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormklx::addNew);
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormklx::save);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, &TFormklx::remove);
    connect(m_ui->spSkinButton5, &QPushButton::clicked, this, &QWidget::close);

    // Pressing Enter on the last row appends a new row.
    m_ui->DBGrid1->setAppendOnEnterAtEnd(true);
    m_ui->DBGrid1->setTable(&m_types.table());
}

TFormklx::~TFormklx() = default;

MasterDataGrid *TFormklx::grid() const
{
    return m_ui->DBGrid1;
}

void TFormklx::addNew()
{
    m_ui->DBGrid1->appendRow();
}

void TFormklx::save()
{
    // Rows whose name was cleared go first; the current row is posted after them.
    if (!showingDbErrors([this] { outcome::show(m_types.removeUnnamed(), this, outcome::Box::Plain); }))
        return;
    // The grid reloads only after a successful post, so a refused edit stays on screen for
    // correction.
    if (m_ui->DBGrid1->saveCurrent())
        m_ui->DBGrid1->reload();
}

void TFormklx::remove()
{
    if (m_ui->DBGrid1->rowCount() == 0)
        return;
    const auto row = m_ui->DBGrid1->currentRow();
    if (!row)
        return;
    // An iid of zero marks a row that has not been stored yet.
    if (row->iid == 0) {
        m_ui->DBGrid1->removeCurrent(); // not stored yet: asks and drops it
        return;
    }
    showingDbErrors([&] {
        if (!outcome::show(m_types.checkRemove(row->iid), this, outcome::Box::Plain))
            return;
        if (!Messages::instance().question(m_types.table().deleteQuestion(*row)))
            return;
        outcome::show(m_types.remove(row->iid), this, outcome::Box::Plain);
    });
    // The reload runs even when the deletion was refused or cancelled, so the grid always ends up
    // showing the stored table.
    m_ui->DBGrid1->reload();
}

} // namespace quorvel
