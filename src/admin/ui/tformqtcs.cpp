#include "admin/ui/tformqtcs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QComboBox *listBox(QWidget *parent, const QString &name, int maxLength)
{
    QComboBox *c = makeEditableCombo(parent, name, maxLength);
    c->setMinimumWidth(160);
    return c;
}

// A fixed "是"/"否" choice; any stored text other than "是" reads as "否", as the front desk reads it.
QComboBox *yesNoBox(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems({u"是"_s, u"否"_s});
    return c;
}

void setYesNo(QComboBox *box, const QString &flag)
{
    box->setCurrentIndex(flag == u"是" ? 0 : 1);
}

// Lets digits and the edit keys in; anything else is dropped without a sound.
void digitsOnly(QLineEdit *edit)
{
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edit));
}

// One place in a group's row: a widget (with its stretch), or a text shown as a label.
struct Cell {
    Cell(const QString &text)
        : text(text)
    {
    }
    Cell(QWidget *widget, int stretch = 0)
        : widget(widget)
        , stretch(stretch)
    {
    }

    QString text;
    QWidget *widget = nullptr;
    int stretch = 0;
};

// Lays a group's widgets out in one row.
void layRow(QGroupBox *group, std::initializer_list<Cell> cells)
{
    auto *l = new QHBoxLayout(group);
    for (const Cell &c : cells)
        l->addWidget(c.widget ? c.widget : new QLabel(c.text, group), c.stretch);
}

// Lays labelled boxes out one under another: the save button stands beside
// the last box, the boxes above take its column too.
void layForm(QGroupBox *group, std::initializer_list<std::pair<QString, QWidget *>> rows, QPushButton *save)
{
    auto *l = new QGridLayout(group);
    const int last = int(rows.size()) - 1;
    int r = 0;
    for (const auto &[label, box] : rows) {
        l->addWidget(new QLabel(label, group), r, 0);
        if (r < last) {
            l->addWidget(box, r, 1, 1, 2);
        } else {
            l->addWidget(box, r, 1);
            l->addWidget(save, r, 2);
        }
        ++r;
    }
}

} // namespace

