/*
 * Lists reservations between two dates, optionally for one boat name. fetch reads them through
 * findReservations, and showRows keeps the raw rows in m_rows while the model gets grid rows.
 * Cancelling works on the model's current row, then reads the list again quietly. The preview
 * prints m_rows.
 */
#include "frontdesk/rental/ui/tformftydcx.h"

#include <QShowEvent>

#include "core/clock.h"
#include "core/messages.h"
#include "frontdesk/rental/reservations.h"
#include "ui_tformftydcx.h"
#include "widgets/displaydelegate.h"
#include "widgets/formhelpers.h"
#include "widgets/printservice.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormftydcx::TFormftydcx(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormftydcx>())
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formftydcx"));
    // Columns and their widths come from the grid definition.
    m_model = new RowSetModel(reservationGridDef(), this);
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->setItemDelegate(new DisplayDelegate(m_ui->DBGrid1));
    for (int c = 0; c < m_model->def().columns.size(); ++c)
        m_ui->DBGrid1->setColumnWidth(c, m_model->def().columns.at(c).width);

    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormftydcx::runQuery);
    connect(m_ui->spSkinButton2, &QPushButton::clicked, this, [this] { cancelCurrent(false); });
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this] { cancelCurrent(true); });
    connect(m_ui->spSkinButton3, &QPushButton::clicked, this, &TFormftydcx::preview);
    connect(m_ui->spSkinButton4, &QPushButton::clicked, this, &QWidget::close);
}

TFormftydcx::~TFormftydcx() = default;

DateEdit *TFormftydcx::fromBox() const
{
    return m_ui->Edit1;
}

DateEdit *TFormftydcx::toBox() const
{
    return m_ui->Edit2;
}

QComboBox *TFormftydcx::boatBox() const
{
    return m_ui->ComboBox1;
}

QTableView *TFormftydcx::grid() const
{
    return m_ui->DBGrid1;
}

void TFormftydcx::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Spontaneous shows keep the criteria already entered.
    if (event->spontaneous())
        return;
    m_ui->Edit1->fillToday();
    m_ui->Edit2->fillToday();
    m_ui->ComboBox1->clear();
    showingDbErrors([&] {
        for (const ReservableBoat &b : reservableBoats(*context().db))
            m_ui->ComboBox1->addItem(b.fjmc);
    });
    // The boat criterion starts empty, with nothing chosen and no text.
    m_ui->ComboBox1->setCurrentIndex(-1);
    m_ui->ComboBox1->clearEditText();
}

void TFormftydcx::showRows(const Rows &rows)
{
    // The raw rows are kept for the preview and for the emptiness checks. The first row becomes
    // current so that a cancel has a target.
    m_rows = rows;
    m_model->setRows(reservationGridRows(rows));
    if (!rows.isEmpty())
        m_ui->DBGrid1->selectRow(0);
}

void TFormftydcx::fetch(bool quiet)
{
    const ReservationQuery criteria {
        m_ui->Edit1->text(), m_ui->Edit2->text(), m_ui->ComboBox1->currentText().trimmed()};
    Result<Rows> found;
    // On a database error, found stays default-constructed and its value replaces the list. The
    // outcome message appears only when the read succeeded and quiet is false.
    const bool read = showingDbErrors([&] { found = findReservations(*context().db, criteria); });
    showRows(found.value);
    if (read && !quiet)
        outcome::show(found, this);
}

void TFormftydcx::runQuery()
{
    fetch(false);
}

void TFormftydcx::cancelCurrent(bool byDoubleClick)
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    // Both the kept rows and the model's row count bound the current row.
    if (m_rows.isEmpty() || row < 0 || row >= m_model->rowCount())
        return;
    const QVariantMap current = m_model->row(row);
    if (!Messages::instance().question(cancelReservationQuestion(current, byDoubleClick)))
        return;
    // The reservation is identified by the iid read from the grid row.
    const Outcome done = cancelReservation(*context().db, current.value(QStringLiteral("iid")).toLongLong());
    if (done.status == Outcome::Status::Refused) {
        outcome::show(done, this);
        return;
    }
    // The list is read again, without a word when nothing is left.
    fetch(true);
}

void TFormftydcx::preview()
{
    if (m_rows.isEmpty())
        return;
    // The printout is stamped with the current time.
    PrintService::instance().preview(renderReservationList(m_rows, Clock::now()));
}

} // namespace quorvel
