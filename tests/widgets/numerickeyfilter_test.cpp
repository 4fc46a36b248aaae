/*
 * Checks that the filter drops letters, spaces and minus signs typed into a line edit, while
 * editing keys still work.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "widgets/numerickeyfilter.h"

using namespace quorvel;

namespace {

TEST(NumericKeyFilter, KeepsDigitsAndDotsOnly)
{
    QLineEdit edit;
    NumericKeyFilter::install(&edit);
    QTest::keyClicks(&edit, QStringLiteral("1a2.5 -x.3"));
    EXPECT_EQ(edit.text(), QStringLiteral("12.5.3")); // a second "." is not refused
    // Backspace drops the 3, leaving 12.5.; Left moves before the final dot; Delete then removes
    // it.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Left);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_EQ(edit.text(), QStringLiteral("12.5")); // Delete removed the last "."
}

} // namespace
