/*
 * Tests Ttsfm, a non-modal message box. start() shows it with the text in Label1 and a busy
 * indicator whose maximum is 0. Return closes it, and stop() hides it and gives the indicator a
 * nonzero maximum.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include "widgets/ttsfm.h"

using namespace quorvel;

namespace {

TEST(Ttsfm, ShowsTheTextWhileBusyAndClosesOnEnter)
{
    Ttsfm box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("信息提示框"));
    box.start(QStringLiteral("系统正在初始化数据库,请稍候..."));
    EXPECT_TRUE(box.isVisible());
    EXPECT_FALSE(box.isModal());
    EXPECT_EQ(
        box.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("系统正在初始化数据库,请稍候..."));
    EXPECT_EQ(box.indicator()->maximum(), 0); // busy
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_FALSE(box.isVisible());

    box.start(QStringLiteral("x"));
    box.stop();
    EXPECT_FALSE(box.isVisible());
    EXPECT_NE(box.indicator()->maximum(), 0);
}

} // namespace
