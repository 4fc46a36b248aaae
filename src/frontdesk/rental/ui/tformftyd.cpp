/*
 * Records boat reservations. Each show started by the program fills the boat list from
 * reservableBoats and stamps the time of that show. reserve gathers the boxes into a
 * ReservationInput for recordReservation, and a success empties the boxes for the next entry.
 */
#include "frontdesk/rental/ui/tformftyd.h"

#include <QShowEvent>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "frontdesk/rental/reservations.h"
#include "ui_tformftyd.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormftyd::TFormftyd(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormftyd>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formftyd"));
    // Lengths follow the phone and remark columns of the reservation table.
    m_ui->Edit2->setMaxLength(columnWidth(QStringLiteral("ftydb"), QStringLiteral("dh")));
    m_ui->Edit3->setMaxLength(columnWidth(QStringLiteral("ftydb"), QStringLiteral("bz")));
    m_ui->Edit4->setFocusNextOnPick(true);
    connect(m_ui->spSkinButton5, &QPushButton::clicked, this, &TFormftyd::reserve);
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &QWidget::close);
}

TFormftyd::~TFormftyd() = default;

QComboBox *TFormftyd::boatList() const
{
    return m_ui->ComboBox1;
}

DateEdit *TFormftyd::dateBox() const
{
    return m_ui->Edit4;
}

void TFormftyd::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Spontaneous shows, which come from the window system, keep what was typed; only shows from
    // the program reset the window.
    if (!event->spontaneous())
        prepare();
}

void TFormftyd::prepare()
{
    m_ui->ComboBox1->clear();
    showingDbErrors([&] {
        for (const ReservableBoat &b : reservableBoats(*context().db))
            m_ui->ComboBox1->addItem(b.fjmc, b.fjh);
    });
    clearEntry();
    m_ui->Edit4->fillToday();
    // Set only here, so every reservation recorded during one showing carries the same instant.
    m_shownAt = Clock::now();
}

void TFormftyd::clearEntry()
{
    m_ui->ComboBox1->setCurrentIndex(-1);
    m_ui->Edit1->clear();
    m_ui->Edit2->clear();
    m_ui->Edit3->clear();
    m_ui->ComboBox1->setFocus();
}

void TFormftyd::reserve()
{
    ReservationInput in;
    // No chosen boat gives an empty boat number, and recordReservation judges it.
    in.boatNumber = m_ui->ComboBox1->currentIndex() < 0 ? QString() : m_ui->ComboBox1->currentData().toString();
    in.people = m_ui->Edit1->text();
    in.phone = m_ui->Edit2->text();
    in.remark = m_ui->Edit3->text();
    in.date = m_ui->Edit4->text();
    in.from = m_ui->MaskEdit1->text();
    in.to = m_ui->MaskEdit2->text();
    in.shownAt = m_shownAt;
    showingDbErrors([&] {
        if (!outcome::show(recordReservation(*context().db, *context().session, in), this))
            return;
        // The time boxes keep their text for the next reservation of the same window.
        clearEntry();
        // The date is emptied as well, so the next reservation needs its date typed again.
        m_ui->Edit4->clear();
    });
}

} // namespace quorvel
