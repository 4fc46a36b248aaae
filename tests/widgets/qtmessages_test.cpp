/*
 * Checks how message boxes get their captions. messageCaption maps a message text, the box's own
 * caption and a list of window object names to the caption shown. QtMessages::captionFor reads the
 * window from the widget that has focus. QtMessages::makeBox makes a box wide enough for its
 * caption. The tests build real widgets, so a QApplication has to exist before they run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

#include "core/messagecaptions.h"
#include "widgets/qtmessages.h"

using namespace quorvel;
using namespace Qt::StringLiterals;

namespace {

// One row of the table: the inputs to messageCaption and the caption it should return.
struct CaptionCase {
    const char *text;
    const char *box; // the box's own caption
    const char *window; // objectName of the window showing it; nullptr: none
    const char *caption;
};

TEST(MessageCaptions, EachTextGetsTheCaptionNamedForItInItsWindow)
{
    const CaptionCase cases[] = {
        {"请先进行查询！", "提示", nullptr, "系统"},
        {"会员不存在!", "提示", nullptr, "卡系统"},
        {"你已经挂失了此卡！", "提示", "Formgsk", "卡系统"},
        {"你是否真的要挂失此卡?", "询问", "Formgsk", "系统"},
        {"请输入密码！", "提示", "Formgsk", "IC系统"},
        {"请输入密码！", "提示", "Formgsbb", "系统"},
        {"请输入密码！", "提示", "Formjfdh", "提示"}, // named only in the loss windows
        {"原始密码不能为空!", "提示", "dgdwfm", "IC卡系统"},
        {"原始密码不能为空!", "提示", "dgdwfmtk", "系统"},
        {"没有您需要查询的数据！", "提示", "Formgsk", "系统提示"},
        {"没有您需要查询的数据！", "提示", "Formmrcx", "提示"},
        {"退卡完成!应退金额为：120.5", "提示", "dgdwfmtk", "系统"},
        {"系统初始化完毕!", "提示", nullptr, "系统提示"},
        {"您确定要初始化吗？", "询问", nullptr, "提示"},
        {"修改成功", "提示", nullptr, "提示"},
        {"修改成功", "Wendrel", nullptr, "Wendrel"},
    };
    for (const CaptionCase &c : cases) {
        // Several rows share a text, so each failure is tagged with the text being checked.
        SCOPED_TRACE(c.text);
        // The named window comes before "Formmain", so the expected caption must come from the
        // named window even with another window listed. With no window the list is empty, which
        // checks the caption chosen when no window is known.
        const QStringList windows = c.window ? QStringList {QString::fromUtf8(c.window), u"Formmain"_s} : QStringList();
        EXPECT_EQ(
            messageCaption(QString::fromUtf8(c.text), QString::fromUtf8(c.box), windows), QString::fromUtf8(c.caption));
    }
    // The call without a window list returns productTitleCaption() for this text.
    EXPECT_EQ(messageCaption(u"员工充值不能为空！"_s, u"提示"_s), productTitleCaption());
}

// The window is the one holding the focus when the box is shown.
TEST(QtMessagesTest, TheFocusedWindowChoosesBetweenCaptions)
{
    // The text and the box caption are the same in both runs, so only the focused window's object
    // name can lead to the two different captions.
    for (const auto &[window, caption] : {std::pair {"Formgsqx", "IC系统"}, std::pair {"Formgsbb", "系统"}}) {
        QWidget w;
        w.setObjectName(QString::fromUtf8(window));
        auto *box = new QLineEdit(&w);
        w.show();
        // QApplication::focusWidget reports focus only within the active window, so the window is
        // activated first. The ASSERT ends the run if focus did not land, so a wrong caption is
        // not blamed on captionFor.
        QApplication::setActiveWindow(&w);
        box->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(QtMessages::captionFor(u"请输入密码！"_s, u"提示"_s), QString::fromUtf8(caption));
    }
}

// A short text in a box whose caption, with the program's name the desktop adds, is long.
TEST(QtMessagesTest, EveryBoxIsWideEnoughForItsCaption)
{
    // The display name is saved here and restored at the end, so the change does not carry over
    // into other tests.
    const QString name = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(u"Wendrel"_s);
    for (const QString &caption : {u"IC卡系统"_s, u"系统提示"_s, u"Wendrel"_s, u"提示"_s}) {
        SCOPED_TRACE(caption.toStdString());
        const auto box = QtMessages::makeBox(nullptr, QMessageBox::Information, caption, u"修改成功"_s);
        box->show();
        EXPECT_EQ(box->windowTitle(), caption);
        EXPECT_GE(box->width(), QtMessages::titleWidth(caption));
        // This keeps titleWidth from returning just the text's own width, which would let the
        // width check above pass without proving anything.
        EXPECT_GT(QtMessages::titleWidth(caption), QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 100);
        box->hide();
    }
    QGuiApplication::setApplicationDisplayName(name);
}

} // namespace
