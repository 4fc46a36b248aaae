/*
 * Edits the guest data of a rental that is already open. The constructor fills the fields from
 * loadGuestData for the boat. The first show reloads the waiter list while keeping the stored
 * waiter. save sends boat, bill, slip, waiter and guest count to saveGuestData and closes the
 * dialog only on success. The date and time pickers are filled but never sent.
 */
#include "frontdesk/rental/ui/tformktxg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tdbhouse.h"
#include "ui_tformktxg.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormktxg::TFormktxg(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : CounterDialog(context, parent)
    , m_ui(std::make_unique<Ui::TFormktxg>())
{
    m_ui->setupUi(this);
    m_slip = m_ui->Edit1;
    m_slip->setMaxLength(columnWidth(u"ftb"_s, u"sgdh"_s));
    m_bill = m_ui->Edit2;
    m_name = m_ui->Edit3;
    m_guests = m_ui->Edit4;
    NumericKeyFilter::install(m_guests);
    m_boat = m_ui->Edit5;
    m_waiter = m_ui->ComboBox1;
    m_waiter->lineEdit()->setMaxLength(columnWidth(u"ftb"_s, u"fwy"_s));
    // The pickers only show the stored opening; saving keeps it.
    m_date = m_ui->dtrq;
    m_time = m_ui->dtsj;
    connectButtons(m_ui->spSkinButton5, m_ui->spSkinButton1, [this] { save(); });

    // If loadGuestData finds no row for the boat, every field except the boat number stays empty.
    m_boat->setText(boatNumber.trimmed());
    showingDbErrors([&] {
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

TFormktxg::~TFormktxg() = default;

bool TFormktxg::edit(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormktxg dialog(context, boatNumber, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormktxg::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // clear also wipes the combo's edit text, so the current text is saved first. After the
    // reload, the stored waiter wins if the row still exists; otherwise the text saved before the
    // reload is restored.
    showingDbErrors([this] {
        const QString waiter = m_waiter->currentText();
        m_waiter->clear();
        m_waiter->addItems(waiterNames(*context().db));
        const auto g = loadGuestData(*context().db, m_boat->text());
        // Index -1 stops addItems from leaving the first waiter selected over the restored text.
        m_waiter->setCurrentIndex(-1);
        m_waiter->setEditText(g ? g->waiter : waiter);
    });
}

void TFormktxg::save()
{
    // An empty guest count is saved as "0".
    if (m_guests->text().trimmed().isEmpty())
        m_guests->setText(u"0"_s);
    Outcome r;
    if (!showingDbErrors([&] {
            r = saveGuestData(*context().db,
                {m_boat->text(), m_bill->text(), m_slip->text(), m_waiter->currentText(), m_guests->text()});
        }))
        return;
    if (!outcome::show(r, this)) {
        // A rental closed in the meantime leaves nothing to edit, so only that outcome closes the
        // dialog. Any other failure keeps it open for correction.
        if (r.text() == rentaltext::rentalClosed())
            reject(); // nothing left to edit
        return;
    }
    accept();
}

} // namespace quorvel
