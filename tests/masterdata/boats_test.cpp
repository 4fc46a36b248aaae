/*
 * Tests the Boats class, which generates and edits boat rows in ftb. BoatNumbering checks the pure
 * numbering rules without a database: ranges, zero padding, letters and refusals. BoatsTest adds
 * the boat types and a Boats bound to the fixture's database and session. Its tests generate
 * batches and choose a type, which sets the session's setup price. They save grid rows through
 * table(), checking completion, duplicates and the in-use rule. They also set card ids and clear
 * all boats. Two tests use a second connection: one shows two PCs inserting the same boat, the
 * other shows a stale grid row that must not overwrite another PC's change.
 */
#include "masterdata/boats.h"
#include "masterdata/masterdatatest.h"
#include "masterdata/texts.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace Qt::StringLiterals;

namespace {

TEST(BoatNumbering, NumbersAndPadding)
{
    // Each case gives the from, to and letter texts with the expected numbers or refusal. With a
    // letter, the width of the from text sets the padding: 08..12 with B gives B08..B12, while
    // 8..12 gives B8..B12. Five digits with a letter is refused.
    const struct {
        const char *from, *to, *letter;
        QStringList numbers;
        QString refusal;
    } cases[] = {
        {"1", "3", "", {u"1"_s, u"2"_s, u"3"_s}, {}},
        {"08", "10", "", {u"8"_s, u"9"_s, u"10"_s}, {}}, // no padding without a letter
        {"8", "12", "B", {u"B8"_s, u"B9"_s, u"B10"_s, u"B11"_s, u"B12"_s}, {}}, // width 1: none
        {"08", "12", "B", {u"B08"_s, u"B09"_s, u"B10"_s, u"B11"_s, u"B12"_s}, {}},
        {"01", "3", "A", {u"A01"_s, u"A02"_s, u"A03"_s}, {}}, // the width is the from text's
        {"0098", "0100", "C", {u"C0098"_s, u"C0099"_s, u"C0100"_s}, {}},
        {"12345", "12346", "", {u"12345"_s, u"12346"_s}, {}},
        {"12345", "12346", "A", {}, boattext::letterWidth()},
        {"1", "12345", "A", {}, boattext::letterWidth()},
        {"5", "5", "", {u"5"_s}, {}},
        {"", "3", "", {}, boattext::incomplete()},
        {"1", "", "", {}, boattext::incomplete()},
        {"3", "1", "", {}, boattext::range()},
        {"1.5", "3", "", {}, boattext::notWholeNumber()},
    };
    // Every case uses the type 双人船, so the refusals here come only from the numbers and the
    // letter; the streamed texts name the failing case.
    for (const auto &c : cases) {
        const BoatNumbering n = Boats::numbering(
            {QString::fromUtf8(c.from), QString::fromUtf8(c.to), u"双人船"_s, QString::fromUtf8(c.letter)});
        EXPECT_EQ(n.refusal, c.refusal) << c.from << ".." << c.to << c.letter;
        EXPECT_EQ(n.numbers, c.numbers) << c.from << ".." << c.to << c.letter;
    }
    EXPECT_EQ(Boats::numbering({u"1"_s, u"3"_s, u" "_s, {}}).refusal, boattext::incomplete()); // no type

    // The letter list runs from A to Z without L, 25 letters in all.
    const QStringList letters = Boats::letters();
    EXPECT_EQ(letters.size(), 25);
    EXPECT_FALSE(letters.contains(u"L"_s));
    EXPECT_EQ(letters.first(), u"A");
    EXPECT_EQ(letters.last(), u"Z");
}

class BoatsTest : public MasterDataTest {
protected:
    // Runs as the fixture's setup: first the boat types, then a Boats bound to the fixture's
    // database and session.
    void prepare() override
    {
        addBoatTypes();
        m_boats = std::make_unique<Boats>(db(), m_session);
    }

    qint64 boatCount() { return count(u"select count(*) from ftb"_s); }

    // A grid row as typed.
    static TableRow typed(const QString &number, const QString &name, const QString &state = u"空闲"_s)
    {
        TableRow r;
        r.set(u"fjh"_s, number);
        r.set(u"fjmc"_s, name);
        r.set(u"fjzt"_s, state);
        r.set(u"ftlx"_s, u"双人船"_s);
        return r;
    }

