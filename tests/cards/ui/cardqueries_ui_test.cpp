#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "cards/cardqueries.h"
#include "cards/points.h"
#include "cards/refundpasswordfixture.h"
#include "cards/ui/cardquerywindow.h"
#include "cards/ui/tformjfdh.h"
#include "cards/ui/tformjfdhcx.h"
#include "support/recordingmessages.h"
#include "support/widgettest.h"
#include "widgets/rowsetmodel.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

class CardQueryWindows : public CardCounterTest {
protected:
    template<typename W, typename... Args> W *open(Args... args)
    {
        auto *w = new W(args..., AppContext {&db(), &m_session, m_settings.get()});
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }
    static void type(QWidget *w, const char *name, const QString &text)
    {
        child<QLineEdit>(*w, QLatin1String(name))->setText(text);
    }
    Money points(const QString &khkh)
    {
        return Money::fromVariant(db().scalar(u"select kdhzjf from fkb where khkh = :k"_s, {{u"k"_s, khkh}}));
    }
};

TEST_P(CardQueryWindows, QueryWindowListsTotalsClearsAndExports)
{
    for (const QString &khkh : {u"12"_s, u"120"_s, u"13"_s})
        addCard(khkh, u"普通卡"_s, u"888"_s);
    RecordingMessages messages;
    auto *w = open<CardQueryWindow>(CardQueryKind::Issued);
    EXPECT_EQ(w->objectName(), u"Formfkcx"_s);

    type(w, "Edit1", u"12"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(w->model()->rowCount(), 2);
    EXPECT_EQ(w->totals(), QStringList {u"2"_s});

    // Nothing found: the message, an empty list and no figure of the last query.
    type(w, "Edit1", u"9"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown, QStringList {u"没有您需要查询的数据!"_s});
    EXPECT_EQ(w->model()->rowCount(), 0);
    EXPECT_EQ(w->totals(), QStringList {QString()});

    // A birthday not of five characters stops the query.
    messages.shown.clear();
    type(w, "Edit1", u""_s);
    type(w, "Edit5", u"1-1"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(messages.shown.value(0), cardquerytext::badBirthday());
    EXPECT_EQ(w->model()->rowCount(), 0);

    messages.shown.clear();
    type(w, "Edit5", u""_s);
    QTemporaryDir dir;
    QString proposed;
    w->setSaveDialog([&](QWidget *, const QString &name) {
        proposed = name;
        return dir.filePath(u"cards"_s);
    });
    type(w, "Edit1", u"1"_s);
    click(w, u"BitBtn3"_s);
    EXPECT_EQ(proposed, u"会员表"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"cards.xls"_s)));
    EXPECT_EQ(messages.shown, QStringList {u"数据已经导出"_s});
    w->close();
}

TEST_P(CardQueryWindows, ExchangeThenReverseFromTheQueryWindow)
{
    addCard(u"P1"_s, u"普通卡"_s, u"888"_s);
    db().exec(u"update fkb set kdhzjf = 100 where khkh = 'P1'"_s);
    RecordingMessages messages;
    auto *w = open<TFormjfdh>();
    type(w, "Edit1", u"P1"_s);
    click(w, u"BitBtn1"_s);
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit6"_s)->text(), u"100"_s);
    EXPECT_EQ(child<QLineEdit>(*w, u"Edit3"_s)->text(), u"李四"_s);
    // The exchange stays bound to the card looked up, whatever the box holds now.
    type(w, "Edit1", u"OTHER"_s);
    type(w, "Edit7", u"30"_s);
    messages.answers = {true};
    click(w, u"BitBtn2"_s);
    EXPECT_EQ(messages.asked, QStringList {pointstext::askExchange(u"30"_s)});
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().endsWith(u"兑换成功!"_s));
    EXPECT_EQ(points(u"P1"_s), Money::fromString(u"70"));
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit1"_s)->text().isEmpty());
    EXPECT_TRUE(child<QLineEdit>(*w, u"Edit6"_s)->text().isEmpty());
    w->close();

    messages.shown.clear();
    messages.asked.clear();
    auto *q = open<TFormjfdhcx>();
    click(q, u"BitBtn1"_s);
    ASSERT_EQ(q->model()->rowCount(), 1);
    EXPECT_EQ(q->total(), u"30"_s);
    q->grid()->setCurrentIndex(q->model()->index(0, 0));
    messages.answers = {true};
    click(q, u"BitBtn3"_s);
    EXPECT_EQ(messages.asked, QStringList {pointstext::askReverse(u"P1"_s)});
    EXPECT_EQ(points(u"P1"_s), Money::fromString(u"100"));
    // The list is read again: the reversed row has left the "正常" list, without a message.
    EXPECT_EQ(q->model()->rowCount(), 0);
    EXPECT_TRUE(q->total().isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
    q->close();
}

QUORVEL_BACKENDS(CardQueryWindows);

} // namespace
