#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/report/pagemodel.h"

namespace quorvel {

// Where rendered reports go: the preview, the printer, or a PDF file.
// Windows call PrintService::instance(); tests install a RecordingPrintService.
class PrintService {
public:
    virtual ~PrintService() = default;

    // A modal print preview from which the operator prints.
    virtual void preview(const PageModel &pages) = 0;
    // Prints without a dialog on the default printer; false when nothing was printed.
    virtual bool printDirect(const PageModel &pages) = 0;

    static PrintService &instance(); // the installed service, else the program's own
    static void install(PrintService *service); // not owned; nullptr restores the program's own
};

// The program's print service. With no printer installed, printing writes a
// PDF file into the PDF folder (print/ beside the program) and says where.
class QtPrintService : public PrintService {
public:
    explicit QtPrintService(const QString &pdfFolder = {});

    void setParentWidget(QWidget *parent) { m_parent = parent; }
    QString pdfFolder() const { return m_pdfFolder; }

    void preview(const PageModel &pages) override;
    bool printDirect(const PageModel &pages) override;

    // Writes the pages into a new file of the PDF folder and tells the operator
    // where; the file name, or empty (after an error message) on failure.
    QString printToPdf(const PageModel &pages);

protected:
    virtual bool hasPrinter() const;
    QString nextPdfFile(const QString &documentName) const;

private:
    QString m_pdfFolder;
    QPointer<QWidget> m_parent;
};

} // namespace quorvel