    std::unique_ptr<Boats> m_boats;
};

TEST_P(BoatsTest, GeneratesMissingBoatsOnly)
{
    const BoatBatch batch {u"1"_s, u"3"_s, u"双人船"_s, {}};
    // Generating 1..3 stores three free boats, each named by its number plus the type, with bxfy
    // taken from the price passed in.
    const Outcome first = m_boats->generate(batch, Money::fromString(u"35"));
    EXPECT_TRUE(first.ok());
    EXPECT_EQ(first.text(), u"设置成功！");
    ASSERT_EQ(boatCount(), 3);
    const auto b = boat(u"2"_s);
    ASSERT_TRUE(b);
    EXPECT_EQ(dbText(b->value(u"fjmc"_s)), u"2 双人船");
    EXPECT_EQ(dbText(b->value(u"fjzt"_s)), u"空闲");
    EXPECT_EQ(dbText(b->value(u"ftlx"_s)), u"双人船");
    EXPECT_EQ(dbInt(b->value(u"edrs"_s)), 4);
    EXPECT_EQ(dbInt(b->value(u"sfjf"_s)), 1);
    EXPECT_EQ(dbInt(b->value(u"xybxs"_s)), 30);
    EXPECT_EQ(dbInt(b->value(u"dybxs"_s)), 60);
    EXPECT_EQ(dbInt(b->value(u"xh"_s)), 1);
    EXPECT_EQ(Money::fromVariant(b->value(u"bxfy"_s)), Money::fromString(u"35"));
    EXPECT_TRUE(b->value(u"jzsj"_s).isNull());
    EXPECT_TRUE(b->value(u"yj"_s).isNull());

    // Again, with a renamed boat standing in the way of one name: nothing new, no failure.
    db().exec(u"update ftb set fjh = 'X1' where fjh = '1'"_s);
    // Boats 2 and 3 already exist and X1 holds 1's name, so only boat 4 is added and the count
    // goes from 3 to 4.
    const Outcome again = m_boats->generate({u"1"_s, u"4"_s, u"双人船"_s, {}}, Money::fromString(u"35"));
    EXPECT_TRUE(again.ok());
    EXPECT_EQ(again.text(), u"设置成功！");
    EXPECT_EQ(boatCount(), 4);
    EXPECT_TRUE(boat(u"4"_s));
    EXPECT_FALSE(boat(u"1"_s)); // its name "1 双人船" is taken by X1

    // The lettered batch 08..10 with A gives A08, A09 and A10, which brings the count to 7.
    const Outcome lettered = m_boats->generate({u"08"_s, u"10"_s, u"四人船"_s, u"A"_s}, Money::fromString(u"50.5"));
    EXPECT_TRUE(lettered.ok());
    const auto a = boat(u"A09"_s);
    ASSERT_TRUE(a);
    EXPECT_EQ(dbText(a->value(u"fjmc"_s)), u"A09 四人船");
    EXPECT_EQ(Money::fromVariant(a->value(u"bxfy"_s)), Money::fromString(u"50.5"));

    // A reversed range is refused before anything is written, so the count stays at 7.
    const Outcome refused = m_boats->generate({u"3"_s, u"1"_s, u"双人船"_s, {}}, Money());
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.text(), u"开始房台号不能大于结束房台号！");
    EXPECT_EQ(boatCount(), 7);
}

TEST_P(BoatsTest, ChoosingATypeSetsTheSetupPrice)
{
    // Choosing a type returns its setup price and stores it in the session as a double; an empty
    // type resets both to zero.
    EXPECT_EQ(m_boats->chooseType(u"四人船"_s), Money::fromString(u"50.5"));
    EXPECT_DOUBLE_EQ(m_session.BoatSetupPrice, 50.5);
    EXPECT_EQ(m_boats->setupPrice(), Money::fromString(u"50.5"));
    EXPECT_EQ(m_boats->chooseType(QString()), Money());
    EXPECT_DOUBLE_EQ(m_session.BoatSetupPrice, 0.0);
    EXPECT_EQ(m_boats->types(), (QStringList {u"双人船"_s, u"四人船"_s}));
}

