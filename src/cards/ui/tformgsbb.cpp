/*
 * Replaces a lost card. Edit4 takes the old card number, Edit1 its password, Edit2 shows the
 * holder, and Edit3 takes the new card number. Pressing Enter in the password box, or leaving it,
 * looks up the old card. confirm checks the replacement and asks for a new password only when the
 * found card needs one. It then runs replaceCard behind a wait dialog and resets the form.
 */
#include "cards/ui/tformgsbb.h"

#include "cards/cardmodel.h"
#include "cards/ui/tmmlr99_fm.h"
#include "core/columnwidth.h"
#include "ui_tformgsbb.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"
#include "widgets/ttsfm.h"

namespace quorvel {

TFormgsbb::TFormgsbb(const AppContext &context, QWidget *parent)
    : TFormgsBase(context, parent)
    , m_ui(std::make_unique<Ui::TFormgsbb>())
    , m_passwordDialog([](QWidget *parent) { return Tmmlr99_fm::ask(parent); })
{
    m_ui->setupUi(this);
    const int width = columnWidth(QStringLiteral("fkb"), QStringLiteral("khkh"));
    wire({m_ui->Edit4, m_ui->Edit1, m_ui->Edit2, m_ui->spSkinButton1, m_ui->BitBtn1, m_ui->spSkinButton2}, width);
    // The new-number box is not part of Boxes, so its length is set here to the same card-number
    // column width.
    m_ui->Edit3->setMaxLength(width);
}

TFormgsbb::~TFormgsbb() = default;

bool TFormgsbb::enterPressed(QObject *box)
{
    if (box == m_ui->Edit4) {
        if (!m_ui->Edit4->text().isEmpty())
            m_ui->Edit1->setFocus();
        return true;
    }
    if (box == m_ui->Edit1) {
        lookUpOldCard();
        // The flag stops the focus-out that this setFocus causes on Edit1 from looking the card up
        // a second time. It is reset at once so that a later real focus loss still triggers a
        // look-up.
        m_movingOn = true;
        m_ui->Edit3->setFocus();
        m_movingOn = false;
        return true;
    }
    if (box == m_ui->Edit3) {
        m_ui->spSkinButton1->setFocus();
        return true;
    }
    return false;
}

void TFormgsbb::passwordLeft()
{
    if (!m_movingOn)
        lookUpOldCard();
}

void TFormgsbb::lookUpOldCard()
{
    showingDbErrors([&] {
        // lookup(false) treats the card box as a card number only.
        const Result<LossCard> found = findCardWithPassword(*context().db, cipher(), lookup(false), {});
        if (found.ok()) {
            fill(found.value);
        } else {
            m_ui->Edit4->clear();
            m_ui->Edit2->clear();
        }
    });
}

void TFormgsbb::confirm()
{
    showingDbErrors([&] {
        Tdbhouse &db = *context().db;
        const Result<LossCard> checked = checkReplaceCard(db, cipher(), lookup(false), m_ui->Edit3->text());
        fill(checked.value);
        if (!outcome::show(checked, this) || !outcome::confirm(checked))
            return;
        // A card that was asked for its password gets a new one; any other the default.
        QString password = defaultCardPassword();
        if (checked.value.needsPassword) {
            const std::optional<QString> typed = m_passwordDialog(this);
            // Cancelling the password dialog abandons the replacement before anything is written.
            if (!typed)
                return;
            password = *typed;
        }
        Ttsfm wait(this);
        wait.setWindowTitle(QStringLiteral("正在办卡..."));
        wait.start(QStringLiteral("正在办理您的卡,请稍等..."));
        const Outcome done
            = replaceCard(db, *context().session, cipher(), {checked.value.khkh, m_ui->Edit3->text(), password});
        wait.stop();
        if (!outcome::show(done, this))
            return;
        clearBoxes();
        m_ui->Edit4->setFocus();
    });
}

void TFormgsbb::clearBoxes()
{
    TFormgsBase::clearBoxes();
    m_ui->Edit3->clear();
}

} // namespace quorvel
