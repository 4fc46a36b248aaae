/*
 * Base of the counter's small dialogs: keeps its own copy of the context and wires "确定" to a
 * callback and "返回" to reject.
 */
#include "frontdesk/rental/ui/counterdialog.h"

#include <QPushButton>

namespace quorvel {

CounterDialog::CounterDialog(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
}

void CounterDialog::connectButtons(QPushButton *ok, QPushButton *back, std::function<void()> onOk)
{
    connect(ok, &QPushButton::clicked, this, std::move(onOk));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace quorvel
