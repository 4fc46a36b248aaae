/*
 * Reports a card as lost. Enter in the card box finds the card by number or identity number. Enter
 * in the password box moves the focus on, and leaving that box looks the card up with the
 * password. confirm marks the card lost through changeFlag, using the loss check and action.
 */
#include "cards/ui/tformgsk.h"

#include "ui_tformgsk.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormgsk::TFormgsk(const AppContext &context, QWidget *parent)
    : TFormgsBase(context, parent)
    , m_ui(std::make_unique<Ui::TFormgsk>())
{
    m_ui->setupUi(this);
    wire({m_ui->Edit3, m_ui->Edit1, m_ui->Edit2, m_ui->spSkinButton1, m_ui->BitBtn1, m_ui->spSkinButton2},
        numberOrIdWidth());
}

TFormgsk::~TFormgsk() = default;

bool TFormgsk::enterPressed(QObject *box)
{
    if (box == m_ui->Edit3) {
        findByNumberOrId();
        return true;
    }
    if (box == m_ui->Edit1) {
        m_ui->Edit2->setFocus(); // leaving the box looks the card up
        return true;
    }
    return false;
}

void TFormgsk::passwordLeft()
{
    // With an empty password nothing is looked up, so passing through the box shows no message.
    if (m_ui->Edit1->text().isEmpty())
        return;
    showingDbErrors([&] {
        // Unlike the replacement window, a failed look-up here is reported through outcome::show,
        // using the no-data text.
        const Result<LossCard> found = findCardWithPassword(*context().db, cipher(), lookup(true), losstext::noData());
        if (outcome::show(found, this))
            fill(found.value);
    });
}

void TFormgsk::confirm()
{
    changeFlag(checkReportLoss, reportLoss);
}

} // namespace quorvel
