/*
 * Tests printing of report pages: which faces the layouts' font families resolve to, PDF output
 * through the painter, and QtPrintService's direct print, file fallback and preview.
 * NoPrinterService reports no printer, so direct printing writes a PDF into the folder given to
 * the constructor and announces it through the message recorder. chineseSlip builds a layout with
 * header, detail and summary bands and renders two rows at a fixed time. The last test swaps in a
 * recording service behind PrintService::instance.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "core/clock.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayout.h"
#include "support/externaltool.h"
#include "support/recordingmessages.h"
#include "support/recordingprintservice.h"
#include "widgets/printservice.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The fixed render time, also set as the clock time where the fallback file name is checked.
const QDateTime kPrintTime(QDate(2024, 5, 1), QTime(15, 30, 0));

// The header label shows the text set for qgsmc, the detail prints both rows, and the summary's
// SUM(zkhje) totals 12.5 + 60 = 72.5, formatted with the 0.00 pattern.
PageModel chineseSlip()
{
    ReportLayout r(QStringLiteral("结算单"));
    r.setMargins(QMarginsF(1, 10, 1, 10));
    r.pageHeader().height = 12;
    r.pageHeader()
        .addLabel(QStringLiteral("qgsmc"), {0, 0, 65, 8})
        .withFont(ReportFont::pixels(QStringLiteral("宋体"), 19, true))
        .aligned(Qt::AlignHCenter);
    r.pageHeader().addLine({0, 11, 65, 11});
    r.detail().height = 6;
    r.detail()
        .addField(QStringLiteral("xmmcbz"), {0, 0, 40, 6})
        .withFont(ReportFont::pixels(QStringLiteral("仿宋_GB2312"), 13));
    r.detail().addField(QStringLiteral("zkhje"), {40, 0, 25, 6}, QStringLiteral("0.00")).aligned(Qt::AlignRight);
    r.summary().height = 8;
    r.summary().addFrame({0, 0, 65, 8});
    r.summary().addText({0, 0, 30, 8}, QStringLiteral("总计栏："));
    r.summary()
        .addExpression(QStringLiteral("SUM(zkhje)"), {40, 0, 25, 8}, QStringLiteral("0.00"))
        .aligned(Qt::AlignRight);
    r.setText(QStringLiteral("qgsmc"), QStringLiteral("湖心游船码头"));
    const auto rows = makeReportRows({QStringLiteral("xmmcbz"), QStringLiteral("zkhje")},
        {{QStringLiteral("青岛啤酒"), 12.5}, {QStringLiteral("游船计时"), 60}});
    return r.render(rows, kPrintTime);
}

// Returns an empty array when the file cannot be opened, so the size and content checks after it
// fail instead of reading garbage.
QByteArray readAll(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's service, with the printers of the machine hidden.
class NoPrinterService : public QtPrintService {
public:
    using QtPrintService::QtPrintService;

protected:
    // Overriding only this check makes direct printing take the no-printer path on any machine,
    // whatever printers it has.
    bool hasPrinter() const override { return false; }
};

// The expected faces depend on the fonts installed where the tests run; the serif and sans family
// names must map to the Noto CJK faces.
TEST(PrintService, FontsOfTheLayoutsResolveToNotoCjkAndMeasure)
{
    const QFont song = ReportFont::points(QStringLiteral("宋体"), 12).toQFont();
    EXPECT_EQ(QFontInfo(song).family(), u"Noto Serif CJK SC");
    EXPECT_EQ(QFontInfo(ReportFont::points(QStringLiteral("黑体"), 12).toQFont()).family(), u"Noto Sans CJK SC");
    // Chinese glyphs are found (a missing glyph box would be as wide as a Latin letter).
    QFontMetricsF metrics(song);
    // Three ideographs must be wider than 2.5 Latin x widths; glyphs substituted by a
    // missing-glyph box would fail this.
    EXPECT_GT(metrics.horizontalAdvance(QStringLiteral("结算单")), 2.5 * metrics.horizontalAdvance(u'x'));
    EXPECT_TRUE(metrics.inFont(QChar(0x7ed3)));
}

TEST(PrintService, PdfThroughThePainterCarriesTheChineseTextWithItsFont)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("slip.pdf"));
    const PageModel pages = chineseSlip();
    // Both rows fit on one page, so a single page is painted.
    ASSERT_EQ(pages.pageCount(), 1);

    QPdfWriter writer(file);
    ASSERT_TRUE(pages.paint(writer));

    const QByteArray pdf = readAll(file);
    EXPECT_GT(pdf.size(), 2000);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Searching the raw PDF bytes for /FontFile confirms that a font program is embedded, not just
    // referenced.
    EXPECT_TRUE(pdf.contains("/FontFile")) << "no embedded font";
    EXPECT_TRUE(pdf.contains("NotoSerifCJK")) << "the mapped font is not the one embedded";
}

// Each of the four lines is printed once per family, sixteen texts 10 units apart; pdftotext must
// return every line exactly four times, so any face that drops or splits a character fails the
// count.
TEST(PrintService, APdfSlipReadsBackAsPrinted)
{
    // Digits after letters, ideographs that have radical forms (金 一 人 大 门
    // 马 长 龙 鱼 黄 车 风), spaces, in the serif, sans and mono faces.
    const QStringList lines {QStringLiteral("船号：A01 单号：XH2024050100101"), QStringLiteral("金额 一人 大门 12.50"),
        QStringLiteral("马长龙鱼黄车风 B07"), QStringLiteral("合计：60.00元")};
    const QStringList families {
        QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("仿宋_GB2312"), QStringLiteral("Courier New")};
    PageModel pages;
    pages.title = QStringLiteral("结账单");
    ReportPage page;
    double y = 5;
    for (const QString &family : families) {
        for (const QString &line : lines) {
            PageText t;
            t.rect = QRectF(5, y, 190, 8);
            t.text = line;
            t.font = ReportFont::points(family, 11);
            page.texts << t;
            y += 10;
        }
    }
    pages.pages << page;

    QTemporaryDir dir;
    test::RecordingMessages messages;
    NoPrinterService service(dir.path());
    // With no printer, printDirect writes exactly one PDF into the service's folder, whatever name
    // it chooses.
    ASSERT_TRUE(service.printDirect(pages));
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.pdf")});
    ASSERT_EQ(files.size(), 1);

    const test::ToolOutput text
        = test::runTool(QStringLiteral("pdftotext"), {dir.filePath(files.first()), QStringLiteral("-")});
    ASSERT_TRUE(text.ok) << text.error.toStdString();
    const QStringList extracted = text.out.split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines)
        EXPECT_EQ(extracted.count(line), families.size()) << line.toStdString() << "\n" << text.out.toStdString();
}

// The fallback file is named from the title and the print time as yyyyMMdd_hhmmss. A second print
// in the same second gets _2 before the extension rather than replacing the first. Each file is
// announced with its full path.
TEST(PrintService, WithoutAPrinterDirectPrintingWritesAPdfAndSaysWhere)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("print"));
    test::RecordingMessages messages;
    // Pinning the clock gives both prints the same timestamp, which forces the _2 name.
    Clock::set(kPrintTime);
    NoPrinterService service(folder);

    EXPECT_TRUE(service.printDirect(chineseSlip()));
    EXPECT_TRUE(service.printDirect(chineseSlip()));

    const QString first = folder + QStringLiteral("/结算单_20240501_153000.pdf");
    const QString second = folder + QStringLiteral("/结算单_20240501_153000_2.pdf");
    EXPECT_GT(QFileInfo(first).size(), 2000);
    EXPECT_TRUE(QFileInfo::exists(second));
    EXPECT_EQ(messages.shown,
        (QStringList {QStringLiteral("没有安装打印机，已打印到文件：") + first,
            QStringLiteral("没有安装打印机，已打印到文件：") + second}));

    // Nothing to print: no file, no message.
    EXPECT_FALSE(service.printDirect(PageModel()));
    // An empty PageModel makes printDirect return false, and the message count stays at the two
    // from before.
    EXPECT_EQ(messages.shown.size(), 2);
    // Reset by hand because this test has no fixture; EXPECT failures above do not stop the test
    // before this line.
    Clock::reset();
}

// A plain file occupies the folder path, so the PDF cannot be created; printDirect returns false
// and shows a single cannot-write message, not the printed-to-file one.
TEST(PrintService, AnUnwritableFolderIsReportedNotClaimedAsPrinted)
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("print")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    test::RecordingMessages messages;
    NoPrinterService service(blocker.fileName());

    EXPECT_FALSE(service.printDirect(chineseSlip()));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown.first().startsWith(QStringLiteral("无法写入打印文件：")));
}

TEST(PrintService, PreviewShowsThePagesMaximisedAtPageWidthAndClosingItPrintsNothing)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("print"));
    test::RecordingMessages messages;
    NoPrinterService service(folder);
    QString caption;
    int previewPages = -1;
    bool maximized = false;
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    QTimer poll;
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms because preview blocks in the dialog's modal loop. Once the dialog is
    // active, its caption, maximised state, page count and zoom mode are captured and the dialog
    // is rejected. After 5 seconds without it, every top-level dialog is rejected so the run
    // cannot hang.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        if (dialog) {
            caption = dialog->windowTitle();
            maximized = dialog->isMaximized();
            if (auto *widget = dialog->findChild<QPrintPreviewWidget *>()) {
                previewPages = widget->pageCount();
                zoom = widget->zoomMode();
            }
            dialog->reject();
        } else if (waited.elapsed() > 5000) {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *d = qobject_cast<QDialog *>(w))
                    d->reject();
            }
        }
    });
    poll.start(10);

    service.preview(chineseSlip());

    EXPECT_EQ(caption, u"打印预览");
    EXPECT_EQ(previewPages, 1);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(zoom, QPrintPreviewWidget::FitToWidth);
    EXPECT_TRUE(messages.shown.isEmpty());
    // Rejecting the preview prints nothing, so the print folder stays empty or is never created.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

// While a RecordingPrintService exists, instance() returns it, and it keeps each previewed and
// printed PageModel; once it is destroyed, the program's QtPrintService is returned again.
TEST(PrintService, TheRecordingServiceStandsInWhileInstalled)
{
    PrintService *program = &PrintService::instance();
    {
        RecordingPrintService recorder;
        EXPECT_EQ(&PrintService::instance(), &recorder);
        PrintService::instance().preview(chineseSlip());
        EXPECT_TRUE(PrintService::instance().printDirect(chineseSlip()));
        ASSERT_EQ(recorder.previewed.size(), 1);
        // textsFrom reads back the texts placed for the qgsmc label, which is the value
        // chineseSlip set with setText.
        EXPECT_EQ(recorder.previewed.first().pages.first().textsFrom(QStringLiteral("qgsmc")),
            QStringList {QStringLiteral("湖心游船码头")});
        EXPECT_EQ(recorder.printed.size(), 1);
    }
    EXPECT_EQ(&PrintService::instance(), program);
    EXPECT_NE(dynamic_cast<QtPrintService *>(program), nullptr);
}

} // namespace
