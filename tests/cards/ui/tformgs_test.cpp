/*
 * Tests the three card-loss windows: TFormgsk reports a card lost, TFormgsqx withdraws the report
 * and TFormgsbb replaces a lost card with a new number. Each window is opened on the fixture's
 * database, session and settings. It is driven by setting text in named boxes and pressing Return
 * or the skin button. RecordingMessages answers the confirmations from its answers queue and
 * records what was asked and shown. The fixture's flagOf, rowsOf and cipher read back the loss
 * flag, the remaining rows and the stored password.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "cards/cardloss.h"
#include "cards/cardlossfixture.h"
#include "cards/ui/tformgsbb.h"
#include "cards/ui/tformgsk.h"
#include "cards/ui/tformgsqx.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class LossWindows : public CardLossTest {
protected:
    // The window is shown and made active so that the focus checks in the tests hold.
    template<typename W> W *open()
    {
        auto *w = new W(AppContext {&db(), &m_session, m_settings.get()});
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static QLineEdit *box(QWidget *w, const char *name) { return child<QLineEdit>(*w, QLatin1String(name)); }
    // setText fills the box without key events, so the test controls the exact text, spaces
    // included.
    static void type(QWidget *w, const char *name, const QString &text)
    {
        QLineEdit *e = box(w, name);
        e->setText(text);
    }
    // The box is focused and then gets Return, which runs its Return action, such as the card
    // lookup or the password check.
    static void enterIn(QWidget *w, const char *name)
    {
        QLineEdit *e = box(w, name);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_Return);
    }
};

TEST_P(LossWindows, LossReportFindsTheCardByIdentityNumberAndMarksItLost)
{
    RecordingMessages messages;
    auto *w = open<TFormgsk>();
    EXPECT_EQ(w->objectName(), u"Formgsk");
    EXPECT_EQ(box(w, "Edit1")->echoMode(), QLineEdit::Password);
    // The identity number, spaces included, finds card A001 through Edit3. The card number then
    // replaces the typed text, and focus moves to the password box.
    type(w, "Edit3", u" 110101 "_s);
    enterIn(w, "Edit3");
    EXPECT_EQ(box(w, "Edit3")->text(), u"A001");
    EXPECT_EQ(box(w, "Edit2")->text(), u"张三");
    EXPECT_TRUE(box(w, "Edit1")->hasFocus());

    type(w, "Edit1", u"123"_s);
    messages.answers = {true};
    click(w, u"spSkinButton1"_s);
    EXPECT_EQ(messages.asked, QStringList {losstext::askReport()});
    EXPECT_EQ(messages.shown, QStringList {losstext::reported()});
    // After the report the loss flag is "Y"; the withdrawal below sets it back to "N".
    EXPECT_EQ(flagOf(u"A001"_s), u"Y");
    EXPECT_TRUE(box(w, "Edit3")->text().isEmpty());
    EXPECT_TRUE(box(w, "Edit1")->text().isEmpty());

    // The withdrawal window clears it again.
    messages.shown.clear();
    messages.asked.clear();
    auto *cancel = open<TFormgsqx>();
    type(cancel, "Edit3", u"A001"_s);
    type(cancel, "Edit1", u"999"_s);
    enterIn(cancel, "Edit1"); // a wrong password empties the boxes
    EXPECT_TRUE(box(cancel, "Edit3")->text().isEmpty());
    type(cancel, "Edit3", u"A001"_s);
    type(cancel, "Edit1", u"123"_s);
    messages.answers = {true};
    click(cancel, u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown, QStringList {losstext::withdrawn()});
    EXPECT_EQ(flagOf(u"A001"_s), u"N");
    cancel->close();
    w->close();
}

TEST_P(LossWindows, ReplacementAsksTheNewPasswordAndMovesTheCard)
{
    // A001 is reported lost through reportLoss directly, so only the replacement goes through a
    // window.
    ASSERT_TRUE(reportLoss(db(), u"A001"_s).ok());
    RecordingMessages messages;
    auto *w = open<TFormgsbb>();
    EXPECT_EQ(w->objectName(), u"Formgsbb");
    EXPECT_EQ(box(w, "Edit3")->maxLength(), 20);
    std::optional<QString> answer; // the dialog closed without a password first
    int asked = 0;
    w->setPasswordDialog([&](QWidget *) {
        ++asked;
        return answer;
    });

    type(w, "Edit4", u"A001"_s);
    type(w, "Edit1", u"124"_s);
    enterIn(w, "Edit1");
    EXPECT_TRUE(box(w, "Edit4")->text().isEmpty()); // wrong password: the boxes are emptied
    EXPECT_TRUE(box(w, "Edit3")->hasFocus());
    // The leading space is trimmed, and Edit4 then reads "A001".
    type(w, "Edit4", u" A001"_s);
    type(w, "Edit1", u"123"_s);
    enterIn(w, "Edit1");
    EXPECT_EQ(box(w, "Edit4")->text(), u"A001");
    EXPECT_EQ(box(w, "Edit2")->text(), u"张三");

    type(w, "Edit3", u"C003"_s);
    messages.answers = {true};
    // With answer still empty, the replacement asks the password dialog once, gets nothing and
    // stops, so A001 stays in fkb.
    click(w, u"spSkinButton1"_s);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.shown.isEmpty()); // no password, no replacement and no word
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"A001"_s), 1);

    answer = u"456"_s;
    messages.answers = {true};
    click(w, u"spSkinButton1"_s);
    EXPECT_EQ(asked, 2);
    // The confirmation was asked on both clicks, the refused one included.
    EXPECT_EQ(messages.asked, (QStringList {losstext::askReplace(), losstext::askReplace()}));
    EXPECT_EQ(messages.shown, QStringList {losstext::replaced()});
    // The new card C003 holds "456" locked, and A001's row is gone.
    EXPECT_EQ(cipher().unlock(dbText(db().scalar(u"select mm from fkb where khkh = 'C003'"_s))), u"456");
    EXPECT_EQ(rowsOf(u"fkb"_s, u"khkh"_s, u"A001"_s), 0);
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        EXPECT_TRUE(box(w, name)->text().isEmpty()) << name;

    // A plain card is not asked and gets the default password.
    ASSERT_TRUE(reportLoss(db(), u"B002"_s).ok());
    messages.shown.clear();
    type(w, "Edit4", u"B002"_s);
    type(w, "Edit3", u"D004"_s);
    messages.answers = {true};
    click(w, u"spSkinButton1"_s);
    // B002 is a plain card: the dialog count stays at 2, and the new card gets
    // defaultCardPassword().
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(messages.shown, QStringList {losstext::replaced()});
    EXPECT_EQ(cipher().unlock(dbText(db().scalar(u"select mm from fkb where khkh = 'D004'"_s))), defaultCardPassword());
    w->close();
}

QUORVEL_BACKENDS(LossWindows);

} // namespace
