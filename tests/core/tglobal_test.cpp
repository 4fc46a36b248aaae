/*
 * Tests TGlobal, which loads settings from a [Judge] section and a database section of an ini file
 * in its constructor and writes them back with Save. The cases cover the defaults when no file
 * exists and the fixed key order Save writes. They also cover lenient reading (any letter case, a
 * byte-order mark, CRLF, blanks around '=', the first of duplicate keys winning) and keeping
 * sections TGlobal does not own. The rest check that repeated saves change nothing, that the ini
 * path comes from the program path, and that an unwritable file raises std::runtime_error.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/tglobal.h"

using namespace quorvel;

namespace {

QString readAll(const QString &path)
{
    QFile f(path);
    // The result of open is ignored: a missing file reads as empty text.
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

void write(const QString &path, const QString &text)
{
    QFile f(path);
    // ASSERT_TRUE inside a void helper returns only from write; the calling test keeps running
    // with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

TEST(TGlobal, NoFileGivesTheDefaults)
{
    QTemporaryDir dir;
    TGlobal g(dir.filePath(QStringLiteral("quorvel.ini")));
    EXPECT_EQ(g.str_server, u"127.0.0.1");
    EXPECT_EQ(g.strjczy, u"admin");
    EXPECT_EQ(g.strsfjr, u"是");
    EXPECT_EQ(g.strleft, u"1");
    EXPECT_EQ(g.database.driver, u"sqlite");
    EXPECT_EQ(g.database.port, u"8829");
}

TEST(TGlobal, FirstSaveWritesAllEighteenKeysInOrderUnderJudge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorvel.ini"));
    {
        TGlobal g(path);
        g.strjczy = QStringLiteral("007");
        g.Save();
    }
    const QStringList lines = readAll(path).split(u'\n');
    // At least 19 lines: the section header and the eighteen keys.
    ASSERT_GE(lines.size(), 19);
    EXPECT_EQ(lines[0], u"[Judge]");
    const QStringList expected
        = {"server_name", "strfd", "strtmd", "stryfje", "strtq", "strwq", "strmj", "strhelptell", "strcpdz", "strdy40",
            "strdy10", "strcg30", "strzdsj", "strsfjr", "str_server", "strjczy", "strjdyz", "strleft"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(lines[i + 1].startsWith(expected[i] + u'=')) << lines[i + 1].toStdString();
    // strjczy is index 15 of the expected names, plus one for the header line.
    EXPECT_EQ(lines[1 + 15], u"strjczy=007");
    EXPECT_EQ(lines[1 + 13], u"strsfjr=是");
    // A blank line separates the Judge section from the database section that Save writes after
    // it.
    EXPECT_EQ(lines[19], u"");
    EXPECT_EQ(lines[20], u"[database]");
    TGlobal again(path);
    EXPECT_EQ(again.strjczy, u"007");
}

TEST(TGlobal, ReadsTheSectionInAnyLetterCaseAndKeepsOtherSections)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.ini"));
    // The section is written as [JUDGE] and the key as "STRLEFT " with blanks, after a foreign
    // [extra] section and before [Database].
    write(path, QStringLiteral("[extra]\nfoo=bar\n\n[JUDGE]\nSTRLEFT = 5\nstrsfjr=否\n[Database]\ndriver=postgres\n"));
    TGlobal g(path);
    EXPECT_EQ(g.strleft, u"5");
    EXPECT_EQ(g.strsfjr, u"否");
    EXPECT_EQ(g.strjczy, u"admin");
    EXPECT_EQ(g.database.driver, u"postgres");
    g.Save();
    const QString text = readAll(path);
    EXPECT_TRUE(text.startsWith(u"[Judge]\n"));
    // Save writes the Judge section under its own spelling at the top, so the upper-case copy that
    // was read does not stay beside it.
    EXPECT_EQ(text.count(QStringLiteral("strleft=")), 1);
    EXPECT_TRUE(text.contains(u"[extra]\nfoo=bar\n"));
}

TEST(TGlobal, ReadsAFileWrittenOnWindows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.ini"));
    // A byte-order mark, CRLF line ends, blanks around the '=', an '=' inside a value
    // and a key given twice: the first one counts, as the Windows ini reader has it.
    write(path,
        QString(QChar(0xFEFF))
            + QStringLiteral("[judge]\r\nstrleft = 7\r\nstrhelptell=a=b \r\nstrleft=9\r\n"
                             "[database]\r\npassword=x=y\r\n[Judge]\r\nstrleft=8\r\nstrcpdz=湖心\r\n"));
    const TGlobal g(path);
    // 7, not 9 or 8: the first value wins even over a later repeat of the section, while strcpdz,
    // absent from the first [judge], is still read from the second.
    EXPECT_EQ(g.strleft, u"7");
    // Only the first '=' splits key from value, and the trailing blank is trimmed.
    EXPECT_EQ(g.strhelptell, u"a=b");
    EXPECT_EQ(g.strcpdz, u"湖心");
    EXPECT_EQ(g.database.password, u"x=y");
}

TEST(TGlobal, SavingAgainLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("abc.ini"));
    write(path, QStringLiteral("[extra]\r\nk=v\r\n\r\n \r\n[Judge]\r\nstrleft=5\r\n\r\n[more]\r\nx=1\r\n\r\n"));
    TGlobal(path).Save();
    const QString first = readAll(path);
    // After the first save the line ends are LF, the blank-only line is gone and one blank line
    // separates sections. The Judge section has moved to the front, so [extra] follows a newline.
    EXPECT_TRUE(first.contains(u"\n[extra]\nk=v\n\n[more]\nx=1\n")) << first.toStdString();
    for (int i = 0; i < 3; ++i)
        TGlobal(path).Save();
    // Later saves reproduce the first output byte for byte.
    EXPECT_EQ(readAll(path), first);
}

TEST(TGlobal, IniIsNamedAfterTheProgram)
{
    EXPECT_EQ(TGlobal::iniPathFor(QStringLiteral("/opt/q/abc")), u"/opt/q/abc.ini");
    // A ".exe" suffix is replaced by ".ini"; a path without one gets ".ini" appended.
    EXPECT_EQ(TGlobal::iniPathFor(QStringLiteral("C:/q/abc.exe")), u"C:/q/abc.ini");
}

TEST(TGlobal, UnwritableFileRaisesAnError)
{
    QTemporaryDir dir;
    TGlobal g(dir.filePath(QStringLiteral("missing-folder/quorvel.ini")));
    EXPECT_THROW(g.Save(), std::runtime_error);
}

} // namespace
