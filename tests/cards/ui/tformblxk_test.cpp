/*
 * Tests the card-issuing window TFormblxk against a database fixture, once per backend. open()
 * builds the window from the fixture context and swaps both password dialogs for lambdas. Each
 * lambda logs which dialog was asked ("new" or "change") and returns whatever the test stored in
 * newPassword or passwords; an unset optional plays a dialog closed without an answer. The tests
 * type and click through named widgets. They then check the rows written to fkb and the voucher
 * tables, the recorded messages, and the vouchers sent to RecordingPrintService, either printed or
 * previewed.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "cards/cardissuefixture.h"
#include "cards/ui/tformblxk.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "support/widgettest.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

class BlxkWindowTest : public CardIssueFixture {
protected:
    // Opens the window, active, with the password dialogs replaced by scripted answers.
    std::unique_ptr<TFormblxk> open()
    {
        auto w = std::make_unique<TFormblxk>(context());
        // The lambdas capture this, so they read newPassword and passwords when the window calls
        // them, not when open() runs. A test may therefore set the answers after opening.
        w->setNewPasswordDialog([this](QWidget *) {
            dialogs << u"new"_s;
            return newPassword;
        });
        w->setPasswordChangeDialog([this](QWidget *) {
            dialogs << u"change"_s;
            return passwords;
        });
        w->show();
        QApplication::setActiveWindow(w.get());
        // EXPECT is used rather than ASSERT because ASSERT cannot appear in a function that
        // returns a value. A window that fails to activate is still returned, and later focus
        // checks fail.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    static void choose(QWidget &w, const QString &type)
    {
        auto *box = child<QComboBox>(w, u"ComboBox1"_s);
        // findText returns -1 for an unknown type, which clears the selection instead of failing
        // here.
        box->setCurrentIndex(box->findText(type));
    }
    static QLineEdit *edit(QWidget &w, const char *name) { return child<QLineEdit>(w, QLatin1String(name)); }

    QStringList dialogs;
    // While unset, the new-password dialog answers as if it were closed without a password.
    std::optional<QString> newPassword;
    std::optional<CardPasswords> passwords;
};

// storedLocked() is chosen, so issuing asks for a new password (dialogs becomes {"new"}) and
// stores it locked. The balance comes from the cash box.
TEST_P(BlxkWindowTest, IssuesAStoredValueCardAndPrintsItsVoucherDirectly)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    newPassword = u"1234"_s;
    const auto w = open();
    EXPECT_EQ(w->objectName(), u"Formblxk");
    auto *type = child<QComboBox>(*w, u"ComboBox1"_s);
    ASSERT_TRUE(type);
    EXPECT_EQ(type->count(), 4);
    // The type list opens with nothing selected and holds the focus, so a type is picked first.
    EXPECT_EQ(type->currentIndex(), -1);
    EXPECT_TRUE(type->hasFocus());
    EXPECT_EQ(edit(*w, "Edit6")->text(), u"2026-07-14 10:30:00");
    // Edit3 is hidden, yet another test relies on it still holding the last shown card's identity
    // number.
    EXPECT_FALSE(edit(*w, "Edit3")->isVisible());

    // A plain type hides and zeroes the amounts; a stored-value type brings them back empty.
    choose(*w, plain());
    EXPECT_FALSE(edit(*w, "Edit7")->isVisible());
    EXPECT_EQ(edit(*w, "Edit8")->text(), u"0");
    choose(*w, storedLocked());
    EXPECT_TRUE(edit(*w, "Edit7")->isVisible());
    EXPECT_TRUE(edit(*w, "Edit7")->text().isEmpty());

    // Enter walks number, name, phone and cash; the cash is copied to the spendable box.
    QLineEdit *number = edit(*w, "Edit1");
    number->setFocus();
    // The number is typed with spaces around it; the stored khkh is "C100", so the value is
    // trimmed.
    QTest::keyClicks(number, u" C100 "_s);
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_TRUE(edit(*w, "Edit2")->hasFocus());
    edit(*w, "Edit2")->setText(u"赵六"_s); // typed through an input method
    QTest::keyClick(edit(*w, "Edit2"), Qt::Key_Return);
    // Return in the phone box Edit5 jumps straight to the cash box Edit7.
    QTest::keyClick(edit(*w, "Edit5"), Qt::Key_Return);
    EXPECT_TRUE(edit(*w, "Edit7")->hasFocus());
    QTest::keyClicks(edit(*w, "Edit7"), u"1x00"_s); // the letter is dropped
    QTest::keyClick(edit(*w, "Edit7"), Qt::Key_Return);
    // Return in Edit7 copies the cash into Edit8 and moves focus there. "1x00" became "100", so
    // 100 is both the amount paid (xsje) and the amount credited (czje).
    EXPECT_EQ(edit(*w, "Edit8")->text(), u"100");
    EXPECT_TRUE(edit(*w, "Edit8")->hasFocus());
    // With CheckBox1 ticked the voucher goes straight to the printer. A later test leaves it
    // unticked and nothing is printed.
    child<QCheckBox>(*w, u"CheckBox1"_s)->setChecked(true);

    click(w.get(), u"BitBtn1"_s);
    EXPECT_EQ(dialogs, QStringList {u"new"_s});
    EXPECT_EQ(messages.shown, QStringList {issuetext::issuedStoredValue(u"100"_s)});

    const Row card = *db().selectOne(u"select * from fkb"_s);
    EXPECT_EQ(dbText(card.value(u"khkh"_s)), u"C100");
    EXPECT_EQ(dbText(card.value(u"khmc"_s)), u"赵六");
    // mm must equal locked("1234"), so the password is stored in locked form, not as typed.
    EXPECT_EQ(dbText(card.value(u"mm"_s)), locked(u"1234"_s));
    EXPECT_EQ(Money::fromVariant(card.value(u"ye"_s)), Money::fromString(u"100"));
    EXPECT_EQ(dbText(card.value(u"bkrq"_s)), u"2026-07-14 10:30:00");
    // Issuing writes one row each to bkpzh, to czpzb (with 100 paid and 100 credited) and to gsb
    // with gsflag 'N'.
    EXPECT_EQ(count(u"select count(*) from bkpzh where khkh='C100'"_s), 1);
    EXPECT_EQ(count(u"select count(*) from czpzb where khkh='C100' and xsje=100 and czje=100"_s), 1);
    EXPECT_EQ(count(u"select count(*) from gsb where khkh='C100' and gsflag='N'"_s), 1);

    // One printout and no preview, because the box was ticked.
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_TRUE(printer.previewed.isEmpty());
    EXPECT_EQ(printer.printed[0].pages[0].textsFrom(u"kh"_s), QStringList {u"C100"_s});

    // Ready for the next card: boxes emptied, the type kept and focused.
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_TRUE(edit(*w, "Edit2")->text().isEmpty());
    EXPECT_EQ(type->currentText(), storedLocked());
    EXPECT_TRUE(type->hasFocus());
}

// newPassword is left unset, so the dialog returns nothing. Issuing stops with no message and no
// row, and the typed number is kept for another try.
TEST_P(BlxkWindowTest, LeavingThePasswordDialogIssuesNothing)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    const auto w = open();
    choose(*w, plainLocked());
    edit(*w, "Edit1")->setText(u"C200"_s);
    click(w.get(), u"BitBtn1"_s);
    EXPECT_EQ(dialogs, QStringList {u"new"_s});
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(count(u"select count(*) from fkb"_s), 0);
    EXPECT_EQ(edit(*w, "Edit1")->text(), u"C200");
}

// The card is issued through the fixture with password "321". passwords scripts the change dialog
// to answer old "321" and new "654".
TEST_P(BlxkWindowTest, ShowsACardSavesItAndReprintsItsVoucher)
{
    RecordingMessages messages;
    RecordingPrintService printer;
    CardForm f = form(plainLocked(), u"P9"_s);
    f.khmc = u"钱七"_s;
    ASSERT_TRUE(issue(f, u"321"_s).ok());
    passwords = CardPasswords {u"321"_s, u"654"_s};
    const auto w = open();

    // Not shown first: refused.
    choose(*w, plainLocked());
    edit(*w, "Edit1")->setText(u"P9"_s);
    // BitBtn2 saves only a card that was loaded with BitBtn4; before that it is refused with
    // notLoaded().
    click(w.get(), u"BitBtn2"_s);
    EXPECT_EQ(messages.shown, QStringList {issuetext::notLoaded()});
    messages.shown.clear();

    click(w.get(), u"BitBtn4"_s);
    EXPECT_EQ(edit(*w, "Edit2")->text(), u"钱七");
    EXPECT_EQ(edit(*w, "Edit10")->text(), u"12-20");
    edit(*w, "Edit2")->setText(u"钱小七"_s);
    // Saving a loaded card runs the change dialog and stores the new password locked. The edited
    // name is kept and the number box is emptied.
    click(w.get(), u"BitBtn2"_s);
    EXPECT_EQ(dialogs, QStringList {u"change"_s});
    EXPECT_EQ(messages.shown, QStringList {u"修改成功"_s});
    EXPECT_EQ(storedPassword(u"P9"_s), locked(u"654"_s));
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='P9' and khmc='钱小七'"_s), 1);
    EXPECT_TRUE(edit(*w, "Edit1")->text().isEmpty());
    EXPECT_TRUE(printer.printed.isEmpty()); // the box was not ticked

    // "重打凭证" asks for the number and previews.
    messages.inputs = {u"P9"_s};
    auto *reprint = w->findChild<QAction *>(u"N1"_s);
    ASSERT_TRUE(reprint);
    EXPECT_EQ(reprint->text(), u"重打凭证");
    reprint->trigger();
    EXPECT_EQ(messages.asked, QStringList {u"请输入卡号"_s});
    ASSERT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.previewed[0].pages[0].textsFrom(u"ckr"_s), QStringList {u"钱小七"_s});
}

// The hidden identity and address boxes still hold the card shown last: a new card takes neither.
TEST_P(BlxkWindowTest, ANewCardIssuedAfterShowingAnotherStartsWithoutItsIdentityAndAddress)
{
    RecordingMessages messages;
    ASSERT_TRUE(issue(form(stored(), u"A001"_s, u"100"_s)).ok());
    // The identity number and address are set directly in the table, so loading A001 fills the
    // hidden Edit3 and the address box.
    db().exec(u"update fkb set sfzh='110101', addr='湖滨路1号' where khkh='A001'"_s);
    const auto w = open();
    choose(*w, stored());
    edit(*w, "Edit1")->setText(u"A001"_s);
    click(w.get(), u"BitBtn4"_s);
    ASSERT_EQ(edit(*w, "Edit3")->text(), u"110101");

    edit(*w, "Edit1")->setText(u"A002"_s);
    edit(*w, "Edit7")->setText(u"30"_s);
    edit(*w, "Edit8")->setText(u"30"_s);
    // Issuing A002 from the same window must write empty sfzh and addr to both fkb and czpzb,
    // leaving A001 as the only row with 110101.
    click(w.get(), u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {issuetext::issuedStoredValue(u"30"_s)});
    EXPECT_EQ(count(u"select count(*) from fkb where khkh='A002' and sfzh='' and addr=''"_s), 1);
    EXPECT_EQ(count(u"select count(*) from czpzb where khkh='A002' and sfzh=''"_s), 1);
    EXPECT_EQ(count(u"select count(*) from fkb where sfzh='110101'"_s), 1);
}

QUORVEL_BACKENDS(BlxkWindowTest);

} // namespace