TFormqtcs::TFormqtcs(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_params(*context.db)
    , m_boatTypes(*context.db)
{
    setObjectName(u"Formqtcs"_s);
    setWindowTitle(u"其它参数设置"_s);

    // Boat types: only deletion is offered here; the price box and its save stay hidden.
    auto *boatGroup = makeGroupBox(this, u"gbBoatType"_s, u"船类型维护"_s);
    m_boatType = listBox(boatGroup, u"cbBoatType"_s, columnWidth(u"ftlxb"_s, u"ftlx"_s));
    m_boatPrice = makeLineEdit(boatGroup, u"edBoatPrice"_s, 20);
    NumericKeyFilter::install(m_boatPrice);
    m_boatPrice->hide();
    auto *boatSave = makeButton(boatGroup, u"btnBoatTypeSave"_s, u"保存"_s);
    boatSave->hide();
    auto *boatDelete = makeButton(boatGroup, u"btnBoatTypeDelete"_s, u"删除"_s);
    layRow(boatGroup, {u"船类型"_s, {m_boatType, 1}, m_boatPrice, boatSave, boatDelete});
    connect(m_boatType, &QComboBox::activated, this, &TFormqtcs::boatTypeChosen);
    connect(boatSave, &QPushButton::clicked, this, &TFormqtcs::saveBoatType);
    connect(boatDelete, &QPushButton::clicked, this, &TFormqtcs::removeBoatType);

    auto *units = buildListGroup(u"数量单位维护"_s, u"数量单位"_s, u"Unit"_s, PickList::Units);
    auto *posts = buildListGroup(u"服务员岗位维护"_s, u"岗位"_s, u"Post"_s, PickList::Posts);
    auto *departments = buildListGroup(u"服务员部门名称维护"_s, u"部门名称"_s, u"Department"_s, PickList::Departments);
    auto *classes = buildListGroup(u"收费项目小类设置"_s, QString(), u"Class"_s, PickList::Classes);

    // Texts printed on slips.
    auto *printGroup = makeGroupBox(this, u"gbPrint"_s, u"打印信息设置"_s);
    m_company = makeLineEdit(printGroup, u"edCompany"_s, columnWidth(u"dycsb"_s, u"gsmc"_s));
    m_remark = makeLineEdit(printGroup, u"edRemark"_s, columnWidth(u"dycsb"_s, u"dz"_s));
    m_left = makeLineEdit(printGroup, u"edLeft"_s, 4);
    digitsOnly(m_left);
    auto *printSave = makeButton(printGroup, u"btnPrintSave"_s, u"保存"_s);
    layForm(printGroup, {{u"公司名称"_s, m_company}, {u"备注"_s, m_remark}, {u"左边距设置"_s, m_left}}, printSave);
    connect(printSave, &QPushButton::clicked, this, &TFormqtcs::savePrintInfo);

    // The stored password is a hash: the box starts empty and only a newly typed one is saved.
    auto *passwordGroup = makeGroupBox(this, u"gbPassword"_s, u"手动折扣设置时需要的密码"_s);
    m_password = makeLineEdit(passwordGroup, u"edPassword"_s, 50);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(u"lineedit-password-character: 42"_s);
    auto *passwordSave = makeButton(passwordGroup, u"btnPasswordSave"_s, u"保存"_s);
    layRow(passwordGroup, {u"密码"_s, {m_password, 1}, passwordSave});
    connect(passwordSave, &QPushButton::clicked, this, &TFormqtcs::savePassword);

    auto *placeGroup = makeGroupBox(this, u"gbPlace"_s, u"地点和电话设置"_s);
    m_helpPhone = makeLineEdit(placeGroup, u"edHelpPhone"_s, columnWidth(u"dycsb"_s, u"qzdh"_s));
    m_ticketOffice = makeLineEdit(placeGroup, u"edTicketOffice"_s, columnWidth(u"dycsb"_s, u"spdz"_s));
    m_handheld = yesNoBox(placeGroup, u"cbHandheld"_s);
    auto *placeSave = makeButton(placeGroup, u"btnPlaceSave"_s, u"保存"_s);
    layForm(placeGroup,
        {{u"求助电话："_s, m_helpPhone}, {u"售票地址："_s, m_ticketOffice}, {u"手持机是否打印"_s, m_handheld}},
        placeSave);
    connect(placeSave, &QPushButton::clicked, this, &TFormqtcs::savePhoneAndPlace);

    auto *commissionGroup = makeGroupBox(this, u"gbCommission"_s, u"员工提成率设置"_s);
    m_commission = makeLineEdit(commissionGroup, u"edCommission"_s, 20);
    NumericKeyFilter::install(m_commission);
    auto *commissionSave = makeButton(commissionGroup, u"btnCommissionSave"_s, u"保存"_s);
    layRow(commissionGroup, {u"提成率"_s, {m_commission, 1}, u"%"_s, commissionSave});
    connect(commissionSave, &QPushButton::clicked, this, &TFormqtcs::saveCommissionRate);

    auto *depositGroup = makeGroupBox(this, u"gbDeposit"_s, u"是否启用交押金就上开始计时"_s);
    m_deposit = yesNoBox(depositGroup, u"cbDeposit"_s);
    auto *depositSave = makeButton(depositGroup, u"btnDepositSave"_s, u"保存"_s);
    layRow(depositGroup, {u"启用交押金就开始计时"_s, {m_deposit, 1}, depositSave});
    connect(depositSave, &QPushButton::clicked, this, &TFormqtcs::saveDepositFlag);

    // Groups no other part of the program reads; kept out of sight.
    auto *mealGroup = makeGroupBox(this, u"gbMeal"_s, u"餐次维护"_s);
    m_meal = new QComboBox(mealGroup);
    m_meal->setObjectName(u"cbMeal"_s);
    m_meal->addItems(Parameters::mealPeriods());
    m_meal->setCurrentIndex(-1);
    m_mealStart = makeLineEdit(mealGroup, u"edMealStart"_s, 5);
    m_mealEnd = makeLineEdit(mealGroup, u"edMealEnd"_s, 5);
    for (QLineEdit *e : {m_mealStart, m_mealEnd})
        e->setInputMask(u"90:00;_"_s);
    auto *mealSave = makeButton(mealGroup, u"btnMealSave"_s, u"保存"_s);
    auto *mealDelete = makeButton(mealGroup, u"btnMealDelete"_s, u"删除"_s);
    mealDelete->hide();
    layRow(mealGroup, {m_meal, u"开始时间"_s, m_mealStart, u"到"_s, m_mealEnd, mealSave, mealDelete});
    connect(m_meal, &QComboBox::activated, this, &TFormqtcs::mealPeriodChosen);
    connect(mealSave, &QPushButton::clicked, this, &TFormqtcs::saveMealPeriod);
    mealGroup->hide();

    auto *hourGroup = makeGroupBox(this, u"gbHour"_s, u"小时约定"_s);
    m_over = makeLineEdit(hourGroup, u"edOver"_s, 20);
    m_under = makeLineEdit(hourGroup, u"edUnder"_s, 20);
    auto *hourSave = makeButton(hourGroup, u"btnHourSave"_s, u"保存"_s);
    layRow(hourGroup, {u"大于"_s, m_over, u"算1小时"_s, u"小于"_s, m_under, u"算半小时"_s, hourSave});
    for (QLineEdit *e : {m_over, m_under})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkHourBox(e); });
    connect(hourSave, &QPushButton::clicked, this, &TFormqtcs::saveHourRounding);
    hourGroup->hide();

    auto *overtimeGroup = makeGroupBox(this, u"gbOvertime"_s, u"超过指定时间计费方式"_s);
    m_perMinute = makeLineEdit(overtimeGroup, u"edPerMinute"_s, 10);
    m_minutes = makeLineEdit(overtimeGroup, u"edMinutes"_s, 10);
    digitsOnly(m_perMinute);
    digitsOnly(m_minutes);
    auto *overtimeSave = makeButton(overtimeGroup, u"btnOvertimeSave"_s, u"保存"_s);
    layRow(overtimeGroup, {u"每分钟"_s, m_perMinute, u"元"_s, u"超过"_s, m_minutes, u"分"_s, overtimeSave});
    connect(overtimeSave, &QPushButton::clicked, this, &TFormqtcs::saveOvertimeAmount);
    overtimeGroup->hide();

    auto *close = makeButton(this, u"btnClose"_s, u"返回"_s);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *grid = new QGridLayout;
    grid->addWidget(boatGroup, 0, 0);
    grid->addWidget(units, 1, 0);
    grid->addWidget(posts, 2, 0);
    grid->addWidget(departments, 3, 0);
    grid->addWidget(classes, 4, 0);
    grid->addWidget(printGroup, 0, 1, 2, 1);
    grid->addWidget(passwordGroup, 2, 1);
    grid->addWidget(commissionGroup, 3, 1);
    grid->addWidget(depositGroup, 4, 1);
    grid->addWidget(placeGroup, 5, 1);
    grid->addWidget(mealGroup, 6, 0);
    grid->addWidget(hourGroup, 6, 1);
    grid->addWidget(overtimeGroup, 7, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto *main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch();
    main->addLayout(buttons);
}

