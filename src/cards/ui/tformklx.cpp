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
    , m_types(*context.db)
{
    Ui::TFormklx ui;
    ui.setupUi(this);
    ui.Label1->setText(cardtypetext::discountHint());
    connect(ui.spSkinButton1, &QPushButton::clicked, this, &TFormklx::addNew);
    connect(ui.spSkinButton3, &QPushButton::clicked, this, &TFormklx::save);
    connect(ui.spSkinButton2, &QPushButton::clicked, this, &TFormklx::remove);
    connect(ui.spSkinButton5, &QPushButton::clicked, this, &QWidget::close);

    m_grid = ui.DBGrid1;
    m_grid->setAppendOnEnterAtEnd(true);
    m_grid->setTable(&m_types.table());
}

void TFormklx::addNew()
{
    m_grid->appendRow();
}

void TFormklx::save()
{
    // Rows whose name was cleared go first; the current row is posted after them.
    if (!showingDbErrors([this] { outcome::show(m_types.removeUnnamed(), this, outcome::Box::Plain); }))
        return;
    if (m_grid->saveCurrent())
        m_grid->reload();
}

void TFormklx::remove()
{
    if (m_grid->rowCount() == 0)
        return;
    const auto row = m_grid->currentRow();
    if (!row)
        return;
    if (row->iid == 0) {
        m_grid->removeCurrent(); // not stored yet: asks and drops it
        return;
    }
    showingDbErrors([&] {
        if (!outcome::show(m_types.checkRemove(row->iid), this, outcome::Box::Plain))
            return;
        if (!Messages::instance().question(m_types.table().deleteQuestion(*row)))
            return;
        outcome::show(m_types.remove(row->iid), this, outcome::Box::Plain);
    });
    m_grid->reload();
}

} // namespace quorvel
