#include <gtest/gtest.h>

#include "core/routines.h"

using namespace quorvel;

namespace {

TEST(RoundToDecimals, RoundsTheExtendedProductHalfToEven)
{
    struct Case {
        int digits;
        double value;
        double expected;
    };
    const Case cases[] = {
        {0, 2.5, 2},
        {0, 3.5, 4},
        {0, -2.5, -2},
        {2, 0.125, 0.12},
        {2, 2.675, 2.67}, // the double just below 2.675
        {2, 1.005, 1.0},
        {1, 0.35, 0.3}, // 3.4999... in extended precision; a double product would be 3.5 and give 0.4
        {2, 12.3456, 12.35},
        {4, 1.23456789, 1.2346},
        {0, 1e15 + 0.5, 1e15},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.digits, c.value), c.expected) << c.digits << " " << c.value;
}

TEST(AmountToChineseUpper, WordsAmounts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"1001", "壹仟零壹元整"},
        {"100500", "壹拾万零伍佰元整"},
        {"120000", "壹拾贰万元整"},
        {"100000000", "壹亿元整"},
        {"12.5", "壹拾贰元伍角整"},
        {"12.05", "壹拾贰元零伍分"},
        {"10.5", "壹拾元伍角整"},
        {"0.5", "元伍角整"},
        {"", "整"},
        {"12.34", "壹拾贰元叁角肆分"},
        {"10.05", "壹拾元零伍分"},
        {"1000000", "壹佰万元整"},
        {"110000000", "壹亿壹仟万元整"},
        {"100001000", "壹亿零壹仟元整"},
        // A zero hundred-million digit keeps 亿 and takes no 万.
        {"1000000000", "壹拾亿元整"},
        {"1000010000", "壹拾亿零壹万元整"},
        {"1200000000", "壹拾贰亿元整"},
        {"9876543210.99", "玖拾捌亿柒仟陆佰伍拾肆万叁仟贰佰壹拾元玖角玖分"},
        // More than two decimals: rounded to cents first, half to even.
        {"1.005", "壹元整"},
        {"1.015", "壹元零贰分"},
        {"1.0051", "壹元零壹分"},
        {"12.3449", "壹拾贰元叁角肆分"},
        {"9.995", "壹拾元整"},
        {".995", "壹元整"},
        {"12.5000", "壹拾贰元伍角整"},
    };
    for (const auto &[amount, expected] : cases)
        EXPECT_EQ(AmountToChineseUpper(QString::fromUtf8(amount)), QString::fromUtf8(expected)) << amount;
}

TEST(FilterNumericKey, PassesDigitsDotBackspaceAndEscOnly)
{
    for (QChar c : QStringLiteral("0123456789.\b\x1b"))
        EXPECT_EQ(FilterNumericKey(c), c) << int(c.unicode());
    for (QChar c : QStringLiteral("a-+ ,，１\r"))
        EXPECT_TRUE(FilterNumericKey(c).isNull()) << int(c.unicode());
}

TEST(PinyinInitial, ReadsTheGb2312Ranges)
{
    const std::pair<const char *, char> cases[] = {
        {"啊", 'A'}, // 0xB0A1, first level-1 character
        {"澳", 'A'}, // 0xB0C4
        {"芭", 'B'}, // 0xB0C5
        {"贰", 'E'}, // 0xB7A1
        {"发", 'F'}, // 0xB7A2
        {"昔", 'X'}, // 0xCEF4
        {"选", 'X'}, // 0xD1A1: the former gap before Y
        {"雪", 'X'},
        {"迅", 'X'}, // 0xD1B8
        {"压", 'Y'}, // 0xD1B9
        {"匝", 'Z'}, // 0xD4D1
        {"座", 'Z'}, // 0xD7F9, last level-1 character
        {"选择题", 'X'}, // only the first character counts
        {"亍", 0}, // level 2 (0xD8A1)
        {"堃", 0}, // GBK only
        {"，", 0}, // full-width punctuation
        {"a", 0},
        {"9号", 0},
        {"", 0},
    };
    for (const auto &[text, expected] : cases) {
        const QChar got = PinyinInitial(QString::fromUtf8(text));
        if (expected == 0)
            EXPECT_TRUE(got.isNull()) << text << " gave " << int(got.unicode());
        else
            EXPECT_EQ(got, QChar(expected)) << text;
    }
}

TEST(HzSpell, SpellsItemNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"啤酒", "pj"},
        {"矿泉水", "kqs"},
        {"可乐500ml", "kl500ml"},
        {"青岛啤酒(大)", "qdpjd"},
        {"Coca Cola 可乐", "CocaColakl"},
        {"选学雪", "xxx"},
        {"冰淇淋", "bql"}, // 淇 is a level-2 character
        {"槟榔", "bl"},
        {"鲶鱼", "ny"},
        {"堃", "k"}, // outside GB2312
        {"炒河粉 ", "chf"},
        {"", ""},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(HzSpell(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

} // namespace
