/*
 * Tests the help button in three cases: the guide opens, there is no help folder, or no viewer
 * opens the guide. RecordingHelp supplies whether the guide exists and whether the viewer
 * succeeds, and records the URLs handed to it; RecordingMessages records the texts shown.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "support/recordinghelp.h"
#include "support/recordingmessages.h"
#include "widgets/helpbutton.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct HelpCase {
    const char *name;
    bool withGuide;
    bool viewerOpens;
    bool asksToOpen;
    QString message; // empty: none
};

class HelpTest : public testing::TestWithParam<HelpCase> { };

TEST_P(HelpTest, HelpButtonOpensTheGuideOrSaysWhyNot)
{
    const HelpCase &c = GetParam();
    RecordingMessages messages;
    RecordingHelp help(c.withGuide, c.viewerOpens);
    QWidget window;
    QPushButton *button = makeHelpButton(&window);
    EXPECT_EQ(button->objectName(), u"btnHelp");
    EXPECT_EQ(button->text(), u"帮助&H");

    button->click();

    if (c.asksToOpen)
        EXPECT_EQ(help.opened, QList<QUrl> {QUrl::fromLocalFile(help.indexFile())});
    else
        EXPECT_TRUE(help.opened.isEmpty());
    // Without a viewer the message names the guide's file, to be opened by hand.
    QString expected = c.message;
    // With a guide but no working viewer, the expected text is the case's message followed by the
    // guide's index file path.
    if (c.withGuide && !c.viewerOpens)
        expected += help.indexFile();
    EXPECT_EQ(messages.shown, expected.isEmpty() ? QStringList {} : QStringList {expected});
}

// The lambda uses each case's name member to label its instance in test output.
INSTANTIATE_TEST_SUITE_P(Cases, HelpTest,
    testing::Values(HelpCase {"GuideOpens", true, true, true, {}},
        HelpCase {"NoHelpFolder", false, true, false, QStringLiteral("帮助文件不存在！")},
        HelpCase {"NoViewer", true, false, true, QStringLiteral("无法打开帮助文件！请用网页浏览器打开：")}),
    [](const testing::TestParamInfo<HelpCase> &info) { return info.param.name; });

} // namespace
