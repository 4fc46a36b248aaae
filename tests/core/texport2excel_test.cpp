/*
 * Checks the exact bytes of TExport2Excel::build and of ExportRowsToXls, which writes those same
 * bytes to a file, for empty input, GBK text, blank cells and the size limits. Each expected file
 * is built from hex record fragments between the shared kBof and kEof, so every record can be
 * compared on its own. One case reads the file back with Python's xlrd to show that a reader takes
 * the code page from the file itself. Others show that a refused or failed export raises
 * ExportError and leaves an existing file untouched, and how xlsFileName and xlsxFileName add
 * their extensions.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/texport2excel.h"
#include "support/externaltool.h"

using namespace quorvel;

namespace {

QByteArray hex(const char *text)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces that group the
    // fragments below are ignored.
    return QByteArray::fromHex(text);
}

QByteArray readAll(const QString &fileName)
{
    QFile f(fileName);
    // A file that cannot be opened reads as an empty array, so a missing export fails the
    // comparison instead of stopping the test.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// BOF of a worksheet, then CODEPAGE 936 (GBK).
const QByteArray kBof = hex("0908 0800 0000 1000 0000 0000") + hex("4200 0200 a803");
const QByteArray kEof = hex("0a00 0000");

TEST(TExport2Excel, NoRowsGiveBofAndEof)
{
    TExport2Excel writer;
    const QByteArray bytes = writer.build();
    // 22 bytes: the 18 of kBof plus the 4 of kEof, with no cell record between them.
    EXPECT_EQ(bytes.size(), 22);
    EXPECT_EQ(bytes, kBof + kEof);
}

TEST(TExport2Excel, WritesLabelsInGbkAndBlanks)
{
    const TRowDatas rows {
        {QStringLiteral("名称"), QString(), QStringLiteral("A")},
        {QStringLiteral("x")},
        {},
        {QString(), QStringLiteral("😀")},
    };
    // Every row starts its cells at column 0. An empty cell becomes a 10-byte BLANK record, and a
    // row with no cells still gets one BLANK at column 0.
    const QByteArray expected = kBof
        + hex("0402 0c00 0000 0000 0000 0400 c3fbb3c6") // LABEL row 0 col 0, 4 bytes of GBK
        + hex("0102 0600 0000 0100 1700") // BLANK row 0 col 1, format 23
        + hex("0402 0900 0000 0200 0000 0100 41") // LABEL row 0 col 2
        + hex("0402 0900 0100 0000 0000 0100 78") // row 1: the counters restart at column 0
        + hex("0102 0600 0300 0000 1700") // row 2 had no cells
        + hex("0402 0900 0300 0100 0000 0100 3f") // a character GBK lacks becomes '?'
        + kEof;
    TExport2Excel writer(rows);
    // Comparing spaced hex text rather than raw bytes makes a failure show which record differs.
    EXPECT_EQ(writer.build().toHex(' '), expected.toHex(' '));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("收费项目.xls"));
    ExportRowsToXls(rows, file);
    EXPECT_EQ(readAll(file), expected);
}

TEST(TExport2Excel, AReaderOutsideAChineseLocaleReadsTheChinese)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("收费项目.xls"));
    ExportRowsToXls({{QStringLiteral("项目名称"), QStringLiteral("单价")},
                        {QStringLiteral("青岛啤酒"), QString(), QStringLiteral("A01")}},
        file);

    // xlrd falls back to ASCII when a file names no code page.
    const test::ToolOutput read = test::runPython(QStringLiteral(R"(
import sys, xlrd
sheet = xlrd.open_workbook(sys.argv[1], logfile=sys.stderr).sheet_by_index(0)
for r in range(sheet.nrows):
    print("|".join(str(c.value) for c in sheet.row(r)))
)"),
        {file});
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.out, QStringLiteral("项目名称|单价|\n青岛啤酒||A01\n"));
}

TEST(TExport2Excel, RefusesWhatTheRecordsCannotHold)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("old.xls"));
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("previous export");
    }

    TRowDatas longest {{QString(TExport2Excel::MaxTextBytes, u'a')}};
    const QByteArray bytes = TExport2Excel(longest).build();
    // MaxTextBytes single-byte characters are the longest text the test builds, and its LABEL
    // record fills the 16-bit length field.
    EXPECT_EQ(bytes.mid(kBof.size(), 4), hex("0402 ffff")); // the record length reaches 65535 exactly

    TRowDatas tooLong {{QStringLiteral("ok")}, {QStringLiteral("ok"), QString(32764, u'汉')}}; // 65528 bytes
    TRowDatas tooManyRows(TExport2Excel::MaxRows + 1, TColDatas {QStringLiteral("r")});
    TRowDatas tooManyColumns {TColDatas(TExport2Excel::MaxColumns + 1)};
    // Messages number rows and cells from 1, so the too-long cell at row index 1, cell index 1
    // gives textTooLong(2, 2). The limit messages carry the count that was asked for, one past the
    // maximum.
    const std::pair<TRowDatas *, QString> cases[] = {
        {&tooLong, ExportMessages::textTooLong(2, 2)},
        {&tooManyRows, ExportMessages::rowLimit(65536)},
        {&tooManyColumns, ExportMessages::columnLimit(65536)},
    };
    for (const auto &[rows, message] : cases) {
        try {
            ExportRowsToXls(*rows, file);
            ADD_FAILURE() << "no refusal: " << message.toStdString();
        } catch (const ExportError &e) {
            EXPECT_EQ(e.message(), message);
        }
        // Each refusal comes before the file is written, so the earlier content survives every
        // case.
        EXPECT_EQ(readAll(file), QByteArray("previous export")); // left as it was
    }

    TRowDatas fullHeight(TExport2Excel::MaxRows, TColDatas {QString()});
    const QByteArray full = TExport2Excel(fullHeight).build();
    // Every row of one empty cell costs one 10-byte BLANK record, so MaxRows such rows give
    // exactly this size.
    EXPECT_EQ(full.size(), kBof.size() + kEof.size() + TExport2Excel::MaxRows * 10);
    // The last row's record sits just before the 4-byte EOF.
    EXPECT_EQ(full.mid(full.size() - 4 - 10, 10), hex("0102 0600 ffff 0000 1700")); // last row is 65535
}

TEST(TExport2Excel, ReplacesAnOldFileAndReportsAFailedSave)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.xls"));
    ExportRowsToXls({{QStringLiteral("first")}, {QStringLiteral("second")}}, file);
    // Exporting no rows replaces the whole earlier two-row file rather than adding to it.
    ExportRowsToXls({}, file);
    EXPECT_EQ(readAll(file), kBof + kEof);

    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/b.xls"));
    try {
        ExportRowsToXls({}, unwritable);
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const ExportError &e) {
        EXPECT_EQ(e.message(), ExportMessages::saveFailed(unwritable));
        // The message must name the path, so the user can tell which save failed.
        EXPECT_TRUE(e.message().contains(unwritable));
    }
}

TEST(ExportFileName, AppendsTheExtensionOnlyWhenMissing)
{
    // Each case gives the chosen name, what xlsFileName returns and what xlsxFileName returns. The
    // extension check ignores letter case, ".xlsx" does not count as ".xls" nor the reverse, and a
    // bare "xls" with no dot still gets its extension.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"报表", "报表.xls", "报表.xlsx"},
        {"a.xls", "a.xls", "a.xls.xlsx"},
        {"a.XLS", "a.XLS", "a.XLS.xlsx"},
        {"a.xlsx", "a.xlsx.xls", "a.xlsx"},
        {"a.Xlsx", "a.Xlsx.xls", "a.Xlsx"},
        {"xls", "xls.xls", "xls.xlsx"},
    };
    for (const auto &[chosen, xls, xlsx] : cases) {
        EXPECT_EQ(xlsFileName(QString::fromUtf8(chosen)), QString::fromUtf8(xls));
        EXPECT_EQ(xlsxFileName(QString::fromUtf8(chosen)), QString::fromUtf8(xlsx));
    }
}

} // namespace
