/*
 * Drives the password-change window Tdgdwfm and the refund window Tdgdwfmtk with real key and
 * mouse events. The fixture owns each window through a unique_ptr and turns off delete-on-close,
 * so isVisible() can still be asked after the window closes. type() clears a box and then types
 * into it key by key, enterIn() presses Return in a named box, and focused() reports the name of
 * the focused child. Stored passwords are compared with cipher().lock() of the expected plain
 * text. Rows in fkb and tkb show whether a refund took place.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "cards/cardpassword.h"
#include "cards/refund.h"
#include "cards/refundpasswordfixture.h"
#include "cards/ui/tdgdwfm.h"
#include "cards/ui/tdgdwfmtk.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class CardWindowTest : public CardCounterTest {
protected:
    template<typename Window> std::unique_ptr<Window> open()
    {
        auto w = std::make_unique<Window>(context());
        // Closing then only hides the window, and the unique_ptr stays the single owner.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void enterIn(QWidget &w, const char *box)
    {
        QTest::keyClick(child<QLineEdit>(w, QString::fromLatin1(box)), Qt::Key_Return);
    }
    static void type(QWidget &w, const char *box, const QString &text)
    {
        auto *edit = child<QLineEdit>(w, QString::fromLatin1(box));
        edit->clear();
        // Typing sends real key events, so any handler bound to keystrokes runs as it would for an
        // operator.
        QTest::keyClicks(edit, text);
    }
    // Returns an empty string when nothing in the window has focus.
    static QString focused(QWidget &w) { return w.focusWidget() ? w.focusWidget()->objectName() : QString(); }
};

// The operator walks the boxes with Enter; each box is checked before the focus
// moves on, and Enter in the confirmation changes the password and closes.
TEST_P(CardWindowTest, PasswordChangeByEnterThroughTheBoxes)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s);
    RecordingMessages messages;
    auto w = open<Tdgdwfm>();
    EXPECT_EQ(w->objectName(), u"dgdwfm");
    EXPECT_EQ(w->windowTitle(), u"口令修改");
    EXPECT_EQ(focused(*w), u"Edit4");

    type(*w, "Edit4", u"C1"_s);
    enterIn(*w, "Edit4");
    EXPECT_EQ(focused(*w), u"Edit1");
    // Enter in the empty old-password box shows the first message, 原始密码不能为空!, and the focus stays
    // put.
    enterIn(*w, "Edit1");
    type(*w, "Edit1", u"123"_s);
    enterIn(*w, "Edit1");
    EXPECT_EQ(focused(*w), u"Edit2");
    type(*w, "Edit2", u"4567"_s);
    enterIn(*w, "Edit2");
    type(*w, "Edit3", u"4568"_s);
    // A confirmation that differs from the new password (4568 against 4567) shows the mismatch
    // message, and the password stays at 123.
    enterIn(*w, "Edit3");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedPassword(u"C1"_s), cipher().lock(u"123"_s));

    type(*w, "Edit3", u"4567"_s);
    // With a matching confirmation, Enter changes the password and the window closes.
    enterIn(*w, "Edit3");
    EXPECT_EQ(
        messages.shown, (QStringList {u"原始密码不能为空!"_s, passwordtext::mismatch(), passwordtext::changed()}));
    EXPECT_EQ(storedPassword(u"C1"_s), cipher().lock(u"4567"_s));
    EXPECT_FALSE(w->isVisible());
}

TEST_P(CardWindowTest, PasswordChangeWithAWrongOldPasswordKeepsTheWindowOpen)
{
    addCard(u"C1"_s, u"金卡"_s, u"123"_s);
    RecordingMessages messages;
    auto w = open<Tdgdwfm>();
    type(*w, "Edit4", u"C1"_s);
    type(*w, "Edit1", u"999"_s);
    type(*w, "Edit2", u"4567"_s);
    type(*w, "Edit3", u"4567"_s);
    // The button runs the same checks as Enter, so a wrong old password is refused here.
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown, QStringList {passwordtext::wrongOld()});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(storedPassword(u"C1"_s), cipher().lock(u"123"_s));

    // Escape hides the window.
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

// A wrong password is refused with the focus on the password box; the right
// one refunds the card, empties both boxes and tells the amount.
TEST_P(CardWindowTest, RefundThroughTheWindow)
{
    // The card holds 66, the amount the refund must report.
    addCard(u"C1"_s, u"会员卡"_s, u"123"_s, u"66"_s);
    RecordingMessages messages;
    auto w = open<Tdgdwfmtk>();
    EXPECT_EQ(w->objectName(), u"dgdwfmtk");
    EXPECT_EQ(w->windowTitle(), u"退卡操作");
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit1"_s)->echoMode(), QLineEdit::Password);

    type(*w, "Edit2", u"C1"_s);
    enterIn(*w, "Edit2");
    EXPECT_EQ(focused(*w), u"Edit1");
    type(*w, "Edit1", u"124"_s);
    // The wrong password refunds nothing: the card row stays in fkb.
    enterIn(*w, "Edit1");
    EXPECT_EQ(messages.shown, QStringList {refundtext::wrongPassword()});
    EXPECT_EQ(count(u"select count(*) from fkb"_s), 1);

    messages.shown.clear();
    type(*w, "Edit1", u"123"_s);
    // The refund moves the card out of fkb into one row of tkb and reports the amount to give
    // back, 66.
    click(w.get(), u"spSkinButton1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"退卡完成!应退金额为：66"_s});
    EXPECT_EQ(count(u"select count(*) from fkb"_s), 0);
    EXPECT_EQ(count(u"select count(*) from tkb"_s), 1);
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit2"_s)->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit1"_s)->text().isEmpty());
    // Both boxes are emptied and the focus returns to the password box, ready for the next card.
    EXPECT_EQ(focused(*w), u"Edit1");

    // The second button closes the window.
    click(w.get(), u"spSkinButton2"_s);
    EXPECT_FALSE(w->isVisible());
}

QUORVEL_BACKENDS(CardWindowTest);

} // namespace
