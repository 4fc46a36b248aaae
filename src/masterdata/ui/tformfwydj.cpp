/*
 * Opens the staff register with every command, over the table kept by Waiters.
 */
#include "masterdata/ui/tformfwydj.h"

namespace quorvel {

TFormfwydj::TFormfwydj(const AppContext &context, QWidget *parent)
    : MasterDataWindow(context, QStringLiteral("Formfwydj"), QStringLiteral("服务员登记"), AllCommands, parent)
    , m_waiters(*context.db)
{
    setTable(&m_waiters.table());
}

} // namespace quorvel
