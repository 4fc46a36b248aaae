#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cards/ui/tmmlr99_fm.h"
#include "support/recordingmessages.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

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
        SCOPED_TRACE(c.typed + std::string("/") + c.confirmed);
        RecordingMessages messages;
        Tmmlr99_fm dialog;
        auto *edit2 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit2"));
        auto *edit3 = dialog.findChild<QLineEdit *>(QStringLiteral("Edit3"));
        ASSERT_TRUE(edit2 && edit3);
        EXPECT_EQ(edit2->maxLength(), 6);
        EXPECT_EQ(edit2->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit2, QString::fromLatin1(c.typed));
        QTest::keyClicks(edit3, QString::fromLatin1(c.confirmed));
        dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        if (*c.refusal) {
            EXPECT_EQ(messages.shown, QStringList {QString::fromUtf8(c.refusal)});
            EXPECT_FALSE(dialog.password());
        } else {
            EXPECT_TRUE(messages.shown.isEmpty());
            EXPECT_EQ(dialog.password(), QStringLiteral("123"));
        }
    }
}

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
    QTest::keyClicks(edit2, QStringLiteral("1a2"));
    EXPECT_EQ(edit2->text(), QStringLiteral("12"));
    QTest::keyClick(edit2, Qt::Key_Return);
    EXPECT_TRUE(edit3->hasFocus());
    QTest::keyClicks(edit3, QStringLiteral("12"));
    QTest::keyClick(edit3, Qt::Key_Return);
    EXPECT_EQ(dialog.password(), QStringLiteral("12"));
}

} // namespace
