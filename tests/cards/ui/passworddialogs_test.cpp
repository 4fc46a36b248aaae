/*
 * Drives the two password dialogs through their real widgets with QTest key events.
 * RecordingMessages captures any message box, so refusals can be compared as text. Tmmlr99_fm asks
 * for a new password twice, and Tmmlr1_fm also asks for the old one. Each case builds a fresh
 * dialog, types into line edits found by object name, then presses btnOk or Return and reads the
 * result accessor, which stays empty when the dialog refused. The table-driven tests pin the order
 * of the checks: only the first failing rule's message is shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "cards/ui/tmmlr1_fm.h"
#include "cards/ui/tmmlr99_fm.h"
#include "support/recordingmessages.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Rows follow the dialog's check order. Each row passes every earlier check and fails the next
// one: first an empty new password, then an empty confirmation, then a mismatch, and finally an
// accepted pair.
TEST(NewPasswordDialogTest, ChecksInOrderAndHandsBackTheConfirmedPassword)
{
    struct Case {
        const char *typed;
        const char *confirmed;
        const char *refusal; // empty: accepted
    };
    const Case cases[] = {
        {"", "", "请输入新确认密码！"},
        {"123", "", "请重输确认密码！"},
        {"123", "124", "新密码与确认密码不相符,请重输！"},
        {"123", "123", ""},
    };
    for (const Case &c : cases) {
        // The loop body is shared by all rows, so SCOPED_TRACE labels any failure with the typed
        // and confirmed pair, e.g. "123/124".
        SCOPED_TRACE(c.typed + std::string("/") + c.confirmed);
        // A fresh recorder per row means the messages raised by this row's click are compared on
        // their own, without carrying over from earlier rows.
        RecordingMessages messages;
        Tmmlr99_fm dialog;
        auto *edit2 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
        auto *edit3 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"));
        ASSERT_TRUE(edit2 && edit3);
        // The new-password box takes at most 6 characters and masks them.
        EXPECT_EQ(edit2->maxLength(), 6);
        EXPECT_EQ(edit2->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit2, QString::fromLatin1(c.typed));
        QTest::keyClicks(edit3, QString::fromLatin1(c.confirmed));
        // A password-echo box shows one mask character per typed character. Comparing against a
        // run of '*' of the same length checks that the confirmation box is masked too; with "124"
        // that is three stars.
        EXPECT_EQ(edit3->displayText(), QString(edit3->text().size(), u'*'));
        dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        // An empty refusal string marks the accepted row, because *c.refusal is zero only when the
        // string is "".
        if (*c.refusal) {
            EXPECT_EQ(messages.shown, QStringList {QString::fromUtf8(c.refusal)});
            // password() is tested as a boolean here: on refusal it must hold no value, while on
            // acceptance it compares equal to the typed text.
            EXPECT_FALSE(dialog.password());
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(dialog.password(), QStringLiteral("123"));
        }
    }
}

// The dialog is shown and made active first, because focus only moves between widgets in an active
// window, and this test checks hasFocus.
TEST(NewPasswordDialogTest, NewPasswordBoxTakesOnlyDigitsAndEnterMovesOn)
{
    RecordingMessages messages;
    Tmmlr99_fm dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *edit2 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *edit3 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    edit2->setFocus();
    // Three keys are sent, but the letter is dropped and "12" remains, so the box accepts digits
    // only.
    QTest::keyClicks(edit2, QStringLiteral("1a2"));
    EXPECT_EQ(edit2->text(), QStringLiteral("12"));
    // Return in the new-password box moves focus to the confirmation box. Return there acts like
    // OK, so password() is set without a click.
    QTest::keyClick(edit2, Qt::Key_Return);
    EXPECT_TRUE(edit3->hasFocus());
    QTest::keyClicks(edit3, QStringLiteral("12"));
    QTest::keyClick(edit3, Qt::Key_Return);
    EXPECT_EQ(dialog.password(), QStringLiteral("12"));
}

// The checks run in the same order as in the new-password dialog, with one rule in front: an empty
// old password is refused even when the new pair matches.
TEST(PasswordChangeDialogTest, ChecksInOrderAndHandsBackTheOldAndTheConfirmedPassword)
{
    struct Case {
        const char *old;
        const char *typed;
        const char *confirmed;
        const char *refusal; // empty: accepted
    };
    const Case cases[] = {
        {"", "1", "1", "请重输新密码！"},
        {"9", "", "", "请输入新确认密码！"},
        {"9", "12", "", "请重输确认密码！"},
        {"9", "12", "13", "新密码与确认密码不相符,请重输！"},
        {"9", "12", "12", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.old) + "/" + c.typed + "/" + c.confirmed);
        RecordingMessages messages;
        Tmmlr1_fm dialog;
        // Edit1..Edit3 are found by names built with arg(i + 1): Edit1 holds the old password,
        // Edit2 the new one and Edit3 the confirmation. All three allow 7 characters, one more
        // than the new-password dialog.
        QLineEdit *boxes[3] {};
        for (int i = 0; i < 3; ++i) {
            boxes[i] = dialog.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i + 1));
            ASSERT_TRUE(boxes[i]);
            EXPECT_EQ(boxes[i]->maxLength(), 7);
        }
        QTest::keyClicks(boxes[0], QString::fromLatin1(c.old));
        QTest::keyClicks(boxes[1], QString::fromLatin1(c.typed));
        QTest::keyClicks(boxes[2], QString::fromLatin1(c.confirmed));
        // Every box is masked, the old password's included.
        for (QLineEdit *box : boxes)
            EXPECT_EQ(box->displayText(), QString(box->text().size(), u'*'));
        dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        if (*c.refusal) {
            EXPECT_EQ(messages.shown, QStringList {QString::fromUtf8(c.refusal)});
            EXPECT_FALSE(dialog.passwords());
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            // passwords() returns the old and the confirmed new password as one optional value.
            // The ASSERT guards the dereferences below.
            ASSERT_TRUE(dialog.passwords());
            EXPECT_EQ(dialog.passwords()->oldPassword, QStringLiteral("9"));
            EXPECT_EQ(dialog.passwords()->newPassword, QStringLiteral("12"));
        }
    }
}

// The opener sits in the screen's top-left corner, so a dialog centred on its parent would land
// near there. The check compares against the centre of the screen's available area instead.
TEST(PasswordChangeDialogTest, TakesDigitsOnlyMovesOnWithEnterAndOpensInTheMiddleOfTheScreen)
{
    RecordingMessages messages;
    QWidget opener; // in a corner: the dialog still opens in the middle of the screen
    opener.setGeometry(0, 0, 200, 150);
    opener.show();
    Tmmlr1_fm dialog(&opener);
    dialog.setStatus(QStringLiteral("状态"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const QPoint middle = dialog.screen()->availableGeometry().center();
    // A tolerance of 2 pixels in Manhattan distance allows for rounding when an odd width or
    // height is halved.
    EXPECT_LE((dialog.frameGeometry().center() - middle).manhattanLength(), 2);

    auto *edit1 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *edit2 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
    auto *edit3 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"));
    edit1->setFocus();
    // Return in an empty old-password box keeps focus there; focus moves on only once something
    // has been typed.
    QTest::keyClick(edit1, Qt::Key_Return); // empty: stays
    EXPECT_TRUE(edit1->hasFocus());
    QTest::keyClicks(edit1, QStringLiteral("1a"));
    EXPECT_EQ(edit1->text(), QStringLiteral("1"));
    // Unlike the new-password dialog, this dialog also shows a message when it rejects a key. Here
    // it is shown once, for the single rejected letter.
    EXPECT_EQ(messages.shown, QStringList {QStringLiteral("密码为数字且最长为7位")});
    QTest::keyClick(edit1, Qt::Key_Return);
    EXPECT_TRUE(edit2->hasFocus());
    QTest::keyClicks(edit2, QStringLiteral("2.5"));
    EXPECT_EQ(edit2->text(), QStringLiteral("25")); // the point is not a digit
    QTest::keyClick(edit2, Qt::Key_Return);
    EXPECT_TRUE(edit3->hasFocus());
    QTest::keyClicks(edit3, QStringLiteral("2x5"));
    EXPECT_EQ(edit3->text(), QStringLiteral("25"));
    // Return in the last box acts like OK and fills passwords().
    QTest::keyClick(edit3, Qt::Key_Return);
    ASSERT_TRUE(dialog.passwords());
    EXPECT_EQ(dialog.passwords()->newPassword, QStringLiteral("25"));
}

} // namespace