QGroupBox *TFormqtcs::buildListGroup(const QString &caption, const QString &label, const QString &name, PickList list)
{
    auto *group = makeGroupBox(this, u"gb"_s + name, caption);
    const auto [table, column] = Parameters::listColumn(list);
    ListGroup g {list, listBox(group, u"cb"_s + name, columnWidth(table, column))};
    auto *save = makeButton(group, u"btn"_s + name + u"Save"_s, u"保存"_s);
    auto *remove = makeButton(group, u"btn"_s + name + u"Delete"_s, u"删除"_s);
    if (label.isEmpty())
        layRow(group, {{g.box, 1}, save, remove});
    else
        layRow(group, {label, {g.box, 1}, save, remove});
    connect(save, &QPushButton::clicked, this, [this, g] { saveEntry(g); });
    connect(remove, &QPushButton::clicked, this, [this, g] { removeEntry(g); });
    m_lists << g;
    return group;
}

void TFormqtcs::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    showingDbErrors([this] { load(); });
}

void TFormqtcs::reloadList(QComboBox *box, const QStringList &entries)
{
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void TFormqtcs::load()
{
    reloadList(m_boatType, m_boatTypes.names());
    for (const ListGroup &g : m_lists)
        reloadList(g.box, m_params.entries(g.list));

    const ParameterValues values = m_params.load();
    m_company->setText(values.companyName);
    m_remark->setText(values.remark);
    m_over->setText(values.over);
    m_under->setText(values.under);
    m_password->clear();
    setYesNo(m_deposit, values.depositStartsTiming);

    if (const TGlobal *settings = context().settings) {
        m_helpPhone->setText(settings->strhelptell);
        m_ticketOffice->setText(settings->strcpdz);
        m_perMinute->setText(settings->strcg30);
        m_minutes->setText(settings->strzdsj);
        m_left->setText(settings->strleft);
    }
    // The rate and the handheld flag in force on this PC, as loaded at login.
    m_commission->setText(QString::number(context().session->CommissionRate));
    setYesNo(m_handheld, context().session->HandheldPrintFlag);
}

void TFormqtcs::saveEntry(const ListGroup &group)
{
    showingDbErrors([&] {
        if (outcome::show(m_params.addEntry(group.list, group.box->currentText()), this, outcome::Box::Plain))
            reloadList(group.box, m_params.entries(group.list));
    });
}

void TFormqtcs::removeEntry(const ListGroup &group)
{
    showingDbErrors([&] {
        const QString text = group.box->currentText();
        const Outcome check = m_params.checkRemoveEntry(group.list, text);
        if (!outcome::show(check, this, outcome::Box::Plain) || !outcome::confirm(check))
            return;
        outcome::show(m_params.removeEntry(group.list, text), this, outcome::Box::Plain);
        reloadList(group.box, m_params.entries(group.list));
    });
}

void TFormqtcs::boatTypeChosen()
{
    showingDbErrors([this] { m_boatPrice->setText(m_boatTypes.priceText(m_boatType->currentText())); });
}

void TFormqtcs::saveBoatType()
{
    showingDbErrors([this] {
        if (!outcome::show(
                m_boatTypes.savePrice(m_boatType->currentText(), m_boatPrice->text()), this, outcome::Box::Plain))
            return;
        reloadList(m_boatType, m_boatTypes.names());
        m_boatPrice->clear();
    });
}

void TFormqtcs::removeBoatType()
{
    showingDbErrors([this] {
        const QString type = m_boatType->currentText();
        const Outcome check = m_boatTypes.checkRemove(type);
        if (!outcome::show(check, this, outcome::Box::Plain) || !outcome::confirm(check))
            return;
        outcome::show(m_boatTypes.remove(type), this, outcome::Box::Plain);
        reloadList(m_boatType, m_boatTypes.names());
        m_boatPrice->clear();
    });
}

void TFormqtcs::savePrintInfo()
{
    showingDbErrors([this] {
        const Result<QString> r
            = m_params.savePrintInfo(m_company->text(), m_remark->text(), m_left->text(), *context().settings);
        if (!r.value.isEmpty())
            m_left->setText(r.value);
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::savePassword()
{
    showingDbErrors([this] {
        const Outcome r = m_params.saveDiscountPassword(m_password->text());
        if (r.ok())
            m_password->clear();
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::savePhoneAndPlace()
{
    showingDbErrors([this] {
        outcome::show(m_params.savePhoneAndPlace(
                          m_helpPhone->text(), m_ticketOffice->text(), m_handheld->currentText(), *context().settings),
            this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveCommissionRate()
{
    showingDbErrors([this] {
        const Result<QString> r = m_params.saveCommissionRate(m_commission->text());
        if (r.ok())
            m_commission->setText(r.value);
        outcome::show(r, this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveDepositFlag()
{
    showingDbErrors([this] {
        outcome::show(
            m_params.saveDepositFlag(m_deposit->currentText(), *context().session), this, outcome::Box::Plain);
    });
}

void TFormqtcs::mealPeriodChosen()
{
    showingDbErrors([this] {
        const QStringList times = m_params.mealTimes(m_meal->currentText());
        m_mealStart->setText(times.value(0));
        m_mealEnd->setText(times.value(1));
    });
}

void TFormqtcs::saveMealPeriod()
{
    showingDbErrors([this] {
        outcome::show(m_params.saveMealPeriod(m_meal->currentText(), m_mealStart->text(), m_mealEnd->text()), this,
            outcome::Box::Plain);
    });
}

void TFormqtcs::checkHourBox(QLineEdit *box)
{
    if (outcome::show(Parameters::checkHourBox(box->text()), this, outcome::Box::Plain))
        return;
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void TFormqtcs::saveHourRounding()
{
    showingDbErrors([this] {
        outcome::show(m_params.saveHourRounding(m_over->text(), m_under->text()), this, outcome::Box::Plain);
    });
}

void TFormqtcs::saveOvertimeAmount()
{
    showingDbErrors([this] {
        outcome::show(m_params.saveOvertimeAmount(m_perMinute->text(), m_minutes->text(), *context().settings), this,
            outcome::Box::Plain);
    });
}

} // namespace quorvel
