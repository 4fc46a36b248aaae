/*
 * Base for the counter's small modal dialogs. The constructor sets the object name and title and
 * keeps its own copy of the AppContext. A subclass builds its field widgets and then calls layOut
 * once. layOut installs the dialog's top layout, adds the button row, and wires 确定 to the given
 * callback and 返回 to reject.
 */
#include "frontdesk/ui/counterdialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/formhelpers.h"

namespace quorvel {

using namespace Qt::StringLiterals;

CounterDialog::CounterDialog(const AppContext &context, const QString &name, const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(name);
    setWindowTitle(title);
}

void CounterDialog::layOut(QLayout *fields, const QList<QWidget *> &below, const QString &okName,
    const QString &backName, std::function<void()> onOk)
{
    auto *ok = new QPushButton(u"确定"_s, this); // a dialog's button: Enter presses it
    ok->setObjectName(okName);
    auto *back = makeButton(this, backName, u"返回"_s);
    // onOk runs without closing the dialog, so the callback decides whether to accept, reject or
    // stay open.
    connect(ok, &QPushButton::clicked, this, std::move(onOk));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    // Giving this as the parent makes this layout the dialog's top-level layout, so layOut is
    // meant to run once per dialog. The fields layout, the extra widgets and the button row are
    // stacked in that order.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    for (QWidget *w : below)
        layout->addWidget(w);
    layout->addLayout(buttons);
}

} // namespace quorvel
