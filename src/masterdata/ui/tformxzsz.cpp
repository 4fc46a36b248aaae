/*
 * A modal dialog for adding tariffs one at a time. Each save passes the boxes' input to
 * Tariffs::add and shows the outcome. On success it clears the numbers, puts focus back on the
 * base-minutes box and reloads the type list, keeping the dialog open for the next tariff.
 */
#include "masterdata/ui/tformxzsz.h"

#include <QLineEdit>
#include <QPushButton>

#include "masterdata/ui/tariffboxes.h"
#include "ui_tformxzsz.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormxzsz::TFormxzsz(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_tariffs(*context.db)
    , m_ui(std::make_unique<Ui::TFormxzsz>())
{
    m_ui->setupUi(this);
    m_ui->boxes->acceptDigitsOnly();
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFormxzsz::save);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QDialog::reject);

    // Starts with empty number boxes.
    m_ui->boxes->clearNumbers();
    reloadTypes();
}

TFormxzsz::~TFormxzsz() = default;

TariffBoxes *TFormxzsz::boxes() const
{
    return m_ui->boxes;
}

void TFormxzsz::open(const AppContext &context, QWidget *parent)
{
    TFormxzsz dialog(context, parent);
    dialog.exec();
}

void TFormxzsz::reloadTypes()
{
    showingDbErrors([this] { m_ui->boxes->setTypes(m_tariffs.types()); });
}

void TFormxzsz::save()
{
    Outcome r;
    // A false return means a database error was already shown, and the typed numbers stay for
    // another try.
    if (!showingDbErrors([&] { r = m_tariffs.add(m_ui->boxes->input()); }))
        return;
    outcome::show(r, this, outcome::Box::Plain);
    if (!r.ok())
        return;
    m_ui->boxes->clearNumbers();
    m_ui->boxes->baseMinutesBox()->setFocus();
    // Types are reloaded so that a type created by this add appears in the list.
    reloadTypes();
}

} // namespace quorvel
