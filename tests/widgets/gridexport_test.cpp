/*
 * Tests the export of a table view to an xlsx workbook. The fixture builds a four-column standard
 * model with the third column hidden. exporter() returns a GridExport whose file dialog is
 * replaced by a lambda returning a fixed path, and which does not open what it writes.
 * RecordingMessages captures the texts it shows and the questions it asks. Workbooks are read back
 * two ways: readCells unzips the archive and maps cell references to text, and readTypedCells runs
 * openpyxl to report each cell's type, number format and value. The static visibleColumns and
 * writeWorkbook are also called directly, without exec.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include "core/money.h"
#include "core/texport2excel.h"
#include "support/externaltool.h"
#include "support/recordingmessages.h"
#include "widgets/displaydelegate.h"
#include "widgets/gridexport.h"
#include "widgets/masterdatamodel.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Extracts one member of the zip archive to stdout with the unzip tool. If the process does not
// finish within ten seconds, or never starts, the result is empty, so the readers below find no
// cells.
QByteArray unzipped(const QString &file, const QString &member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, member});
    if (!unzip.waitForFinished(10000))
        return {};
    return unzip.readAllStandardOutput();
}

// The sheet's cells by reference ("A1" -> text), read back from the workbook's XML.
QMap<QString, QString> readCells(const QString &file)
{
    // Shared strings are collected in document order, so the index in a cell's v element names
    // strings[index]; value() gives an empty string for an index past the list.
    QStringList strings;
    static const QRegularExpression si(
        QStringLiteral("<si>\\s*<t[^>]*>(.*?)</t>\\s*</si>"), QRegularExpression::DotMatchesEverythingOption);
    const QString shared = QString::fromUtf8(unzipped(file, QStringLiteral("xl/sharedStrings.xml")));
    for (const auto &m : si.globalMatch(shared))
        strings << m.captured(1);

    QMap<QString, QString> cells;
    // Matches only cells marked t="s" and maps a reference such as B2 to the shared string its
    // index names; cells without that mark are left out, so the map holds texts only.
    static const QRegularExpression cell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"s\"[^>]*>\\s*<v>([0-9]+)</v>"));
    const QString sheet = QString::fromUtf8(unzipped(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    for (const auto &m : cell.globalMatch(sheet))
        cells.insert(m.captured(1), strings.value(m.captured(2).toInt()));
    // A sheet written row by row holds its texts in the cells.
    static const QRegularExpression inlineCell(
        QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"[^>]*t=\"inlineStr\"[^>]*>\\s*<is>\\s*<t[^>]*>(.*?)</t>\\s*</is>"));
    // Inline cells are added after shared ones, and insert replaces, so a reference found in both
    // keeps the inline text.
    for (const auto &m : inlineCell.globalMatch(sheet))
        cells.insert(m.captured(1), m.captured(2));
    return cells;
}

// Every cell as a spreadsheet program reads it: "A1 type format value".
QStringList readTypedCells(const QString &file)
{
    // The script prints, for each non-empty cell row by row, its coordinate, openpyxl's data type
    // letter (s text, n number, d date), its number format and its value; the output is then split
    // into lines, dropping empty ones.
    const test::ToolOutput read = test::runPython(QStringLiteral(R"(
import sys, openpyxl
for row in openpyxl.load_workbook(sys.argv[1]).active.iter_rows():
    for c in row:
        if c.value is not None:
            print(c.coordinate, c.data_type, c.number_format, c.value)
)"),
        {file});
    // A failed run is recorded, but whatever output there is still gets returned, so the
    // comparison that follows fails as well.
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    return read.out.split(u'\n', Qt::SkipEmptyParts);
}

class GridExportTest : public testing::Test {
protected:
    // Three records under four titles: the second has a null name, expected to leave B3 without a
    // cell, and the hidden third column's values must appear nowhere in the sheet.
    void SetUp() override
    {
        model.setHorizontalHeaderLabels(
            {QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("备注"), QStringLiteral("金额")});
        addRow({QStringLiteral("1"), QStringLiteral("啤酒"), QStringLiteral("hidden"), QStringLiteral("12.50")});
        addRow({QStringLiteral("2"), QString(), QStringLiteral("hidden"), QStringLiteral("8")}); // no name
        addRow({QStringLiteral("3"), QStringLiteral("可乐"), QStringLiteral("hidden"), QStringLiteral("5")});
        view.setModel(&model);
        view.setColumnHidden(2, true);
    }
    void addRow(const QStringList &values)
    {
        QList<QStandardItem *> items;
        for (const QString &v : values)
            items << (v.isNull() ? new QStandardItem : new QStandardItem(v));
        model.appendRow(items);
    }
    // The chooser lambda ignores the parent widget and returns the fixed path, where an empty path
    // plays a cancelled dialog; opening after save is switched off, so no program is started.
    GridExport exporter(const QString &chosen)
    {
        GridExport e(&view);
        e.setOpenAfterSave(false);
        e.setFileChooser([chosen](QWidget *) { return chosen; });
        return e;
    }
    QString path(const QString &name) const { return dir.filePath(name); }

    // Members are destroyed in reverse order: the view goes before the model it shows, and the
    // temporary folder with its files goes last.
    QTemporaryDir dir;
    QStandardItemModel model;
    QTableView view;
    RecordingMessages messages;
};

TEST_F(GridExportTest, WritesTheVisibleColumnsAsShown)
{
    EXPECT_TRUE(exporter(path(QStringLiteral("导出"))).exec());
    const QMap<QString, QString> expected {
        {QStringLiteral("A1"), QStringLiteral("编号")},
        {QStringLiteral("B1"), QStringLiteral("名称")},
        {QStringLiteral("C1"), QStringLiteral("金额")}, // the hidden column is skipped
        {QStringLiteral("A2"), QStringLiteral("1")},
        {QStringLiteral("B2"), QStringLiteral("啤酒")},
        {QStringLiteral("C2"), QStringLiteral("12.50")},
        {QStringLiteral("A3"), QStringLiteral("2")}, // B3 stays empty
        {QStringLiteral("C3"), QStringLiteral("8")},
        {QStringLiteral("A4"), QStringLiteral("3")},
        {QStringLiteral("B4"), QStringLiteral("可乐")},
        {QStringLiteral("C4"), QStringLiteral("5")},
    };
    EXPECT_EQ(readCells(path(QStringLiteral("导出.xlsx"))), expected);
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(messages.asked.isEmpty());

    // Columns go in the order the operator arranged them.
    view.horizontalHeader()->moveSection(3, 0);
    // With the amount column moved to visual position 0, its title lands in A1, and the record
    // number shifts to B2.
    EXPECT_TRUE(exporter(path(QStringLiteral("moved.XLSX"))).exec());
    const QMap<QString, QString> moved = readCells(path(QStringLiteral("moved.XLSX")));
    EXPECT_EQ(moved.value(QStringLiteral("A1")), QStringLiteral("金额"));
    EXPECT_EQ(moved.value(QStringLiteral("B2")), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("moved.XLSX.xlsx"))));
}

// Each value's type decides its cell. Text stays text even when it looks like a number (007, 1e3).
// Money becomes a number formatted 0.00, and integers and doubles plain numbers. A QDate becomes a
// date cell formatted yyyy-mm-dd, and a QDateTime the same with hh:mm:ss. A null QVariant writes
// no cell (B3, F3, G3). The double 1/3 arrives as 0.3333, the value as the view displays it, not
// as stored.
TEST(GridExportTypes, ValuesBecomeCellsASpreadsheetComputesWith)
{
    QTemporaryDir dir;
    QStandardItemModel model(0, 7);
    model.setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("金额"),
        QStringLiteral("数量"), QStringLiteral("折扣"), QStringLiteral("日期"), QStringLiteral("开单时间")});
    const auto item = [](const QVariant &v) {
        auto *i = new QStandardItem;
        i->setData(v, Qt::DisplayRole);
        return i;
    };
    model.appendRow({item(QStringLiteral("007")), item(QStringLiteral("啤酒")),
        item(QVariant::fromValue(Money::fromString(u"12.5"))), item(qlonglong(3)), item(0.85), item(QDate(2024, 5, 1)),
        item(QDateTime(QDate(2024, 5, 1), QTime(15, 30, 5)))});
    model.appendRow({item(QStringLiteral("1e3")), item(QVariant()), item(QVariant::fromValue(Money::fromString(u"8"))),
        item(int(-2)), item(1.0 / 3), item(QVariant()), item(QVariant())});
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new DisplayDelegate(&view));

    GridExport e(&view);
    e.setOpenAfterSave(false);
    // The chooser returns a name without an extension, so the workbook is read back from
    // typed.xlsx.
    e.setFileChooser([&](QWidget *) { return dir.filePath(QStringLiteral("typed")); });
    ASSERT_TRUE(e.exec());

    const QStringList expected {
        QStringLiteral("A1 s General 编号"), QStringLiteral("B1 s General 名称"), QStringLiteral("C1 s General 金额"),
        QStringLiteral("D1 s General 数量"), QStringLiteral("E1 s General 折扣"), QStringLiteral("F1 s General 日期"),
        QStringLiteral("G1 s General 开单时间"),
        QStringLiteral("A2 s General 007"), // a code stays text with its zeros
        QStringLiteral("B2 s General 啤酒"), QStringLiteral("C2 n 0.00 12.5"), QStringLiteral("D2 n General 3"),
        QStringLiteral("E2 n General 0.85"), QStringLiteral("F2 d yyyy-mm-dd 2024-05-01 00:00:00"),
        QStringLiteral("G2 d yyyy-mm-dd hh:mm:ss 2024-05-01 15:30:05"),
        QStringLiteral("A3 s General 1e3"), // text that looks like a number stays text
        QStringLiteral("C3 n 0.00 8"), QStringLiteral("D3 n General -2"),
        QStringLiteral("E3 n General 0.3333"), // the four decimals the grid shows
    };
    EXPECT_EQ(readTypedCells(dir.filePath(QStringLiteral("typed.xlsx"))), expected);
}

// A text becomes a date-time cell only when it is a complete, valid date and time: 2024-05-01
// 15:30:05 converts, while a bare date, month 13 and non-date text stay strings, and the null row
// writes no cell.
TEST(GridExportTypes, BoardingTimeTextBecomesADateTimeCell)
{
    QTemporaryDir dir;
    QStandardItemModel model(0, 1);
    model.setHorizontalHeaderLabels({QStringLiteral("上船时间")});
    for (const QString &text : {QStringLiteral("2024-05-01 15:30:05"), QString(), QStringLiteral("2024-05-01"),
             QStringLiteral("2024-13-01 10:00:00"), QStringLiteral("没上船")})
        model.appendRow(new QStandardItem(text));
    QTableView view;
    view.setModel(&model);
    view.setItemDelegate(new DisplayDelegate(&view));
    const QString file = dir.filePath(QStringLiteral("t.xlsx"));
    // Calling writeWorkbook directly with the sheet visibleColumns builds skips the file chooser,
    // the overwrite question and the opener.
    GridExport::writeWorkbook(file, GridExport::visibleColumns(&view));
    EXPECT_EQ(readTypedCells(file),
        (QStringList {QStringLiteral("A1 s General 上船时间"),
            QStringLiteral("A2 d yyyy-mm-dd hh:mm:ss 2024-05-01 15:30:05"), // row 3 stays empty
            QStringLiteral("A4 s General 2024-05-01"), QStringLiteral("A5 s General 2024-13-01 10:00:00"),
            QStringLiteral("A6 s General 没上船")}));
}

// Rows hold typed values once stored, and the typed text after an unsaved edit. On export, a Money
// column's text becomes a 0.00 number when it parses, such as 7.25, and stays text otherwise
// (abc). A Number column's edited 4 becomes a plain number, like the stored 2.
TEST(GridExportTypes, MoneyTypedIntoAMasterDataGridIsExportedAsANumber)
{
    TableRowsDef def;
    def.table = QStringLiteral("t");
    def.columns = {{QStringLiteral("bh"), QStringLiteral("编号")},
        {QStringLiteral("dj"), QStringLiteral("单价"), CellKind::Money},
        {QStringLiteral("sl"), QStringLiteral("数量"), CellKind::Number}};
    MasterDataModel model;
    model.setDef(def);
    TableRow stored;
    stored.iid = 1;
    stored.set(QStringLiteral("bh"), QStringLiteral("01"));
    stored.set(QStringLiteral("dj"), QVariant::fromValue(Money::fromString(u"5")));
    stored.set(QStringLiteral("sl"), qlonglong(2));
    model.setRows({stored, stored});
    // Edits not saved yet hold the typed text; a money column's text that is no number stays text.
    ASSERT_TRUE(model.setData(model.index(1, 1), QStringLiteral("7.25")));
    ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("4")));
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("abc")));
    QTableView view;
    view.setModel(&model);

    const GridExport::Sheet sheet = GridExport::visibleColumns(&view);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("m.xlsx"));
    GridExport::writeWorkbook(file, sheet);
    // mid(3) drops the three title cells of row 1, so the comparison starts at the records.
    const QStringList cells = readTypedCells(file).mid(3);
    EXPECT_EQ(cells,
        (QStringList {QStringLiteral("A2 s General 01"), QStringLiteral("B2 s General abc"),
            QStringLiteral("C2 n General 2"), QStringLiteral("A3 s General 01"), QStringLiteral("B3 n 0.00 7.25"),
            QStringLiteral("C3 n General 4")}));
}

// A written workbook that no program opens says where it is; it is no failure.
TEST_F(GridExportTest, AWrittenFileNoProgramOpensSaysWhereItIs)
{
    QStringList opened;
    bool opens = false;
    // Each export installs an opener that records the file it was handed and returns opens, so the
    // test decides whether a program opened the workbook.
    const auto exportWith = [&](const QString &name) {
        GridExport e = exporter(path(name));
        e.setOpenAfterSave(true);
        e.setOpener([&](const QString &file) {
            opened << file;
            return opens;
        });
        return e.exec();
    };
    EXPECT_TRUE(exportWith(QStringLiteral("a")));
    // The message shows the absolute path with native separators, while the opener receives the
    // path as built, unconverted.
    const QString written = QDir::toNativeSeparators(QFileInfo(path(QStringLiteral("a.xlsx"))).absoluteFilePath());
    EXPECT_EQ(messages.shown, QStringList {QStringLiteral("数据已经导出到：") + written});
    EXPECT_EQ(opened, QStringList {path(QStringLiteral("a.xlsx"))});
    EXPECT_EQ(readCells(path(QStringLiteral("a.xlsx"))).value(QStringLiteral("B2")), QStringLiteral("啤酒"));

    messages.shown.clear();
    // Once the opener reports success, nothing is shown.
    opens = true;
    EXPECT_TRUE(exportWith(QStringLiteral("b")));
    EXPECT_TRUE(messages.shown.isEmpty());
}

// An existing target is asked about before it is written. Declining makes exec return false and
// leaves the three bytes untouched. Accepting replaces them with the workbook. Afterwards the
// folder, hidden files included, holds only old.xlsx.
TEST_F(GridExportTest, AsksBeforeReplacingTheFinalFile)
{
    const QString target = path(QStringLiteral("old.xlsx"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    messages.answers = {false};
    EXPECT_FALSE(exporter(path(QStringLiteral("old"))).exec());
    EXPECT_EQ(messages.asked, QStringList {QStringLiteral("该文件已经存在，要覆盖吗？")});
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    old.close();

    messages.answers = {true};
    EXPECT_TRUE(exporter(path(QStringLiteral("old"))).exec());
    EXPECT_EQ(readCells(target).value(QStringLiteral("B2")), QStringLiteral("啤酒"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("old.xlsx")});
}

TEST_F(GridExportTest, CancelFailureAndRowLimit)
{
    // An empty chosen path counts as success, with nothing written and no question asked.
    EXPECT_TRUE(exporter(QString()).exec()); // the file choice was cancelled
    EXPECT_TRUE(messages.asked.isEmpty());

    // A save that fails half-way keeps the old file and leaves no partial one.
    const QString kept = path(QStringLiteral("kept.xlsx"));
    {
        QFile old(kept);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    try {
        // Unlike exec, writeWorkbook reports a failure by throwing ExportError. Here the one
        // 40000-character cell sits in sheet row 2, column 1, and textTooLong(2, 1) is the message
        // expected.
        GridExport::writeWorkbook(kept, {{QStringLiteral("备注")}, {{QString(40000, u'x')}}});
        ADD_FAILURE() << "a cell over the sheet's limit was written";
    } catch (const ExportError &e) {
        EXPECT_EQ(e.message(), ExportMessages::textTooLong(2, 1));
    }
    QFile old(kept);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    // Only kept.xlsx remains, so the failed write left neither a partial workbook nor a temporary
    // file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {QStringLiteral("kept.xlsx")});

    const QString unwritable = path(QStringLiteral("no/such/folder/a.xlsx"));
    // A path inside folders that do not exist makes the save fail; exec returns false and shows
    // saveFailed naming that path.
    EXPECT_FALSE(exporter(unwritable).exec());
    EXPECT_EQ(messages.shown, QStringList {ExportMessages::saveFailed(unwritable)});

    // Three sheet rows: the titles and the first two records.
    GridExport limited = exporter(path(QStringLiteral("limited")));
    // The limit counts sheet rows including the title row, so 3 allows the titles plus two of the
    // three records.
    limited.setRowLimit(3);
    messages.answers = {false};
    // Declining the too-many-rows question aborts without writing; accepting writes the cut sheet,
    // where A3 holds record 2 and no row 4 exists.
    EXPECT_FALSE(limited.exec());
    EXPECT_EQ(messages.asked.value(0), ExportMessages::tooManyRows(3));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("limited.xlsx"))));

    messages.answers = {true};
    EXPECT_TRUE(limited.exec());
    const QMap<QString, QString> cells = readCells(path(QStringLiteral("limited.xlsx")));
    EXPECT_EQ(cells.value(QStringLiteral("A3")), QStringLiteral("2"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
}

} // namespace
