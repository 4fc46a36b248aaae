/*
 * Maintains the credit units and their discounts in a master-data window bound to the CreditUnits
 * table. It adds a "查询" command that finds a unit by its name. A blue hint above the grid says
 * that a discount of 10 means no discount.
 */
#include "frontdesk/settlement/ui/tformqddw.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "core/messages.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormqddw::TFormqddw(const AppContext &context, QWidget *parent)
    : MasterDataWindow(context, u"Formqddw"_s, u"签单单位设置"_s, AllCommands, parent)
    , m_units(*context.db)
{
    auto *findButton = addCommand(u"btnFind"_s, u"查询"_s);
    connect(findButton, &QPushButton::clicked, this, &TFormqddw::find);
    // Places the added find command between delete and return in the command bar.
    orderCommands({u"btnAdd"_s, u"btnSave"_s, u"btnDelete"_s, u"btnFind"_s, u"btnReturn"_s, u"btnHelp"_s});
    keepDesignedSize({640, 420});
    auto *hint = new QLabel(u"提示：如不打折设置折扣为：10"_s, this);
    hint->setObjectName(u"Label1"_s);
    hint->setStyleSheet(u"color: blue"_s);
    // The hint goes into second place only when the window's layout is a box layout; otherwise it
    // stays out of the layout.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(1, hint);
    grid()->setAppendOnEnterAtEnd(true);
    setTable(&m_units.table());
}

void TFormqddw::find()
{
    QString name;
    // A cancelled input or an empty name returns before any search.
    if (!Messages::instance().input(CreditUnits::findCaption(), CreditUnits::findPrompt(), name) || name.isEmpty())
        return;
    // The grid is searched on the dwmc column for the name as typed.
    if (!grid()->locate(u"dwmc"_s, name))
        Messages::instance().message(CreditUnits::notFound());
}

} // namespace quorvel
