/*
 * Runs the card refund window, which has a card number box and a second box. Enter in the number
 * box moves to the second box, and Enter there presses the hidden handler, which calls refund.
 * refund passes both values to refundCard while a wait dialog is shown. On success it empties both
 * boxes, and it always shows the outcome.
 */
#include "cards/ui/tdgdwfmtk.h"

#include "cards/cardmodel.h"
#include "cards/refund.h"
#include "cards/ui/tdgdwfm.h"
#include "core/columnwidth.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "ui_tdgdwfmtk.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"
#include "widgets/ttsfm.h"

namespace quorvel {

Tdgdwfmtk::Tdgdwfmtk(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::Tdgdwfmtk>())
{
    m_ui->setupUi(this);
    m_ui->Edit2->setMaxLength(columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh")));
    wireCardWindowButtons(this, m_ui->spSkinButton1, m_ui->BitBtn1, m_ui->spSkinButton2);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &Tdgdwfmtk::refund);
    m_ui->Edit2->installEventFilter(this);
    m_ui->Edit1->installEventFilter(this);
    m_ui->Edit2->setFocus();
}

Tdgdwfmtk::~Tdgdwfmtk() = default;

void Tdgdwfmtk::refund()
{
    const RefundInput input {m_ui->Edit2->text(), m_ui->Edit1->text()};
    // Declared outside the block so the result outlives the wait dialog's scope.
    Result<RefundDone> done;
    {
        Ttsfm wait(this);
        wait.setWindowTitle(refundtext::waitCaption());
        wait.start(refundtext::waitText());
        const bool ran = showingDbErrors(
            [&] { done = refundCard(*context().db, *context().session, cardCipher(*context().settings), input); });
        // The wait dialog is stopped before either return, whether or not the body ran through.
        wait.stop();
        // When showingDbErrors reports the body did not complete, there is no result to show.
        if (!ran)
            return;
    }
    if (done.ok()) {
        m_ui->Edit2->clear();
        m_ui->Edit1->clear();
        m_ui->Edit1->setFocus();
    }
    // Shown after the wait dialog is gone, for success and refusal alike.
    outcome::show(done, this);
}

bool Tdgdwfmtk::eventFilter(QObject *watched, QEvent *event)
{
    if (!isEnterPress(event))
        return MdiChild::eventFilter(watched, event);
    if (watched == m_ui->Edit2)
        m_ui->Edit1->setFocus();
    else if (watched == m_ui->Edit1)
        m_ui->BitBtn1->click();
    else
        return MdiChild::eventFilter(watched, event);
    return true;
}

} // namespace quorvel
