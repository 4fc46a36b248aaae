#include "frontdesk/ui/tformktxg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/dberror.h"
#include "core/messages.h"
#include "core/tdbhouse.h"
#include "widgets/numerickeyfilter.h"

namespace quorvel {

namespace {

QLineEdit *lineEdit(QWidget *parent, const QString &name, bool readOnly = false)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

} // namespace

TFormktxg::TFormktxg(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Formktxg"));
    setWindowTitle(QStringLiteral("开台管理"));

    m_slip = lineEdit(this, QStringLiteral("Edit1"));
    m_bill = lineEdit(this, QStringLiteral("Edit2"), true);
    m_name = lineEdit(this, QStringLiteral("Edit3"), true);
    m_guests = lineEdit(this, QStringLiteral("Edit4"));
    NumericKeyFilter::install(m_guests);
    m_boat = lineEdit(this, QStringLiteral("Edit5"), true);
    m_boat->setVisible(false);
    m_waiter = new QComboBox(this);
    m_waiter->setObjectName(QStringLiteral("ComboBox1"));
    m_waiter->setEditable(true);
    m_waiter->setInsertPolicy(QComboBox::NoInsert);
    // The pickers only show the stored opening; saving keeps it.
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtrq"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setReadOnly(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("dtsj"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_time->setReadOnly(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("餐名称"), m_name);
    form->addRow(QStringLiteral("自动流水号"), m_bill);
    form->addRow(QStringLiteral("手工单号"), m_slip);
    form->addRow(QStringLiteral("服务员"), m_waiter);
    form->addRow(QStringLiteral("消费人数"), m_guests);
    form->addRow(QStringLiteral("开台日期"), m_date);
    form->addRow(QStringLiteral("开台时间"), m_time);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("spSkinButton5"));
    auto *back = new QPushButton(QStringLiteral("返回"), this);
    back->setObjectName(QStringLiteral("spSkinButton1"));
    back->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TFormktxg::save);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(back);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    m_boat->setText(boatNumber.trimmed());
    try {
        if (const auto g = loadGuestData(*m_context.db, boatNumber)) {
            m_slip->setText(g->slipNo);
            m_date->setDate(g->openingDate);
            m_time->setTime(g->openedAt.time());
            m_waiter->setEditText(g->waiter);
            m_guests->setText(QString::number(g->guests));
            m_bill->setText(g->billNumber);
            m_name->setText(g->boatName);
        }
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
    }
}

bool TFormktxg::edit(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormktxg dialog(context, boatNumber, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormktxg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        const QString waiter = m_waiter->currentText();
        m_waiter->clear();
        m_waiter->addItems(waiterNames(*m_context.db));
        const auto g = loadGuestData(*m_context.db, m_boat->text());
        m_waiter->setCurrentIndex(-1);
        m_waiter->setEditText(g ? g->waiter : waiter);
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
    }
}

void TFormktxg::save()
{
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(QStringLiteral("0"));
    RentalResult r;
    try {
        r = saveGuestData(
            *m_context.db, {m_boat->text(), m_bill->text(), m_slip->text(), m_waiter->currentText(), m_guests->text()});
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
        return;
    }
    if (!r.ok) {
        Messages::instance().info(r.message);
        if (r.message == rentaltext::rentalClosed())
            reject(); // nothing left to edit
        return;
    }
    accept();
}

} // namespace quorvel
