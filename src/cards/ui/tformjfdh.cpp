/*
 * Exchanges a card's points. lookUp reads a card number and password, keeps the matching card in
 * m_card and shows its holder, phone, address and redeemable points. exchange checks the typed
 * points against that kept card, asks for confirmation, writes the exchange and resets the form.
 * Any edit to the card number drops the kept card, so an exchange only uses the card last looked
 * up for the number on screen.
 */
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
    , m_ui(std::make_unique<Ui::TFormjfdh>())
{
    m_ui->setupUi(this);
    m_ui->Edit1->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    m_ui->Edit8->setMaxLength(columnWidth(QStringLiteral("jfdhmxb"), QStringLiteral("sm")));
    // The points box gets the numeric key filter; the remark box is limited to the remark column's
    // width.
    NumericKeyFilter::install(m_ui->Edit7);

    // The card shown belongs to the number looked up: another number shows none, and "兑换"
    // is refused until it is looked up.
    connect(m_ui->Edit1, &QLineEdit::textChanged, this, &TFormjfdh::forgetCard);
    // Enter walks from the card box to the password box and then to the look-up button. In the
    // lower half it goes from points to remark and then runs the exchange.
    connect(m_ui->Edit1, &QLineEdit::returnPressed, m_ui->Edit2, qOverload<>(&QWidget::setFocus));
    connect(m_ui->Edit2, &QLineEdit::returnPressed, m_ui->BitBtn1, qOverload<>(&QWidget::setFocus));
    connect(m_ui->Edit7, &QLineEdit::returnPressed, m_ui->Edit8, qOverload<>(&QWidget::setFocus));
    connect(m_ui->Edit8, &QLineEdit::returnPressed, this, &TFormjfdh::exchange);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormjfdh::lookUp);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormjfdh::exchange);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    m_ui->Edit1->setFocus();
}

TFormjfdh::~TFormjfdh() = default;

void TFormjfdh::lookUp()
{
    Result<PointsCard> found;
    // When the database call does not complete, the form is left unchanged.
    if (!showingDbErrors([&] {
            found = lookUpPointsCard(
                *context().db, cardCipher(*context().settings), m_ui->Edit1->text(), m_ui->Edit2->text());
        }))
        return;
    if (!found.ok()) {
        // A refused look-up also drops any earlier card, so exchange cannot act on it.
        forgetCard();
        outcome::show(found, this);
        return;
    }
    m_card = found.value;
    m_ui->Edit3->setText(m_card->khmc);
    m_ui->Edit4->setText(m_card->tell);
    m_ui->Edit5->setText(m_card->addr);
    m_ui->Edit6->setText(m_card->kdhzjf.toPlainString());
    m_ui->Edit7->setFocus();
}

void TFormjfdh::exchange()
{
    // Passing a null pointer lets checkExchange refuse an exchange when no card has been looked
    // up.
    const Outcome check = checkExchange(m_card ? &*m_card : nullptr, m_ui->Edit7->text());
    if (!check.ok()) {
        outcome::show(check, this);
        return;
    }
    if (!outcome::confirm(check))
        return;
    Result<Money> done;
    if (!showingDbErrors([&] {
            done = exchangePoints(*context().db, *context().session, *m_card, m_ui->Edit7->text(), m_ui->Edit8->text());
        }))
        return;
    if (!done.ok()) {
        outcome::show(done, this);
        return;
    }
    ShowInfoBox(done.text());
    // Clearing Edit1 also fires its textChanged signal, which calls forgetCard again; that is
    // harmless because the card is already reset.
    clearAll();
}

void TFormjfdh::forgetCard()
{
    m_card.reset();
    for (QLineEdit *e : {m_ui->Edit3, m_ui->Edit4, m_ui->Edit5, m_ui->Edit6})
        e->clear();
}

void TFormjfdh::clearAll()
{
    m_card.reset();
    for (QLineEdit *e :
        {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Edit4, m_ui->Edit5, m_ui->Edit6, m_ui->Edit7, m_ui->Edit8})
        e->clear();
    m_ui->Edit1->setFocus();
}

} // namespace quorvel
