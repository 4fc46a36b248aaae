#include "cards/ui/tformklx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "widgets/formhelpers.h"
#include "widgets/masterdatagrid.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormklx::TFormklx(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_types(*context.db)
{
    setObjectName(u"Formklx"_s);
    setWindowTitle(u"会员类型设置"_s);
    resize(560, 360);

    auto *add = makeButton(this, u"spSkinButton1"_s, u"新增"_s);
    auto *keep = makeButton(this, u"spSkinButton3"_s, u"保存"_s);
    auto *del = makeButton(this, u"spSkinButton2"_s, u"删除"_s);
    auto *back = makeButton(this, u"spSkinButton5"_s, u"返回"_s);
    auto *hint = new QLabel(cardtypetext::discountHint(), this);
    hint->setObjectName(u"Label1"_s);
    hint->setStyleSheet(u"color: blue;"_s);
    connect(add, &QPushButton::clicked, this, &TFormklx::addNew);
    connect(keep, &QPushButton::clicked, this, &TFormklx::save);
    connect(del, &QPushButton::clicked, this, &TFormklx::remove);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, keep, del, back})
        tools->addWidget(b);
    tools->addWidget(hint);
    tools->addStretch();

    m_grid = new MasterDataGrid(this);
    m_grid->setAppendOnEnterAtEnd(true);
    m_grid->setTable(&m_types.table());

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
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
