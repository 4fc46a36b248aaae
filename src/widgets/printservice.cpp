/*
 * Sends report pages to a print preview, to the default printer, or to a PDF file named after the
 * title and time when no printer is installed. instance() returns an installed service if there is
 * one, else one function-local QtPrintService with the default folder. printDirect falls back to
 * printToPdf, while preview turns its printer into a PDF printer and reports the file once the
 * dialog is accepted.
 */
#include "widgets/printservice.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/clock.h"
#include "core/messages.h"
#include "core/report/pdftextlayer.h"

namespace quorvel {

namespace {

// This pointer is not owned; install(nullptr) makes instance() fall back to the built-in service.
PrintService *g_installed = nullptr;

QString noPrinterMessage(const QString &file)
{
    return QStringLiteral("没有安装打印机，已打印到文件：") + QDir::toNativeSeparators(file);
}

QString cannotWriteMessage(const QString &file)
{
    return QStringLiteral("无法写入打印文件：") + QDir::toNativeSeparators(file);
}

} // namespace

PrintService &PrintService::instance()
{
    if (g_installed)
        return *g_installed;
    static QtPrintService program;
    return program;
}

void PrintService::install(PrintService *service)
{
    g_installed = service;
}

// An empty folder argument means the "print" folder beside the executable.
QtPrintService::QtPrintService(const QString &pdfFolder)
    : m_pdfFolder(pdfFolder.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("print"))
                                      : pdfFolder)
{
}

bool QtPrintService::hasPrinter() const
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QString QtPrintService::nextPdfFile(const QString &documentName) const
{
    QString base = documentName.trimmed();
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : base) {
        // Path separators, reserved characters, whitespace and control characters all become
        // underscores. For example, "Stock 3/4" becomes "Stock_3_4".
        if (unsafe.contains(c) || c.isSpace() || c.unicode() < 32)
            c = u'_';
    }
    if (base.isEmpty())
        base = QStringLiteral("report");
    // The suffix is an underscore plus the current date and time to the second, so separate runs
    // seldom collide.
    base += u'_' + Clock::now().toString(u"yyyyMMdd_HHmmss");
    const QDir dir(m_pdfFolder);
    QString file = dir.filePath(base + QStringLiteral(".pdf"));
    // When a file from the same second exists, _2, _3 and so on are tried until a free name is
    // found.
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = dir.filePath(base + u'_' + QString::number(n) + QStringLiteral(".pdf"));
    return file;
}

QString QtPrintService::printToPdf(const PageModel &pages)
{
    if (pages.isEmpty())
        return {};
    const QString file = nextPdfFile(pages.title);
    // The folder is created on demand; a failure there or in writing shows an error and returns
    // empty.
    if (!QDir().mkpath(m_pdfFolder) || !pages.writePdf(file)) {
        Messages::instance().error(cannotWriteMessage(file));
        return {};
    }
    // On success the operator is told the file's path.
    Messages::instance().info(noPrinterMessage(file));
    return file;
}

bool QtPrintService::printDirect(const PageModel &pages)
{
    if (pages.isEmpty())
        return false;
    // With no printer, the PDF fallback counts as printed when it produced a file.
    if (!hasPrinter())
        return !printToPdf(pages).isEmpty();
    QPrinterInfo target = QPrinterInfo::defaultPrinter();
    // Without a default printer, the first available printer is used.
    if (target.isNull())
        target = QPrinterInfo::printerInfo(QPrinterInfo::availablePrinterNames().value(0));
    QPrinter printer(target, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(pages.title);
    if (!pages.paint(printer)) {
        Messages::instance().error(QStringLiteral("打印失败，请检查打印机！"));
        return false;
    }
    return true;
}

void QtPrintService::preview(const PageModel &pages)
{
    if (pages.isEmpty())
        return;
    const bool toPdf = !hasPrinter();
    QPrinter printer(QPrinter::HighResolution);
    if (toPdf) {
        // The print dialog of the preview offers this file; the folder must exist for it.
        QDir().mkpath(m_pdfFolder);
        // Giving the printer a .pdf output file makes it print to PDF when the operator prints
        // from the preview.
        printer.setOutputFileName(nextPdfFile(pages.title));
    }
    printer.setFullPage(true);
    printer.setDocName(pages.title);
    printer.setPageLayout(pages.pageLayout());

    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    // The pages are painted anew for each render the dialog asks for, with full-page mode set on
    // whichever printer it passes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&pages](QPrinter *p) {
        p->setFullPage(true);
        pages.paint(*p);
    });
    // Opened at the dialog's default size the page is shown at about a third of
    // its size: the preview fills the screen and fits the page's width instead.
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // Fit-to-width goes through the dialog's own action when it is found by name, and otherwise is
    // set directly on the preview widget.
    if (auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto *widget = dialog.findChild<QPrintPreviewWidget *>())
        widget->setZoomMode(QPrintPreviewWidget::FitToWidth);
    const bool printed = dialog.exec() == QDialog::Accepted;
    // Only an accepted dialog that wrote an existing PDF file reaches PdfTextLayer::mendFile, and
    // the no-printer note follows only when that file was the fallback.
    if (printed && printer.outputFormat() == QPrinter::PdfFormat && QFileInfo::exists(printer.outputFileName())) {
        PdfTextLayer::mendFile(printer.outputFileName());
        if (toPdf)
            Messages::instance().info(noPrinterMessage(printer.outputFileName()));
    }
}

} // namespace quorvel
