#include "cards/ui/tformjfdh.h"

#include <QPushButton>

#include "cards/cardmodel.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tglobal.h"
#include "ui_tformjfdh.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormjfdh::TFormjfdh(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    Ui::TFormjfdh ui;
    ui.setupUi(this);
    m_number = ui.Edit1;
    m_password = ui.Edit2;
    m_name = ui.Edit3;
    m_phone = ui.Edit4;
    m_address = ui.Edit5;
    m_available = ui.Edit6;
    m_points = ui.Edit7;
    m_remark = ui.Edit8;
    m_number->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    m_remark->setMaxLength(columnWidth(QStringLiteral("jfdhmxb"), QStringLiteral("sm")));
    NumericKeyFilter::install(m_points);
    QPushButton *find = ui.BitBtn1;
    QPushButton *go = ui.BitBtn2;
    QPushButton *back = ui.BitBtn3;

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
