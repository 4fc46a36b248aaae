/*
 * Checks that columnWidth reports a column's declared varchar length from the table descriptions,
 * matching names without regard to case and giving 0 for columns that are not varchar or not
 * known. It also checks that fitText removes NUL characters from its argument in place and counts
 * characters rather than UTF-16 units, returning an empty string when the text fits and a message
 * naming the field when it is too long.
 */
#include <gtest/gtest.h>

#include "core/columnwidth.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

TEST(ColumnWidth, ReadsVarcharWidthsFromTheTableDescriptions)
{
    const struct {
        QString table, column;
        int width;
    } cases[] = {
        {u"ftb"_s, u"sgdh"_s, 30},
        {u"FTB"_s, u"Fwy"_s, 40}, // names ignore case, as SQL does
        {u"fwydjb"_s, u"ygxm"_s, 40},
        {u"ftb"_s, u"yj"_s, 0}, // money
        {u"ftb"_s, u"nosuch"_s, 0},
        {u"nosuch"_s, u"fjh"_s, 0},
    };
    // Each failing case prints its table and column, so one bad row in the table is easy to spot.
    for (const auto &c : cases)
        EXPECT_EQ(columnWidth(c.table, c.column), c.width) << c.table.toStdString() << "." << c.column.toStdString();
}

TEST(ColumnWidth, FitTextDropsNulAndCountsCharacters)
{
    // 29 characters plus one outside the Basic Multilingual Plane make 30 characters, exactly the
    // 30 allowed for ftb.sgdh, although they take 31 UTF-16 units; the trailing NUL must not
    // count.
    QString fits = QString(29, u'船') + QString::fromUcs4(U"\U00020000") + QChar(u'\0');
    EXPECT_EQ(fitText(fits, u"ftb"_s, u"sgdh"_s, u"手工单号"_s), QString());
    EXPECT_EQ(fits.size(), 31); // the NUL is gone; the last character takes two UTF-16 units

    // 31 characters is one over the limit, so the message built from the field caption comes back.
    QString tooLong = QString(31, u'船');
    EXPECT_EQ(fitText(tooLong, u"ftb"_s, u"sgdh"_s, u"手工单号"_s), u"手工单号长度不能超过30个字符！");
}

} // namespace
