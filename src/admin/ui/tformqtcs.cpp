/*
 * Runs the parameters window. Each group of boxes has its own save button, and each button calls
 * one Parameters or BoatTypeService method and shows the Outcome it returns. The four pick lists
 * are handled alike through ListGroup entries made by addListGroup. Boat types and meal periods
 * fill their edit boxes when an entry is picked. Values are loaded once, on the first show: list
 * entries and DB parameters come from the services, while the phone, place and overtime boxes come
 * from TGlobal settings and the commission and handheld flag from the session. Every database call
 * runs inside showingDbErrors.
 */
#include "admin/ui/tformqtcs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "ui_tformqtcs.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

// Any stored text other than "是" reads as "否", as the front desk reads it.
void setYesNo(QComboBox *box, const QString &flag)
{
    // This relies on the combo listing "是" at index 0 and the other answer at index 1.
    box->setCurrentIndex(flag == u"是" ? 0 : 1);
}

// Lets digits and the edit keys in; anything else is dropped without a sound.
void digitsOnly(QLineEdit *edit)
{
    // The validator is a child of the edit, so it is deleted together with the edit.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
}

} // namespace

TFormqtcs::TFormqtcs(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_params(*context.db)
    , m_boatTypes(*context.db)
    , m_ui(std::make_unique<Ui::TFormqtcs>())
{
    m_ui->setupUi(this);

    // Boat types: only deletion is offered here; the price box and its save stay hidden.
    m_ui->cbBoatType->lineEdit()->setMaxLength(columnWidth(u"ftlxb"_s, u"ftlx"_s));
    NumericKeyFilter::install(m_ui->edBoatPrice);
    connect(m_ui->cbBoatType, &QComboBox::activated, this, &TFormqtcs::boatTypeChosen);
    connect(m_ui->btnBoatTypeSave, &QPushButton::clicked, this, &TFormqtcs::saveBoatType);
    connect(m_ui->btnBoatTypeDelete, &QPushButton::clicked, this, &TFormqtcs::removeBoatType);

    // Each pick list gets the same save and delete handling, keyed by its PickList value.
    addListGroup(PickList::Units, m_ui->cbUnit, m_ui->btnUnitSave, m_ui->btnUnitDelete);
    addListGroup(PickList::Posts, m_ui->cbPost, m_ui->btnPostSave, m_ui->btnPostDelete);
    addListGroup(PickList::Departments, m_ui->cbDepartment, m_ui->btnDepartmentSave, m_ui->btnDepartmentDelete);
    addListGroup(PickList::Classes, m_ui->cbClass, m_ui->btnClassSave, m_ui->btnClassDelete);

    // Texts printed on slips.
    m_ui->edCompany->setMaxLength(columnWidth(u"dycsb"_s, u"gsmc"_s));
    m_ui->edRemark->setMaxLength(columnWidth(u"dycsb"_s, u"dz"_s));
    digitsOnly(m_ui->edLeft);
    connect(m_ui->btnPrintSave, &QPushButton::clicked, this, &TFormqtcs::savePrintInfo);

    // The stored password is a hash: the box starts empty and only a newly typed one is saved.
    connect(m_ui->btnPasswordSave, &QPushButton::clicked, this, &TFormqtcs::savePassword);

    m_ui->edHelpPhone->setMaxLength(columnWidth(u"dycsb"_s, u"qzdh"_s));
    m_ui->edTicketOffice->setMaxLength(columnWidth(u"dycsb"_s, u"spdz"_s));
    connect(m_ui->btnPlaceSave, &QPushButton::clicked, this, &TFormqtcs::savePhoneAndPlace);

    NumericKeyFilter::install(m_ui->edCommission);
    connect(m_ui->btnCommissionSave, &QPushButton::clicked, this, &TFormqtcs::saveCommissionRate);

    connect(m_ui->btnDepositSave, &QPushButton::clicked, this, &TFormqtcs::saveDepositFlag);

    // Groups no other part of the program reads; kept out of sight.
    m_ui->cbMeal->addItems(Parameters::mealPeriods());
    // No meal period is selected at first, so the start and end boxes are filled only after the
    // user picks one.
    m_ui->cbMeal->setCurrentIndex(-1);
    connect(m_ui->cbMeal, &QComboBox::activated, this, &TFormqtcs::mealPeriodChosen);
    connect(m_ui->btnMealSave, &QPushButton::clicked, this, &TFormqtcs::saveMealPeriod);

    for (QLineEdit *e : {m_ui->edOver, m_ui->edUnder})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkHourBox(e); });
    connect(m_ui->btnHourSave, &QPushButton::clicked, this, &TFormqtcs::saveHourRounding);

    digitsOnly(m_ui->edPerMinute);
    digitsOnly(m_ui->edMinutes);
    connect(m_ui->btnOvertimeSave, &QPushButton::clicked, this, &TFormqtcs::saveOvertimeAmount);

    connect(m_ui->btnClose, &QPushButton::clicked, this, &QWidget::close);
}

