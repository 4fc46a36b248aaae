/*
 * Checks that installQtTranslations loads Qt's own Chinese texts. Before the call, OK is
 * untranslated; afterwards, the standard buttons and the print dialog title read Chinese.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTranslator>

#include "app/qttranslations.h"

using namespace quorvel;

namespace {

TEST(QtTranslationsTest, StandardButtonsAndDialogsReadChinese)
{
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), u"OK"); // nothing loaded yet

    QTranslator *translator = installQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "Qt's translations are not installed (qt6-translations-l10n)";

    QDialogButtonBox box(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), u"确定");
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"取消");
    EXPECT_TRUE(box.button(QDialogButtonBox::Yes)->text().startsWith(u"是"));
    EXPECT_TRUE(box.button(QDialogButtonBox::No)->text().startsWith(u"否"));
    EXPECT_EQ(QCoreApplication::translate("QPrintDialog", "Print"), u"打印");

    // Removing and deleting the translator lets later tests in the same process see the
    // untranslated texts again.
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

} // namespace
