#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class QTableView;
class QWidget;

namespace quorvel {

// Export of a grid's visible columns (captions and the values) into an .xlsx
// workbook, which is then opened with the desktop's program for it. Money,
// numbers and dates become cells a spreadsheet computes with, shown as the
// grid shows them; text stays text however it looks.
class GridExport {
public:
    static constexpr qint64 SheetRows = 1048576; // rows of an .xlsx sheet, titles included
    static constexpr qint64 SheetColumns = 16384;

    struct Sheet {
        QStringList captions;
        // Per cell: a QString (text), Money, a whole or decimal number, a QDate
        // or QDateTime; null for an empty cell.
        QList<QVariantList> rows;
        int moneyDecimals = 2; // as the grid shows money
        // Rows after rows, each read as it is written, so that the export of a long list holds
        // no copy of it: moreRow(i) for i below moreRows.
        qint64 moreRows = 0;
        std::function<QVariantList(qint64)> moreRow;
    };

    explicit GridExport(QTableView *grid);

    // Returns the chosen file name, empty when the operator cancelled.
    using FileChooser = std::function<QString(QWidget *parent)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setOpenAfterSave(bool open) { m_open = open; }
    // Opens the saved workbook with the desktop's program; false when none did.
    using Opener = std::function<bool(const QString &fileName)>;
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    void setRowLimit(qint64 sheetRows) { m_rowLimit = sheetRows; }

    // True when the workbook was saved or the file choice cancelled; false
    // when the operator declined or saving failed (after its message).
    bool exec();

    // The visible columns in the order shown, and at most maxRows rows (-1: all).
    static Sheet visibleColumns(QTableView *grid, qint64 maxRows = -1);
    // The same with the rows read from the grid as they are written (moreRow).
    static Sheet streamedColumns(QTableView *grid, qint64 maxRows = -1);
    // Writes a workbook with a title row; an existing file is replaced only
    // when the new one is complete. Throws ExportError.
    static void writeWorkbook(const QString &fileName, const Sheet &sheet);

private:
    bool openSaved(const QString &fileName) const;

    QTableView *m_grid;
    FileChooser m_chooseFile;
    Opener m_opener;
    bool m_open = true;
    qint64 m_rowLimit = SheetRows;
};

// The grid export of the query windows.
bool ExportGridToExcel(QTableView *grid);

} // namespace quorvel
