#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "app/windowregistry.h"
#include "core/commandcatalogue.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// Where a menu path of the guide leads: empty when a visible menu item is there.
QString checkPath(const QStringList &steps)
{
    if (steps.size() < 2)
        return u"no menu item"_s;
    if (steps[0] == u"帮助" && steps[1] == u"帮助")
        return {};
    const CommandEntry *menu = nullptr;
    for (const CommandEntry &e : commandCatalogue())
        if (e.isTopLevel() && e.caption == steps[0])
            menu = &e;
    if (!menu)
        return u"no menu "_s + steps[0];
    for (const CommandEntry &e : commandCatalogue()) {
        if (e.parent != menu->name || e.caption != steps[1])
            continue;
        if (e.hidden)
            return u"hidden"_s;
        if (!windowFactories().contains(e.window))
            return u"window not built"_s;
        return {};
    }
    return u"no item "_s + steps[1];
}

// The guide describes only commands the menus show: every menu path on its pages
// names a visible item of that menu.
TEST(HelpGuide, EveryMenuPathNamesAVisibleCommand)
{
    const QDir dir(QStringLiteral(QUORVEL_HELP_DIR));
    const QStringList pages = dir.entryList({u"*.html"_s}, QDir::Files);
    ASSERT_GE(pages.size(), 10);
    const QRegularExpression path(u"<span class=\"path\">([^<]*)</span>"_s);
    int paths = 0;
    for (const QString &page : pages) {
        QFile file(dir.filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        for (auto it = path.globalMatch(html); it.hasNext();) {
            const QString text = it.next().captured(1);
            const QStringList steps = text.split(u" → "_s);
            EXPECT_EQ(checkPath(steps), QString()) << page.toStdString() << ": " << text.toStdString();
            ++paths;
        }
    }
    EXPECT_GE(paths, 40);
}

} // namespace
