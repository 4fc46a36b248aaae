/*
 * Cancels a loss report. Enter in the card box finds the card by number or identity number. Enter
 * in the password box looks the card up with the password, either filling the card and name or
 * clearing them without a message, then moves to the OK button. confirm clears the loss flag
 * through changeFlag.
 */
#include "cards/ui/tformgsqx.h"

#include "ui_tformgsqx.h"
#include "widgets/formhelpers.h"

namespace quorvel {

TFormgsqx::TFormgsqx(const AppContext &context, QWidget *parent)
    : TFormgsBase(context, parent)
    , m_ui(std::make_unique<Ui::TFormgsqx>())
{
    m_ui->setupUi(this);
    wire({m_ui->Edit3, m_ui->Edit1, m_ui->Edit2, m_ui->spSkinButton1, m_ui->BitBtn1, m_ui->spSkinButton2},
        numberOrIdWidth());
}

TFormgsqx::~TFormgsqx() = default;

bool TFormgsqx::enterPressed(QObject *box)
{
    if (box == m_ui->Edit3) {
        findByNumberOrId();
        return true;
    }
    if (box == m_ui->Edit1) {
        showingDbErrors([&] {
            const Result<LossCard> found = findCardWithPassword(*context().db, cipher(), lookup(true), {});
            if (found.ok()) {
                fill(found.value);
            } else {
                m_ui->Edit3->clear();
                m_ui->Edit2->clear();
            }
        });
        // The focus moves to OK even after a failed look-up, so Enter alone never leaves the
        // operator stuck in the password box.
        m_ui->spSkinButton1->setFocus();
        return true;
    }
    return false;
}

void TFormgsqx::confirm()
{
    changeFlag(checkWithdrawLoss, withdrawLoss);
}

} // namespace quorvel
