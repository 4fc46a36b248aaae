/*
 * Builds the charge-item setup window on the shared master-data window, over the table owned by
 * the ChargeItems member. It adds a find command that moves the grid cursor to an item by name. It
 * also adds a hidden command that opens the boat-type price window and reloads the grid
 * afterwards.
 */
#include "masterdata/ui/tformsfxm.h"

#include <QPushButton>

#include "core/messages.h"
#include "masterdata/texts.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

TFormsfxm::TFormsfxm(const AppContext &context, QWidget *parent)
    : MasterDataWindow(context, QStringLiteral("Formsfxm"), QStringLiteral("收费项目设置"), AllCommands, parent)
    , m_items(*context.db)
{
    auto *findButton = addCommand(QStringLiteral("btnFind"), QStringLiteral("查询"));
    connect(findButton, &QPushButton::clicked, this, &TFormsfxm::find);
    auto *price = addHiddenCommand(QStringLiteral("btnPrice"), QStringLiteral("单价修改"));
    connect(price, &QPushButton::clicked, this, &TFormsfxm::changePrices);

    grid()->setAppendOnEnterAtEnd(true); // Enter in the initials column starts the next item
    setTable(&m_items.table());
}

void TFormsfxm::find()
{
    QString name;
    // A cancelled input box ends the search, and so does a name that is blank after trimming.
    if (!Messages::instance().input(ChargeItems::findCaption(), ChargeItems::findPrompt(), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    if (!grid()->locate(QStringLiteral("xmmc"), name))
        Messages::instance().message(itemtext::notFound());
}

void TFormsfxm::changePrices()
{
    if (!m_priceWindow)
        return;
    // The false argument opens the window without repricing the boats; the reload then shows any
    // prices changed there.
    m_priceWindow(this, false);
    grid()->reload();
}

} // namespace quorvel