TFormqtcs::~TFormqtcs() = default;

void TFormqtcs::addListGroup(PickList list, QComboBox *box, QPushButton *save, QPushButton *remove)
{
    // Parameters::listColumn gives the table and column that store this list, and their width caps
    // the editable text.
    const auto [table, column] = Parameters::listColumn(list);
    box->lineEdit()->setMaxLength(columnWidth(table, column));
    // The lambdas keep copies of the group. Its box pointer stays valid because the combo lives as
    // long as the window.
    const ListGroup g {list, box};
    connect(save, &QPushButton::clicked, this, [this, g] { saveEntry(g); });
    connect(remove, &QPushButton::clicked, this, [this, g] { removeEntry(g); });
    m_lists << g;
}

void TFormqtcs::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Loading happens only on the first show. m_loaded is set before load runs, so a load that
    // fails on a database error is not tried again on later shows.
    if (m_loaded)
        return;
    m_loaded = true;
    showingDbErrors([this] { load(); });
}

void TFormqtcs::reloadList(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
    // Deselecting and clearing the edit text leaves the editable combo blank instead of showing
    // the first entry.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void TFormqtcs::load()
{
    reloadList(m_ui->cbBoatType, m_boatTypes.names());
    for (const ListGroup &g : m_lists)
        reloadList(g.box, m_params.entries(g.list));

    const ParameterValues values = m_params.load();
    m_ui->edCompany->setText(values.companyName);
    m_ui->edRemark->setText(values.remark);
    m_ui->edOver->setText(values.over);
    m_ui->edUnder->setText(values.under);
    m_ui->edPassword->clear();
    setYesNo(m_ui->cbDeposit, values.depositStartsTiming);

    // Without settings, the five boxes below keep whatever the form started with.
    if (const TGlobal *settings = context().settings) {
        m_ui->edHelpPhone->setText(settings->strhelptell);
        m_ui->edTicketOffice->setText(settings->strcpdz);
        m_ui->edPerMinute->setText(settings->strcg30);
        m_ui->edMinutes->setText(settings->strzdsj);
        m_ui->edLeft->setText(settings->strleft);
    }
    // The rate and the handheld flag in force on this PC, as loaded at login.
    m_ui->edCommission->setText(QString::number(context().session->CommissionRate));
    setYesNo(m_ui->cbHandheld, context().session->HandheldPrintFlag);
}

void TFormqtcs::saveEntry(const ListGroup &group)
{
    showingDbErrors([&] {
        // The list is refilled only when show reports success, so a refused entry stays in the box
        // for correction.
        if (outcome::show(m_params.addEntry(group.list, group.box->currentText()), this, outcome::Box::Plain))
            reloadList(group.box, m_params.entries(group.list));
    });
}

void TFormqtcs::removeEntry(const ListGroup &group)
{
    showingDbErrors([&] {
        const QString text = group.box->currentText();
        const Outcome check = m_params.checkRemoveEntry(group.list, text);
        // The removal needs the check to pass and then outcome::confirm(check) to agree. Either
        // one failing leaves the list as it was.
        if (!outcome::show(check, this, outcome::Box::Plain) || !outcome::confirm(check))
            return;
        outcome::show(m_params.removeEntry(group.list, text), this, outcome::Box::Plain);
        // The list is refilled whatever the removal's outcome.
        reloadList(group.box, m_params.entries(group.list));
    });
}

void TFormqtcs::boatTypeChosen()
{
    // The price is looked up by the chosen type's text.
    showingDbErrors([this] { m_ui->edBoatPrice->setText(m_boatTypes.priceText(m_ui->cbBoatType->currentText())); });
}

void TFormqtcs::saveBoatType()
{
    showingDbErrors([this] {
        if (!outcome::show(m_boatTypes.savePrice(m_ui->cbBoatType->currentText(), m_ui->edBoatPrice->text()), this,
                outcome::Box::Plain))
            return;
        reloadList(m_ui->cbBoatType, m_boatTypes.names());
        m_ui->edBoatPrice->clear();
    });
}

void TFormqtcs::removeBoatType()
{
    showingDbErrors([this] {
        const QString type = m_ui->cbBoatType->currentText();
        const Outcome check = m_boatTypes.checkRemove(type);
        if (!outcome::show(check, this, outcome::Box::Plain) || !outcome::confirm(check))
            return;
        outcome::show(m_boatTypes.remove(type), this, outcome::Box::Plain);
        reloadList(m_ui->cbBoatType, m_boatTypes.names());
        m_ui->edBoatPrice->clear();
    });
}

void TFormqtcs::savePrintInfo()
{
    showingDbErrors([this] {
        const Result<QString> r = m_params.savePrintInfo(
            m_ui->edCompany->text(), m_ui->edRemark->text(), m_ui->edLeft->text(), *context().settings);
        // A non-empty value returned by savePrintInfo replaces the box's text, whether or not the
        // save succeeded.
        if (!r.value.isEmpty())
            m_ui->edLeft->setText(r.value);
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::savePassword()
{
    showingDbErrors([this] {
        const Outcome r = m_params.saveDiscountPassword(m_ui->edPassword->text());
        // The box is cleared only on success, so a rejected password stays in the box to be
        // corrected.
        if (r.ok())
            m_ui->edPassword->clear();
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::savePhoneAndPlace()
{
    showingDbErrors([this] {
        outcome::show(m_params.savePhoneAndPlace(m_ui->edHelpPhone->text(), m_ui->edTicketOffice->text(),
                          m_ui->cbHandheld->currentText(), *context().settings),
            this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveCommissionRate()
{
    showingDbErrors([this] {
        const Result<QString> r = m_params.saveCommissionRate(m_ui->edCommission->text());
        // On success the box shows the rate as savePrintInfo's counterpart returned it, not as it
        // was typed.
        if (r.ok())
            m_ui->edCommission->setText(r.value);
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveDepositFlag()
{
    showingDbErrors([this] {
        outcome::show(
            m_params.saveDepositFlag(m_ui->cbDeposit->currentText(), *context().session), this, outcome::Box::Plain);
    });
}

void TFormqtcs::mealPeriodChosen()
{
    showingDbErrors([this] {
        // value() gives an empty string for a missing entry, so a period with fewer than two times
        // clears the boxes it cannot fill.
        const QStringList times = m_params.mealTimes(m_ui->cbMeal->currentText());
        m_ui->edMealStart->setText(times.value(0));
        m_ui->edMealEnd->setText(times.value(1));
    });
}

void TFormqtcs::saveMealPeriod()
{
    showingDbErrors([this] {
        outcome::show(
            m_params.saveMealPeriod(m_ui->cbMeal->currentText(), m_ui->edMealStart->text(), m_ui->edMealEnd->text()),
            this, outcome::Box::Plain);
    });
}

void TFormqtcs::checkHourBox(QLineEdit *box)
{
    // When the check passes, nothing more happens.
    if (outcome::show(Parameters::checkHourBox(box->text()), this, outcome::Box::Plain))
        return;
    // Focus is returned through the event loop, so it takes effect after the focus change that
    // ended the editing.
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void TFormqtcs::saveHourRounding()
{
    showingDbErrors([this] {
        outcome::show(
            m_params.saveHourRounding(m_ui->edOver->text(), m_ui->edUnder->text()), this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveOvertimeAmount()
{
    showingDbErrors([this] {
        outcome::show(
            m_params.saveOvertimeAmount(m_ui->edPerMinute->text(), m_ui->edMinutes->text(), *context().settings), this,
            outcome::Box::Plain);
    });
}

} // namespace quorvel
