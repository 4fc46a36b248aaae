/*
 * Adds a package to a boat. The package list is filled on the first show, and confirm calls
 * addPackage with the boat number, the chosen package and whether to overwrite or append. Success
 * accepts. The choose-package refusal keeps the dialog open; any other refusal rejects it.
 */
#include "frontdesk/ui/tformtc.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "frontdesk/returnsgifts.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

TFormtc::TFormtc(const AppContext &context, const QString &boatNumber, QWidget *parent)
    : CounterDialog(context, u"Formtc"_s, u"套餐"_s, parent)
{
    // A hidden, read-only edit holds the boat number that confirm passes to addPackage.
    m_boat = makeReadOnlyEdit(this, u"Edit1"_s, boatNumber);
    m_boat->setVisible(false);
    m_package = new QComboBox(this);
    m_package->setObjectName(u"ComboBox1"_s);
    m_package->setMinimumWidth(200);

    auto *choice = new QGroupBox(this);
    choice->setObjectName(u"RadioGroup1"_s);
    m_overwrite = new QRadioButton(returntext::overwriteChoice(), choice);
    m_overwrite->setObjectName(u"RadioButton1"_s);
    // Overwrite is the default choice; the flag sent is whether it is still checked.
    m_overwrite->setChecked(true);
    m_append = new QRadioButton(returntext::appendChoice(), choice);
    m_append->setObjectName(u"RadioButton2"_s);
    auto *choiceLayout = new QVBoxLayout(choice);
    choiceLayout->addWidget(m_overwrite);
    choiceLayout->addWidget(m_append);

    auto *fields = new QFormLayout;
    fields->addRow(u"套餐"_s, m_package);
    layOut(fields, {choice, m_boat}, u"spSkinButton1"_s, u"spSkinButton2"_s, [this] { confirm(); });
}

bool TFormtc::run(const AppContext &context, const QString &boatNumber, QWidget *parent)
{
    TFormtc dialog(context, boatNumber, parent);
    return dialog.exec() == QDialog::Accepted;
}

void TFormtc::showEvent(QShowEvent *event)
{
    CounterDialog::showEvent(event);
    // The list is filled only on the first show.
    if (m_shown)
        return;
    m_shown = true;
    showingDbErrors([this] {
        m_package->clear();
        m_package->addItems(packageNames(*context().db));
    });
    // No package is preselected. If none is chosen, confirm sends an empty package name.
    m_package->setCurrentIndex(-1); // the operator chooses one
}

void TFormtc::confirm()
{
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
    // Only the choose-package refusal leaves the dialog open for another try; any other refusal
    // closes it as rejected.
    if (r.text() != returntext::choosePackage())
        reject();
}

} // namespace quorvel