TEST_P(BoatsTest, NewGridRowsAreCompletedAndChecked)
{
    m_boats->chooseType(u"四人船"_s);
    TableRows &table = m_boats->table();

    // Rows missing the number, the name or the state are each refused with Silent status and store
    // nothing.
    for (const TableRow &incomplete :
        {typed(u"A01"_s, QString()), typed(QString(), u"A01 双人船"_s), typed(u"A01"_s, u"A01 双人船"_s, QString())}) {
        TableRow row = incomplete;
        EXPECT_EQ(table.save(row).status, Outcome::Status::Silent);
    }
    EXPECT_EQ(boatCount(), 0);

    seed::boat(db(), {.fjh = u"B01"_s, .fjmc = u"B01 双人船"_s, .fjzt = u"空闲"_s, .xh = 7});
    // The number is trimmed to A01 on save. With B01 seeded at xh 7, the new boat gets xh 8, and
    // edrs and bxfy come from the chosen 四人船.
    TableRow row = typed(u" A01 "_s, u"A01 双人船"_s);
    ASSERT_TRUE(table.save(row).ok());
    const auto stored = boat(u"A01"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(dbInt(stored->value(u"edrs"_s)), 4);
    EXPECT_EQ(dbInt(stored->value(u"xh"_s)), 8);
    EXPECT_EQ(dbInt(stored->value(u"sfjf"_s)), 0);
    EXPECT_EQ(dbInt(stored->value(u"xybxs"_s)), 30);
    EXPECT_EQ(dbInt(stored->value(u"dybxs"_s)), 60);
    EXPECT_EQ(Money::fromVariant(stored->value(u"bxfy"_s)), Money::fromString(u"50.5"));

    // Name and number clashes with the stored A01 are checked separately, each with its own
    // message; B01 and A01 remain the only boats.
    TableRow sameName = typed(u"A02"_s, u"A01 双人船"_s);
    EXPECT_EQ(table.save(sameName).text(), u"船名称相同不能保存！");
    TableRow sameNumber = typed(u"A01"_s, u"A01 大船"_s);
    EXPECT_EQ(table.save(sameNumber).text(), u"船号相同不能保存！");
    EXPECT_EQ(boatCount(), 2);
}

// Both PCs pass the check before either has stored the boat: the key refuses the second
// insert, and the second PC gets the rule's message, not a bare save failure.
TEST_P(BoatsTest, TheSameBoatFromTwoPcsGetsTheDuplicateMessage)
{
    // The first save happens inside an open transaction, so the second PC's check does not yet see
    // A01 and only the key stops its insert.
    Transaction first(db());
    TableRow mine = typed(u"A01"_s, u"A01 双人船"_s);
    ASSERT_TRUE(m_boats->table().save(mine).ok());
    const Outcome theirs = secondPcSaves(first, [&](Tdbhouse &pc2) {
        TableRow row = typed(u"A01"_s, u"A01 双人船"_s);
        return Boats(pc2, m_session).table().save(row);
    });
    EXPECT_EQ(theirs.status, Outcome::Status::Refused);
    EXPECT_EQ(theirs.text(), u"船名称相同不能保存！");
    EXPECT_EQ(boatCount(), 1);
}

TEST_P(BoatsTest, EditedRowsAreCheckedLikeNewOnes)
{
    m_boats->generate({u"1"_s, u"2"_s, u"双人船"_s, {}}, Money::fromString(u"35"));
    db().exec(u"update ftb set xh = 5 where fjh = '1'"_s);
    TableRows &table = m_boats->table();
    // Reloads the table on every call and returns a copy of the row with that number, or an empty
    // row if there is none.
    auto row = [&](const QString &number) {
        for (const TableRow &r : table.load()) {
            if (r.text(u"fjh"_s) == number)
                return r;
        }
        return TableRow();
    };

    // A blank number is refused silently, as it is for new rows.
    TableRow blank = row(u"1"_s);
    blank.set(u"fjh"_s, u" "_s);
    EXPECT_EQ(table.save(blank).status, Outcome::Status::Silent);
    TableRow clash = row(u"1"_s);
    clash.set(u"fjh"_s, u"2"_s);
    EXPECT_EQ(table.save(clash).text(), u"船号相同不能保存！");
    clash = row(u"1"_s);
    clash.set(u"fjmc"_s, u"2 双人船"_s);
    EXPECT_EQ(table.save(clash).text(), u"船名称相同不能保存！");

    // A free boat may be renumbered and renamed; its sequence number and price stay.
    TableRow renamed = row(u"1"_s);
    renamed.set(u"fjh"_s, u"A1"_s);
    renamed.set(u"fjmc"_s, u"A1 双人船"_s);
    // A blank edrs does not overwrite the stored 4.
    renamed.set(u"edrs"_s, QString());
    ASSERT_TRUE(table.save(renamed).ok());
    auto stored = boat(u"A1"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(dbInt(stored->value(u"xh"_s)), 5);
    EXPECT_EQ(dbInt(stored->value(u"edrs"_s)), 4);
    EXPECT_EQ(Money::fromVariant(stored->value(u"bxfy"_s)), Money::fromString(u"35"));

    // An occupied boat keeps its number and name, but other columns can change.
    db().exec(u"update ftb set fjzt = '占用', zdlsh = 'XH1' where fjh = 'A1'"_s);
    TableRow busy = row(u"A1"_s);
    busy.set(u"fjh"_s, u"A9"_s);
    EXPECT_EQ(table.save(busy).text(), u"该船正在使用中，不能修改船号和名称！");
    busy = row(u"A1"_s);
    busy.set(u"fjmc"_s, u"A1 大船"_s);
    EXPECT_EQ(table.save(busy).text(), u"该船正在使用中，不能修改船号和名称！");
    busy = row(u"A1"_s);
    busy.set(u"edrs"_s, u"6"_s);
    EXPECT_TRUE(table.save(busy).ok());
    EXPECT_EQ(dbInt(boat(u"A1"_s)->value(u"edrs"_s)), 6);

    // A free boat with lines still staged under its number is in use as well.
    db().exec(u"insert into ftjzmxlsb(fjh, xmmc) values('2', '矿泉水')"_s);
    TableRow staged = row(u"2"_s);
    staged.set(u"fjh"_s, u"B2"_s);
    EXPECT_EQ(table.save(staged).text(), u"该船正在使用中，不能修改船号和名称！");
    EXPECT_TRUE(boat(u"2"_s));
}

TEST_P(BoatsTest, CardIdsAndClearing)
{
    m_boats->generate({u"1"_s, u"2"_s, u"双人船"_s, {}}, Money());
    const qint64 iid = dbInt(db().scalar(u"select iid from ftb where fjh = '2'"_s));
    // The card id is trimmed before it is stored; an empty id clears it, and an unknown iid makes
    // the call fail.
    ASSERT_TRUE(m_boats->setCardId(iid, u" 0012345678 "_s).ok());
    EXPECT_EQ(dbText(boat(u"2"_s)->value(u"snr"_s)), u"0012345678");
    ASSERT_TRUE(m_boats->setCardId(iid, QString()).ok());
    EXPECT_EQ(dbText(boat(u"2"_s)->value(u"snr"_s)), QString());
    EXPECT_FALSE(m_boats->setCardId(iid + 100, u"1"_s).ok());

    EXPECT_EQ(m_boats->count(), 2);
    // clearAll removes both generated boats.
    m_boats->clearAll();
    EXPECT_EQ(m_boats->count(), 0);
}

TEST_P(BoatsTest, StaleGridRowDoesNotUndoAnotherPcsChange)
{
    seed::boat(db(), {.fjh = u"A01"_s, .fjmc = u"A01 双人船"_s, .fjzt = u"空闲"_s, .ftlx = u"双人船"_s, .edrs = 4});
    QList<TableRow> rows = m_boats->table().load();
    ASSERT_EQ(rows.size(), 1);
    // Another PC opens the boat while the setup grid still shows it free.
    secondConnection()->exec(u"update ftb set fjzt = '占用', zdlsh = 'XH2612100010001' where fjh = 'A01'"_s);
    TableRow &row = rows[0];
    // Only the card id is edited in the stale row; the save keeps the other PC's fjzt and zdlsh
    // instead of writing back the values it loaded.
    row.set(u"snr"_s, u"CARD-7"_s);
    EXPECT_TRUE(m_boats->table().save(row).ok());
    const auto stored = boat(u"A01"_s);
    ASSERT_TRUE(stored);
    EXPECT_EQ(dbText(stored->value(u"fjzt"_s)), u"占用");
    EXPECT_EQ(dbText(stored->value(u"zdlsh"_s)), u"XH2612100010001");
    EXPECT_EQ(dbText(stored->value(u"snr"_s)), u"CARD-7");
}

// Instantiates the parameterised BoatsTest cases through the project's backend macro.
QUORVEL_BACKENDS(BoatsTest);

} // namespace
