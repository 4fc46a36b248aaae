/*
 * Shows a modal dialog over BoatTypeService where an operator picks or types a boat type, sees its
 * price, saves a new price or deletes the type. Each action runs inside showingDbErrors and is
 * reported through outcome::show, then reloadTypes resets the type box. m_fromBoatSetup is handed
 * to savePrice and turns true after the first successful save.
 */
#include "masterdata/ui/tformfyxg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/columnwidth.h"
#include "ui_tformfyxg.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

constexpr auto Plain = outcome::Box::Plain;

} // namespace

TFormfyxg::TFormfyxg(const AppContext &context, bool fromBoatSetup, QWidget *parent)
    : QDialog(parent)
    , m_context(context)
    , m_types(*context.db)
    , m_fromBoatSetup(fromBoatSetup)
    , m_ui(std::make_unique<Ui::TFormfyxg>())
{
    m_ui->setupUi(this);
    // The form lets Enter put a newly typed type into the type list.
    m_ui->cbType->lineEdit()->setMaxLength(columnWidth(u"ftlxb"_s, u"ftlx"_s));
    NumericKeyFilter::install(m_ui->edtPrice);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &TFormfyxg::save);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &TFormfyxg::remove);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QDialog::reject);

    reloadTypes();
    connect(m_ui->cbType, &QComboBox::textActivated, this,
        [this](const QString &type) { showingDbErrors([&] { m_ui->edtPrice->setText(m_types.priceText(type)); }); });
}

TFormfyxg::~TFormfyxg() = default;

QComboBox *TFormfyxg::typeBox() const
{
    return m_ui->cbType;
}

QLineEdit *TFormfyxg::priceBox() const
{
    return m_ui->edtPrice;
}

void TFormfyxg::open(const AppContext &context, bool fromBoatSetup, QWidget *parent)
{
    // The dialog lives on the stack, and exec blocks until it closes.
    TFormfyxg window(context, fromBoatSetup, parent);
    window.exec();
}

void TFormfyxg::reloadTypes()
{
    showingDbErrors([this] {
        const QStringList names = m_types.names();
        m_ui->cbType->clear();
        m_ui->cbType->addItems(names);
    });
    // Selection and edit text are cleared even when loading the names failed.
    m_ui->cbType->setCurrentIndex(-1);
    m_ui->cbType->setEditText(QString());
}

void TFormfyxg::save()
{
    Outcome r;
    if (!showingDbErrors(
            [&] { r = m_types.savePrice(m_ui->cbType->currentText(), m_ui->edtPrice->text(), m_fromBoatSetup); }))
        return;
    if (!outcome::show(r, this, Plain))
        return;
    reloadTypes();
    m_ui->edtPrice->clear();
    // From here on, each save in this dialog passes true to savePrice.
    m_fromBoatSetup = true;
}

void TFormfyxg::remove()
{
    const QString type = m_ui->cbType->currentText();
    Outcome check;
    if (!showingDbErrors([&] { check = m_types.checkRemove(type); }))
        return;
    // Stops when outcome::show reports the check as failed or outcome::confirm returns false.
    if (!outcome::show(check, this, Plain) || !outcome::confirm(check))
        return;
    Outcome r;
    if (showingDbErrors([&] { r = m_types.remove(type); }))
        outcome::show(r, this, Plain);
    // Reloads after a refusal too, so the list matches the database.
    reloadTypes();
    m_ui->edtPrice->clear();
}

} // namespace quorvel
