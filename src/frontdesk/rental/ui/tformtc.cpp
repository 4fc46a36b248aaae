/*
 * Adds a package to a boat. The first show lists the package names with none selected. confirm
 * passes the boat, the chosen name and the overwrite flag to addPackage. Success accepts the
 * dialog, the choose-package message keeps it open, and any other failure rejects it.
 */
#include "frontdesk/rental/ui/tformtc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "core/messages.h"
#include "frontdesk/rental/returnsgifts.h"
#include "ui_tformtc.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormtc::TFormtc(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : CounterDialog(context, parent)
    , m_ui(std::make_unique<Ui::TFormtc>())
{
    m_ui->setupUi(this);
    m_boat = m_ui->Edit1;
    m_boat->setText(boatNumber);
    m_package = m_ui->ComboBox1;
    m_overwrite = m_ui->RadioButton1;
    m_overwrite->setText(returntext::overwriteChoice());
    m_append = m_ui->RadioButton2;
    m_append->setText(returntext::appendChoice());
    // Only RadioButton1's checked state is sent. Appending is simply the case where it is
    // unchecked.
    connectButtons(m_ui->spSkinButton1, m_ui->spSkinButton2, [this] { confirm(); });
}

TFormtc::~TFormtc() = default;

bool TFormtc::run(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormtc dialog(context, boatNumber, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormtc::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    showingDbErrors([this] {
        m_package->clear();
        m_package->addItems(packageNames(*context().db));
    });
    // This runs outside the database lambda, so the combo starts with no package chosen even if
    // loading failed.
    m_package->setCurrentIndex(-1); // the operator chooses one
}

void TFormtc::confirm()
{
    // With no package chosen, an empty name is sent rather than whatever text the combo holds.
    const QString package = m_package->currentIndex() < 0 ? QString() : m_package->currentText();
    Outcome r;
    if (!showingDbErrors([&] {
            r = addPackage(*context().db, *context().session, {m_boat->text(), package, m_overwrite->isChecked()});
        }))
        return;
    if (outcome::show(r, this)) {
        accept();
        return;
    }
    // Only the missing-choice message keeps the dialog open, so the operator can pick a package
    // and confirm again.
    if (r.text() != returntext::choosePackage())
        reject();
}

} // namespace quorvel
