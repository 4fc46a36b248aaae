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

#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"

namespace quorvel {

using namespace Qt::StringLiterals;

namespace {

QComboBox *listBox(QWidget *parent, const QString &name, int maxLength)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(maxLength);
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

void showMessages(const QStringList &messages)
{
    for (const QString &m : messages)
        Messages::instance().message(m);
}

} // namespace

TFormqtcs::TFormqtcs(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_params(*context.db)
    , m_boatTypes(*context.db)
{
    setObjectName(u"TFormqtcs"_s);
    setWindowTitle(u"其它参数设置"_s);

    // Boat types: only deletion is offered here; the price box and its save stay hidden.
    auto *boatGroup = new QGroupBox(u"船类型维护"_s, this);
    boatGroup->setObjectName(u"gbBoatType"_s);
    m_boatType = listBox(boatGroup, u"cbBoatType"_s, 80);
    m_boatPrice = makeLineEdit(boatGroup, u"edBoatPrice"_s, 20);
    NumericKeyFilter::install(m_boatPrice);
    m_boatPrice->hide();
    auto *boatSave = makeButton(boatGroup, u"btnBoatTypeSave"_s, u"保存"_s);
    boatSave->hide();
    auto *boatDelete = makeButton(boatGroup, u"btnBoatTypeDelete"_s, u"删除"_s);
    {
        auto *l = new QHBoxLayout(boatGroup);
        l->addWidget(new QLabel(u"船类型"_s, boatGroup));
        l->addWidget(m_boatType, 1);
        l->addWidget(m_boatPrice);
        l->addWidget(boatSave);
        l->addWidget(boatDelete);
    }
    connect(m_boatType, &QComboBox::activated, this, &TFormqtcs::boatTypeChosen);
    connect(boatSave, &QPushButton::clicked, this, &TFormqtcs::saveBoatType);
    connect(boatDelete, &QPushButton::clicked, this, &TFormqtcs::removeBoatType);

    auto *units = buildListGroup(u"数量单位维护"_s, u"数量单位"_s, u"Unit"_s, PickList::Units, 50);
    auto *posts = buildListGroup(u"服务员岗位维护"_s, u"岗位"_s, u"Post"_s, PickList::Posts, 80);
    auto *departments
        = buildListGroup(u"服务员部门名称维护"_s, u"部门名称"_s, u"Department"_s, PickList::Departments, 80);
    auto *classes = buildListGroup(u"收费项目小类设置"_s, QString(), u"Class"_s, PickList::Classes, 80);

    // Texts printed on slips.
    auto *printGroup = new QGroupBox(u"打印信息设置"_s, this);
    printGroup->setObjectName(u"gbPrint"_s);
    m_company = makeLineEdit(printGroup, u"edCompany"_s, 100);
    m_remark = makeLineEdit(printGroup, u"edRemark"_s, 200);
    m_left = makeLineEdit(printGroup, u"edLeft"_s, 4);
    digitsOnly(m_left);
    auto *printSave = makeButton(printGroup, u"btnPrintSave"_s, u"保存"_s);
    {
        auto *l = new QGridLayout(printGroup);
        l->addWidget(new QLabel(u"公司名称"_s, printGroup), 0, 0);
        l->addWidget(m_company, 0, 1, 1, 2);
        l->addWidget(new QLabel(u"备注"_s, printGroup), 1, 0);
        l->addWidget(m_remark, 1, 1, 1, 2);
        l->addWidget(new QLabel(u"左边距设置"_s, printGroup), 2, 0);
        l->addWidget(m_left, 2, 1);
        l->addWidget(printSave, 2, 2);
    }
    connect(printSave, &QPushButton::clicked, this, &TFormqtcs::savePrintInfo);

    // The stored password is a hash: the box starts empty and only a newly typed one is saved.
    auto *passwordGroup = new QGroupBox(u"手动折扣设置时需要的密码"_s, this);
    passwordGroup->setObjectName(u"gbPassword"_s);
    m_password = makeLineEdit(passwordGroup, u"edPassword"_s, 50);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(u"lineedit-password-character: 42"_s);
    auto *passwordSave = makeButton(passwordGroup, u"btnPasswordSave"_s, u"保存"_s);
    {
        auto *l = new QHBoxLayout(passwordGroup);
        l->addWidget(new QLabel(u"密码"_s, passwordGroup));
        l->addWidget(m_password, 1);
        l->addWidget(passwordSave);
    }
    connect(passwordSave, &QPushButton::clicked, this, &TFormqtcs::savePassword);

    auto *placeGroup = new QGroupBox(u"地点和电话设置"_s, this);
    placeGroup->setObjectName(u"gbPlace"_s);
    m_helpPhone = makeLineEdit(placeGroup, u"edHelpPhone"_s, 50);
    m_ticketOffice = makeLineEdit(placeGroup, u"edTicketOffice"_s, 100);
    m_handheld = yesNoBox(placeGroup, u"cbHandheld"_s);
    auto *placeSave = makeButton(placeGroup, u"btnPlaceSave"_s, u"保存"_s);
    {
        auto *l = new QGridLayout(placeGroup);
        l->addWidget(new QLabel(u"求助电话："_s, placeGroup), 0, 0);
        l->addWidget(m_helpPhone, 0, 1, 1, 2);
        l->addWidget(new QLabel(u"售票地址："_s, placeGroup), 1, 0);
        l->addWidget(m_ticketOffice, 1, 1, 1, 2);
        l->addWidget(new QLabel(u"手持机是否打印"_s, placeGroup), 2, 0);
        l->addWidget(m_handheld, 2, 1);
        l->addWidget(placeSave, 2, 2);
    }
    connect(placeSave, &QPushButton::clicked, this, &TFormqtcs::savePhoneAndPlace);

    auto *commissionGroup = new QGroupBox(u"员工提成率设置"_s, this);
    commissionGroup->setObjectName(u"gbCommission"_s);
    m_commission = makeLineEdit(commissionGroup, u"edCommission"_s, 20);
    NumericKeyFilter::install(m_commission);
    auto *commissionSave = makeButton(commissionGroup, u"btnCommissionSave"_s, u"保存"_s);
    {
        auto *l = new QHBoxLayout(commissionGroup);
        l->addWidget(new QLabel(u"提成率"_s, commissionGroup));
        l->addWidget(m_commission, 1);
        l->addWidget(new QLabel(u"%"_s, commissionGroup));
        l->addWidget(commissionSave);
    }
    connect(commissionSave, &QPushButton::clicked, this, &TFormqtcs::saveCommissionRate);

    auto *depositGroup = new QGroupBox(u"是否启用交押金就上开始计时"_s, this);
    depositGroup->setObjectName(u"gbDeposit"_s);
    m_deposit = yesNoBox(depositGroup, u"cbDeposit"_s);
    auto *depositSave = makeButton(depositGroup, u"btnDepositSave"_s, u"保存"_s);
    {
        auto *l = new QHBoxLayout(depositGroup);
        l->addWidget(new QLabel(u"启用交押金就开始计时"_s, depositGroup));
        l->addWidget(m_deposit, 1);
        l->addWidget(depositSave);
    }
    connect(depositSave, &QPushButton::clicked, this, &TFormqtcs::saveDepositFlag);

    // Groups no other part of the program reads; kept out of sight.
    auto *mealGroup = new QGroupBox(u"餐次维护"_s, this);
    mealGroup->setObjectName(u"gbMeal"_s);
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
    {
        auto *l = new QHBoxLayout(mealGroup);
        l->addWidget(m_meal);
        l->addWidget(new QLabel(u"开始时间"_s, mealGroup));
        l->addWidget(m_mealStart);
        l->addWidget(new QLabel(u"到"_s, mealGroup));
        l->addWidget(m_mealEnd);
        l->addWidget(mealSave);
        l->addWidget(mealDelete);
    }
    connect(m_meal, &QComboBox::activated, this, &TFormqtcs::mealPeriodChosen);
    connect(mealSave, &QPushButton::clicked, this, &TFormqtcs::saveMealPeriod);
    mealGroup->hide();

    auto *hourGroup = new QGroupBox(u"小时约定"_s, this);
    hourGroup->setObjectName(u"gbHour"_s);
    m_over = makeLineEdit(hourGroup, u"edOver"_s, 20);
    m_under = makeLineEdit(hourGroup, u"edUnder"_s, 20);
    auto *hourSave = makeButton(hourGroup, u"btnHourSave"_s, u"保存"_s);
    {
        auto *l = new QHBoxLayout(hourGroup);
        l->addWidget(new QLabel(u"大于"_s, hourGroup));
        l->addWidget(m_over);
        l->addWidget(new QLabel(u"算1小时"_s, hourGroup));
        l->addWidget(new QLabel(u"小于"_s, hourGroup));
        l->addWidget(m_under);
        l->addWidget(new QLabel(u"算半小时"_s, hourGroup));
        l->addWidget(hourSave);
    }
    for (QLineEdit *e : {m_over, m_under})
        connect(e, &QLineEdit::editingFinished, this, [this, e] { checkHourBox(e); });
    connect(hourSave, &QPushButton::clicked, this, &TFormqtcs::saveHourRounding);
    hourGroup->hide();

    auto *overtimeGroup = new QGroupBox(u"超过指定时间计费方式"_s, this);
    overtimeGroup->setObjectName(u"gbOvertime"_s);
    m_perMinute = makeLineEdit(overtimeGroup, u"edPerMinute"_s, 10);
    m_minutes = makeLineEdit(overtimeGroup, u"edMinutes"_s, 10);
    digitsOnly(m_perMinute);
    digitsOnly(m_minutes);
    auto *overtimeSave = makeButton(overtimeGroup, u"btnOvertimeSave"_s, u"保存"_s);
    {
        auto *l = new QHBoxLayout(overtimeGroup);
        l->addWidget(new QLabel(u"每分钟"_s, overtimeGroup));
        l->addWidget(m_perMinute);
        l->addWidget(new QLabel(u"元"_s, overtimeGroup));
        l->addWidget(new QLabel(u"超过"_s, overtimeGroup));
        l->addWidget(m_minutes);
        l->addWidget(new QLabel(u"分"_s, overtimeGroup));
        l->addWidget(overtimeSave);
    }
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

QGroupBox *TFormqtcs::buildListGroup(
    const QString &caption, const QString &label, const QString &name, PickList list, int maxLength)
{
    auto *group = new QGroupBox(caption, this);
    group->setObjectName(u"gb"_s + name);
    ListGroup g {list, listBox(group, u"cb"_s + name, maxLength)};
    auto *save = makeButton(group, u"btn"_s + name + u"Save"_s, u"保存"_s);
    auto *remove = makeButton(group, u"btn"_s + name + u"Delete"_s, u"删除"_s);
    auto *l = new QHBoxLayout(group);
    if (!label.isEmpty())
        l->addWidget(new QLabel(label, group));
    l->addWidget(g.box, 1);
    l->addWidget(save);
    l->addWidget(remove);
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
        const ParameterResult r = m_params.addEntry(group.list, group.box->currentText());
        showMessages(r.messages);
        if (r.ok)
            reloadList(group.box, m_params.entries(group.list));
    });
}

void TFormqtcs::removeEntry(const ListGroup &group)
{
    showingDbErrors([&] {
        const QString text = group.box->currentText();
        const ParameterResult check = m_params.checkRemoveEntry(group.list, text);
        if (!check.ok) {
            showMessages(check.messages);
            return;
        }
        if (!Messages::instance().question(check.messages.value(0)))
            return;
        const ParameterResult r = m_params.removeEntry(group.list, text);
        showMessages(r.messages);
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
        const BoatTypeOutcome r = m_boatTypes.savePrice(m_boatType->currentText(), m_boatPrice->text());
        showMessages(r.messages);
        if (!r.ok)
            return;
        reloadList(m_boatType, m_boatTypes.names());
        m_boatPrice->clear();
    });
}

void TFormqtcs::removeBoatType()
{
    showingDbErrors([this] {
        const QString type = m_boatType->currentText();
        const BoatTypeOutcome check = m_boatTypes.checkRemove(type);
        if (!check.ok) {
            showMessages(check.messages);
            return;
        }
        if (!Messages::instance().question(check.messages.value(0)))
            return;
        const BoatTypeOutcome r = m_boatTypes.remove(type);
        showMessages(r.messages);
        reloadList(m_boatType, m_boatTypes.names());
        m_boatPrice->clear();
    });
}

void TFormqtcs::savePrintInfo()
{
    showingDbErrors([this] {
        const ParameterResult r
            = m_params.savePrintInfo(m_company->text(), m_remark->text(), m_left->text(), *context().settings);
        if (!r.value.isEmpty())
            m_left->setText(r.value);
        showMessages(r.messages);
    });
}

void TFormqtcs::savePassword()
{
    showingDbErrors([this] {
        const ParameterResult r = m_params.saveDiscountPassword(m_password->text());
        if (r.ok)
            m_password->clear();
        showMessages(r.messages);
    });
}

void TFormqtcs::savePhoneAndPlace()
{
    showingDbErrors([this] {
        showMessages(m_params
                         .savePhoneAndPlace(m_helpPhone->text(), m_ticketOffice->text(), m_handheld->currentText(),
                             *context().settings)
                         .messages);
    });
}

void TFormqtcs::saveCommissionRate()
{
    showingDbErrors([this] {
        const ParameterResult r = m_params.saveCommissionRate(m_commission->text());
        if (r.ok)
            m_commission->setText(r.value);
        showMessages(r.messages);
    });
}

void TFormqtcs::saveDepositFlag()
{
    showingDbErrors(
        [this] { showMessages(m_params.saveDepositFlag(m_deposit->currentText(), *context().session).messages); });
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
        showMessages(m_params.saveMealPeriod(m_meal->currentText(), m_mealStart->text(), m_mealEnd->text()).messages);
    });
}

void TFormqtcs::checkHourBox(QLineEdit *box)
{
    const ParameterResult r = Parameters::checkHourBox(box->text());
    if (r.ok)
        return;
    showMessages(r.messages);
    QTimer::singleShot(0, box, [box] { box->setFocus(); });
}

void TFormqtcs::saveHourRounding()
{
    showingDbErrors([this] { showMessages(m_params.saveHourRounding(m_over->text(), m_under->text()).messages); });
}

void TFormqtcs::saveOvertimeAmount()
{
    showingDbErrors([this] {
        showMessages(m_params.saveOvertimeAmount(m_perMinute->text(), m_minutes->text(), *context().settings).messages);
    });
}

} // namespace quorvel
