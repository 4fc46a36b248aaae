/*
 * Returns part of an ordered item. The dialog shows the item, its price, an editable quantity and
 * an editable reason, and confirm calls performReturn with the form's boat number and iid plus the
 * typed quantity and reason. On a DbError, its message is shown and the dialog stays open.
 * Otherwise the result's message is always shown: success accepts, a bad quantity refocuses the
 * quantity field, and any other failure rejects.
 */
#include "frontdesk/ui/tformtdgl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/messages.h"
#include "widgets/numerickeyfilter.h"

namespace quorvel {

namespace {

QLineEdit *lineEdit(QWidget *parent, const QString &name, const QString &text, bool readOnly)
{
    auto *e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

// Creates a read-only edit that is never shown and only holds a form value.
QLineEdit *hiddenEdit(QWidget *parent, const QString &name, const QString &text)
{
    QLineEdit *e = lineEdit(parent, name, text, true);
    e->setVisible(false);
    return e;
}

} // namespace

TFormtdgl::TFormtdgl(const AppContext &context, const ReturnForm &form, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_form(form)
{
    setObjectName(QStringLiteral("Formtdgl"));
    setWindowTitle(QStringLiteral("退单管理"));

    m_item = lineEdit(this, QStringLiteral("Edit1"), form.itemName, true);
    m_price = lineEdit(this, QStringLiteral("Edit2"), form.priceText, true);
    m_quantity = lineEdit(this, QStringLiteral("Edit3"), form.quantity, false);
    NumericKeyFilter::install(m_quantity);
    m_reason = new QComboBox(this);
    m_reason->setObjectName(QStringLiteral("ComboBox1"));
    m_reason->setEditable(true);
    // NoInsert lets the operator type any reason without adding it to the list.
    m_reason->setInsertPolicy(QComboBox::NoInsert);
    m_reason->setEditText(form.reason);
    m_boat = hiddenEdit(this, QStringLiteral("Edit4"), form.boatNumber);
    // The iid is stored as text; confirm reads the number from m_form, not from this edit.
    m_iid = hiddenEdit(this, QStringLiteral("Edit5"), QString::number(form.iid));
    m_reallsh = hiddenEdit(this, QStringLiteral("Edit6"), form.reallsh);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("退单项目名称"), m_item);
    fields->addRow(QStringLiteral("单价"), m_price);
    fields->addRow(QStringLiteral("数量"), m_quantity);
    fields->addRow(QStringLiteral("退单原因"), m_reason);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("spSkinButton1"));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("spSkinButton2"));
    // Turning off auto-default keeps Enter from pressing 返回 when that button has focus.
    back->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFormtdgl::confirm);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(m_boat);
    layout->addWidget(m_iid);
    layout->addWidget(m_reallsh);
    layout->addLayout(buttons);
}

bool TFormtdgl::run(const AppContext &context, const ReturnForm &form, QWidget *parent)
{
    TFormtdgl dialog(context, form, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormtdgl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // On every show the quantity is focused and selected, so typing replaces it.
    m_quantity->setFocus();
    m_quantity->selectAll();
}

void TFormtdgl::confirm()
{
    ReturnResult r;
    try {
        // Only the quantity and reason come from the widgets; the boat number and iid are taken
        // from m_form.
        r = performReturn(*m_context.db, *m_context.session,
            {m_form.boatNumber, m_form.iid, m_quantity->text(), m_reason->currentText()});
    } catch (const DbError &e) {
        // On a database error, the message is shown and the dialog stays open.
        Messages::instance().error(e.text());
        return;
    }
    // The result's message is shown on success and on failure alike.
    Messages::instance().info(r.message);
    if (r.ok) {
        accept();
        return;
    }
    // What the operator can put right keeps the dialog open.
    if (r.badQuantity) {
        m_quantity->setFocus();
        m_quantity->selectAll();
        return;
    }
    reject();
}

} // namespace quorvel
