/*
 * A modal dialog that edits the numbers of one existing tariff. The boat type and holiday boxes
 * are locked to the values passed in. save sends the whole input to Tariffs::change, shows the
 * outcome, and closes only on success.
 */
#include "masterdata/ui/tformxgjs.h"

#include <QComboBox>
#include <QPushButton>

#include "masterdata/ui/tariffboxes.h"
#include "ui_tformxgjs.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormxgjs::TFormxgjs(const AppContext &context, const TariffInput &current, QWidget *parent)
    : QDialog(parent)
    , m_tariffs(*context.db)
    , m_ui(std::make_unique<Ui::TFormxgjs>())
{
    m_ui->setupUi(this);
    m_ui->boxes->setInput(current);
    // With both boxes disabled, save always sends the type and holiday flag the dialog was opened
    // with.
    m_ui->boxes->holidayBox()->setEnabled(false);
    m_ui->boxes->typeBox()->setEnabled(false);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFormxgjs::save);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QDialog::reject);
}

TFormxgjs::~TFormxgjs() = default;

TariffBoxes *TFormxgjs::boxes() const
{
    return m_ui->boxes;
}

void TFormxgjs::open(const AppContext &context, const TariffInput &current, QWidget *parent)
{
    TFormxgjs dialog(context, current, parent);
    dialog.exec();
}

void TFormxgjs::save()
{
    Outcome r;
    // A false return means a database error was already shown; the dialog stays open with the
    // input intact.
    if (!showingDbErrors([&] { r = m_tariffs.change(m_ui->boxes->input()); }))
        return;
    outcome::show(r, this, outcome::Box::Plain);
    if (r.ok())
        accept();
}

} // namespace quorvel
