#include "cards/ui/tformjfdh.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "cards/cardmodel.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormjfdh::TFormjfdh(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    setObjectName(QStringLiteral("Formjfdh"));
    setWindowTitle(QStringLiteral("积分兑换"));

    auto *search = makeGroupBox(this, QStringLiteral("GroupBox1"), QStringLiteral("查询条件"));
    m_number
        = makeLineEdit(search, QStringLiteral("Edit1"), columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    m_password = makeLineEdit(search, QStringLiteral("Edit2"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *find = makeButton(search, QStringLiteral("BitBtn1"), QStringLiteral("查询"));
    auto *searchForm = new QFormLayout(search);
    searchForm->addRow(QStringLiteral("会员卡号"), m_number);
    searchForm->addRow(QStringLiteral("会员密码"), m_password);
    searchForm->addRow(new QLabel(QStringLiteral("提示：如果会员没有密码则为空！"), search));
    searchForm->addRow(find);

    auto *info = makeGroupBox(this, QStringLiteral("GroupBox2"), QStringLiteral("会员信息"));
    m_name = makeReadOnlyEdit(info, QStringLiteral("Edit3"));
    m_phone = makeReadOnlyEdit(info, QStringLiteral("Edit4"));
    m_address = makeReadOnlyEdit(info, QStringLiteral("Edit5"));
    m_available = makeReadOnlyEdit(info, QStringLiteral("Edit6"));
    auto *infoForm = new QFormLayout(info);
    infoForm->addRow(QStringLiteral("会员名称"), m_name);
    infoForm->addRow(QStringLiteral("联系电话"), m_phone);
    infoForm->addRow(QStringLiteral("联系地址"), m_address);
    infoForm->addRow(QStringLiteral("可兑换积分"), m_available);

    m_points = makeLineEdit(this, QStringLiteral("Edit7"), 18);
    NumericKeyFilter::install(m_points);
    m_remark
        = makeLineEdit(this, QStringLiteral("Edit8"), columnWidth(QStringLiteral("jfdhmxb"), QStringLiteral("sm")));
    auto *go = makeButton(this, QStringLiteral("BitBtn2"), QStringLiteral("兑换"));
    auto *back = makeButton(this, QStringLiteral("BitBtn3"), QStringLiteral("返回"));
    auto *exchangeForm = new QFormLayout;
    exchangeForm->addRow(QStringLiteral("准备兑换积分"), m_points);
    exchangeForm->addRow(QStringLiteral("备注"), m_remark);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(back);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(search);
    layout->addWidget(info);
    layout->addLayout(exchangeForm);
    layout->addLayout(buttons);
    layout->addStretch();

    // The card shown belongs to the number looked up: another number shows none, and "兑换"
    // is refused until it is looked up.
    connect(m_number, &QLineEdit::textChanged, this, &TFormjfdh::forgetCard);
    connect(m_number, &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, find, qOverload<>(&QWidget::setFocus));
    connect(m_points, &QLineEdit::returnPressed, m_remark, qOverload<>(&QWidget::setFocus));
    connect(m_remark, &QLineEdit::returnPressed, this, &TFormjfdh::exchange);
    connect(find, &QPushButton::clicked, this, &TFormjfdh::lookUp);
    connect(go, &QPushButton::clicked, this, &TFormjfdh::exchange);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    m_number->setFocus();
}

void TFormjfdh::lookUp()
{
    Result<PointsCard> found;
    if (!showingDbErrors([&] {
            found = lookUpPointsCard(
                *context().db, cardCipher(*context().settings), m_number->text(), m_password->text());
        }))
        return;
    if (!found.ok()) {
        forgetCard();
        outcome::show(found, this);
        return;
    }
    m_card = found.value;
    m_name->setText(m_card->khmc);
    m_phone->setText(m_card->tell);
    m_address->setText(m_card->addr);
    m_available->setText(m_card->kdhzjf.toPlainString());
    m_points->setFocus();
}

void TFormjfdh::exchange()
{
    const Outcome check = checkExchange(m_card ? &*m_card : nullptr, m_points->text());
    if (!check.ok()) {
        outcome::show(check, this);
        return;
    }
    if (!outcome::confirm(check))
        return;
    Result<Money> done;
    if (!showingDbErrors([&] {
            done = exchangePoints(*context().db, *context().session, *m_card, m_points->text(), m_remark->text());
        }))
        return;
    if (!done.ok()) {
        outcome::show(done, this);
        return;
    }
    ShowInfoBox(done.text());
    clearAll();
}

void TFormjfdh::forgetCard()
{
    m_card.reset();
    for (QLineEdit *e : {m_name, m_phone, m_address, m_available})
        e->clear();
}

void TFormjfdh::clearAll()
{
    m_card.reset();
    for (QLineEdit *e : {m_number, m_password, m_name, m_phone, m_address, m_available, m_points, m_remark})
        e->clear();
    m_number->setFocus();
}

} // namespace quorvel
