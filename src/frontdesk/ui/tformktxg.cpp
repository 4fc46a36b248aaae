/*
 * Modal dialog for one boat's opening record, where the slip number, waiter and guest count can be
 * edited and the bill number, name, date and time are shown read-only. The constructor builds the
 * form and fills it from loadGuestData for the given boat number. On its first show, the waiter
 * list is filled from the database without losing the waiter already in the edit. save() writes
 * the five key fields with saveGuestData and closes the dialog on success. edit() runs the dialog
 * modally and reports whether it was accepted.
 */
#include "frontdesk/ui/tformktxg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimeEdit>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tdbhouse.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormktxg::TFormktxg(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : CounterDialog(context, u"Formktxg"_s, u"开台管理"_s, parent)
{
    m_slip = makeLineEdit(this, u"Edit1"_s, columnWidth(u"ftb"_s, u"sgdh"_s));
    m_bill = makeReadOnlyEdit(this, u"Edit2"_s);
    m_name = makeReadOnlyEdit(this, u"Edit3"_s);
    m_guests = makeLineEdit(this, u"Edit4"_s);
    NumericKeyFilter::install(m_guests);
    m_boat = makeReadOnlyEdit(this, u"Edit5"_s);
    // Hidden field that holds the trimmed boat number; showEvent and save read it instead of the
    // constructor argument.
    m_boat->setVisible(false);
    m_waiter = makeEditableCombo(this, u"ComboBox1"_s, columnWidth(u"ftb"_s, u"fwy"_s));
    // The pickers only show the stored opening; saving keeps it.
    m_date = new QDateEdit(this);
    m_date->setObjectName(u"dtrq"_s);
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setReadOnly(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(u"dtsj"_s);
    m_time->setDisplayFormat(u"HH:mm:ss"_s);
    m_time->setReadOnly(true);

    auto *form = new QFormLayout;
    form->addRow(u"餐名称"_s, m_name);
    form->addRow(u"自动流水号"_s, m_bill);
    form->addRow(u"手工单号"_s, m_slip);
    form->addRow(u"服务员"_s, m_waiter);
    form->addRow(u"消费人数"_s, m_guests);
    form->addRow(u"开台日期"_s, m_date);
    form->addRow(u"开台时间"_s, m_time);
    layOut(form, {}, u"spSkinButton5"_s, u"spSkinButton1"_s, [this] { save(); });

    m_boat->setText(boatNumber.trimmed());
    showingDbErrors([&] {
        // When no guest data is found, every field keeps its empty or default value.
        if (const auto g = loadGuestData(*context.db, boatNumber)) {
            m_slip->setText(g->slipNo);
            m_date->setDate(g->openingDate);
            m_time->setTime(g->openedAt.time());
            m_waiter->setEditText(g->waiter);
            m_guests->setText(QString::number(g->guests));
            m_bill->setText(g->billNumber);
            m_name->setText(g->boatName);
        }
    });
}

bool TFormktxg::edit(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormktxg dialog(context, boatNumber, parent);
    // True only when save() accepted; the back button, a rejection or a closed rental return
    // false.
    return dialog.exec() == QDialog::Accepted;
}

void TFormktxg::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    // m_shown limits the waiter reload to the first show, so later re-shows do not overwrite what
    // the operator typed.
    if (m_shown)
        return;
    m_shown = true;
    showingDbErrors([this] {
        // The current text is kept first because clear() also wipes the editable combo's text.
        const QString waiter = m_waiter->currentText();
        m_waiter->clear();
        m_waiter->addItems(waiterNames(*context().db));
        const auto g = loadGuestData(*context().db, m_boat->text());
        // No list entry stays selected. The edit text then becomes the stored waiter, or the
        // remembered text when the boat has no guest data.
        m_waiter->setCurrentIndex(-1);
        m_waiter->setEditText(g ? g->waiter : waiter);
    });
}

void TFormktxg::save()
{
    // A blank guest count is saved as "0", and the field shows that value too.
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(u"0"_s);
    Outcome r;
    // A database error has already been reported, so the dialog stays open for another try.
    if (!showingDbErrors([&] {
            r = saveGuestData(*context().db,
                {m_boat->text(), m_bill->text(), m_slip->text(), m_waiter->currentText(), m_guests->text()});
        }))
        return;
    if (!outcome::show(r, this)) {
        // A failed outcome is shown to the user. Only the rental-closed message also closes the
        // dialog as rejected; any other failure leaves it open.
        if (r.text() == rentaltext::rentalClosed())
            reject(); // nothing left to edit
        return;
    }
    accept();
}

} // namespace quorvel
