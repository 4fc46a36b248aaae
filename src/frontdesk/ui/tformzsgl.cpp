/*
 * Shows one line's item, price and quantity read-only, with an editable reason, and on 确定 passes
 * the boat number, line iid and reason to performGift. The dialog closes accepted only when the
 * gift succeeds. A refused gift shows its message and closes rejected. A database error shows its
 * text and leaves the dialog open. run builds the dialog and runs it modally.
 */
#include "frontdesk/ui/tformzsgl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/messages.h"

namespace quorvel {

namespace {

QLineEdit *readOnlyEdit(QWidget *parent, const QString &name, const QString &text)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TFormzsgl::TFormzsgl(const AppContext &context, const GiftForm &form, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_form(form)
{
    setObjectName(QStringLiteral("Formzsgl"));
    setWindowTitle(QStringLiteral("赠送"));

    m_item = readOnlyEdit(this, QStringLiteral("Edit1"), form.itemName);
    m_price = readOnlyEdit(this, QStringLiteral("Edit2"), form.priceText);
    m_quantity = readOnlyEdit(this, QStringLiteral("Edit3"), form.quantity);
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("ComboBox1"));
    // Editable with NoInsert: a typed reason reaches confirm through currentText but is never
    // added to the list.
    m_reason->setEditable(true);
    m_reason->setInsertPolicy(QComboBox::NoInsert);
    m_reason->setEditText(form.reason);
    m_boat = readOnlyEdit(this, QStringLiteral("Edit4"), form.boatNumber);
    // The boat number and iid stay hidden; confirm reads both from m_form, not from these fields.
    m_boat->setVisible(false);
    m_iid = readOnlyEdit(this, QStringLiteral("Edit5"), QString::number(form.iid));
    m_iid->setVisible(false);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("赠送项目名称"), m_item);
    fields->addRow(QStringLiteral("单价"), m_price);
    fields->addRow(QStringLiteral("数量"), m_quantity);
    fields->addRow(QStringLiteral("赠送原因"), m_reason);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("spSkinButton1"));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("spSkinButton2"));
    // Only 确定 stays auto-default, so Enter in the reason box does not go to 返回.
    back->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFormzsgl::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_boat);
    layout->addWidget(m_iid);
    layout->addLayout(buttons);
}

bool TFormzsgl::run(const AppContext &context, const GiftForm &form, QWidget *parent)
{
    TFormzsgl dialog(context, form, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormzsgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base show, once the widgets are visible.
    m_quantity->setFocus();
}

void TFormzsgl::confirm()
{
    ConsumptionResult r;
    try {
        r = performGift(*m_context.db, {m_form.boatNumber, m_form.iid, m_reason->currentText()});
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
        return;
    }
    Messages::instance().info(r.message);
    if (r.ok)
        accept();
    else
        reject(); // nothing in the dialog can change the refusal
}

} // namespace quorvel
