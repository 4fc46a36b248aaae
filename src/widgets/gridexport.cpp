/*
 * Turns the visible part of a QTableView into an .xlsx workbook through libxlsxwriter, and lets
 * the operator save it and open it. exec asks about the row limit, the file name and overwriting,
 * then passes the Sheet from streamedColumns to writeWorkbook. writeWorkbook pulls each row
 * through the moreRow callback while it writes in constant-memory mode. cellValue decides per cell
 * whether the model's typed value or the delegate's text is exported, and writeCell turns that
 * value into a number, date or string cell using the formats in CellFormats. The workbook is
 * written to a temporary file beside the target and renamed over it only after it has closed
 * without error.
 */
#include "widgets/gridexport.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTemporaryFile>
#include <QUrl>

#include <xlsxwriter.h>

#include "core/messages.h"
#include "core/money.h"
#include "core/texport2excel.h"
#include "widgets/displaydelegate.h"
#include "widgets/masterdatamodel.h"

namespace quorvel {

namespace {

// A text in a money or number column of a master-data grid (a typed edit not
// saved yet) is exported as the number it stands for.
QVariant typedByColumn(const QModelIndex &index, const QString &text)
{
    // Only a MasterDataModel knows column kinds; for any other model, or a column past its
    // definition, the text goes out unchanged.
    const auto *model = qobject_cast<const MasterDataModel *>(index.model());
    if (!model || index.column() >= model->def().columns.size())
        return text;
    bool ok = false;
    // Money and Number columns try to convert the trimmed text; whatever does not convert stays
    // text. In a Number column "3.5" fails toLongLong and is kept as the string "3.5".
    switch (model->def().columns.at(index.column()).kind) {
    case CellKind::Money: {
        const Money m = Money::parse(text.trimmed(), &ok);
        return ok ? QVariant::fromValue(m) : QVariant(text);
    }
    case CellKind::Number: {
        const qint64 n = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(n) : QVariant(text);
    }
    default:
        return text;
    }
}

// A date-time the database keeps as text (the boarding time) in the stored
// form goes out as a date-time; any other text stays text.
QVariant dateTimeFromText(const QVariant &value)
{
    // Values that are already typed pass through untouched; only strings are tried.
    if (value.metaType() != QMetaType::fromType<QString>())
        return value;
    const QString text = value.toString().trimmed();
    // The stored form "yyyy-MM-dd HH:mm:ss" is exactly 19 characters, so a text of any other
    // length skips the parse.
    if (text.size() != 19)
        return value;
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? QVariant(t) : value;
}

// The value a cell exports. The program's display delegate formats by the
// value's type, so the typed value goes out and the sheet formats it alike;
// under any other delegate only the text it shows is known.
QVariant cellValue(const QTableView *grid, const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    // Null and invalid values become an invalid QVariant, which the writer treats as an empty
    // cell.
    if (!value.isValid() || value.isNull())
        return {};
    // A delegate of its own class other than DisplayDelegate may format in its own way, so only
    // its displayText goes out. DisplayDelegate, a plain QStyledItemDelegate, or a delegate that
    // is not a QStyledItemDelegate at all falls through to the typed value.
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
    if (delegate && !qobject_cast<const DisplayDelegate *>(delegate)
        && delegate->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return delegate->displayText(value, grid->locale());
    // A string may still be a typed edit that is not saved yet, or a stored date-time text. The
    // column conversion runs first, and the date-time parse acts only if the result is still a
    // string.
    if (value.metaType() == QMetaType::fromType<QString>())
        return dateTimeFromText(typedByColumn(index, value.toString()));
    return value;
}

// Column width in characters: Chinese characters count double.
qsizetype textWidth(const QString &text)
{
    qsizetype width = 0;
    // Counts UTF-16 units, with code points at or above 0x2E80 counting two. Example: "ab" gives
    // 2; "ab" followed by two such characters gives 6.
    for (QChar c : text)
        width += c.unicode() < 0x2E80 ? 1 : 2;
    return width;
}

// Deleter that lets a std::unique_ptr free the workbook when an ExportError leaves writeWorkbook
// before workbook_close has taken it.
struct WorkbookFree {
    void operator()(lxw_workbook *w) const { lxw_workbook_free(w); }
};

// The number formats of the value cells, made once per workbook.
struct CellFormats {
    // Example: moneyDecimals 2 gives the number format "0.00", while 0 or a negative value gives
    // "0".
    CellFormats(lxw_workbook *book, int moneyDecimals)
        : money(make(book, moneyDecimals > 0 ? "0." + std::string(size_t(moneyDecimals), '0') : "0"))
        , date(make(book, "yyyy-mm-dd"))
        , dateTime(make(book, "yyyy-mm-dd hh:mm:ss"))
    {
    }
    // The format belongs to the workbook, so the pointer is valid only while that workbook lives.
    static lxw_format *make(lxw_workbook *book, const std::string &numberFormat)
    {
        lxw_format *f = workbook_add_format(book);
        format_set_num_format(f, numberFormat.c_str());
        return f;
    }
    lxw_format *money;
    lxw_format *date;
    lxw_format *dateTime;
};

// Seconds are passed as a double, and the time's milliseconds are dropped.
lxw_datetime toLxw(const QDate &d, const QTime &t)
{
    return lxw_datetime {d.year(), d.month(), d.day(), t.hour(), t.minute(), double(t.second())};
}

// One value cell: by the value's type a number, a date or text; the shown
// text goes out where the sheet cannot hold the value as a number or date.
lxw_error writeCell(lxw_worksheet *ws, lxw_row_t r, lxw_col_t c, const QVariant &value, const QString &shown,
    const CellFormats &formats, lxw_format *textFormat)
{
    // A value that fails its type's condition breaks out of the switch and is written as its shown
    // text.
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // Beyond 15 digits a spreadsheet number would lose the last ones.
        if (std::abs(value.toDouble()) < 1e15)
            return worksheet_write_number(ws, r, c, value.toDouble(), nullptr);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // NaN and infinities fall back to text. A finite value is written from the shown text
        // parsed back, not from the raw double.
        if (std::isfinite(value.toDouble()))
            return worksheet_write_number(ws, r, c, shown.toDouble(), nullptr); // rounded as shown
        break;
    case QMetaType::QDate:
        // A year before 1900 goes out as text, because a spreadsheet date cannot hold it.
        if (value.toDate().year() >= 1900) {
            lxw_datetime d = toLxw(value.toDate(), QTime(0, 0));
            return worksheet_write_datetime(ws, r, c, &d, formats.date);
        }
        break;
    case QMetaType::QDateTime:
        if (value.toDateTime().date().year() >= 1900) {
            lxw_datetime d = toLxw(value.toDateTime().date(), value.toDateTime().time());
            return worksheet_write_datetime(ws, r, c, &d, formats.dateTime);
        }
        break;
    default:
        // Money has no fixed metatype id, so it is compared here in the default branch.
        if (value.metaType() == QMetaType::fromType<Money>())
            return worksheet_write_number(ws, r, c, value.value<Money>().toDouble(), formats.money);
        break;
    }
    // textFormat is bold for captions and nullptr for data cells.
    return worksheet_write_string(ws, r, c, shown.toUtf8().constData(), textFormat);
}

} // namespace

GridExport::GridExport(QTableView *grid)
    : m_grid(grid)
{
}

GridExport::Sheet GridExport::visibleColumns(QTableView *grid, qint64 maxRows)
{
    // Drains the streamed rows into sheet.rows, so the returned Sheet holds every value and no
    // longer calls back into the grid.
    Sheet sheet = streamedColumns(grid, maxRows);
    for (qint64 r = 0; r < sheet.moreRows; ++r)
        sheet.rows << sheet.moreRow(r);
    sheet.moreRows = 0;
    sheet.moreRow = nullptr;
    return sheet;
}

GridExport::Sheet GridExport::streamedColumns(QTableView *grid, qint64 maxRows)
{
    Sheet sheet;
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return sheet;
    // Loads every lazily fetched row first, so rowCount covers the whole list.
    while (model->canFetchMore({}))
        model->fetchMore({});

    const QHeaderView *header = grid->horizontalHeader();
    QList<int> columns;
    // Walks visual positions so the columns come out in the order the operator sees after moving
    // headers; hidden sections are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns << logical;
    }
    for (int c : std::as_const(columns))
        sheet.captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Money decimals follow the grid's own DisplayDelegate; under any other delegate the Sheet
    // default of 2 stays.
    if (const auto *display = qobject_cast<const DisplayDelegate *>(grid->itemDelegate()))
        sheet.moneyDecimals = display->moneyDecimals();

    QList<int> shown; // the rows not hidden
    const int rowCount = model->rowCount();
    // maxRows counts visible rows only, and any negative value means no limit. Example: maxRows 3
    // with row 1 hidden collects rows 0, 2 and 3.
    for (int r = 0; r < rowCount && (maxRows < 0 || shown.size() < maxRows); ++r) {
        if (!grid->isRowHidden(r))
            shown << r;
    }
    sheet.moreRows = shown.size();
    // The callback keeps raw grid and model pointers and reads the cells only when called, so the
    // Sheet must be written while the grid and its rows still exist.
    sheet.moreRow = [grid, model, columns, shown](qint64 i) {
        QVariantList row;
        row.reserve(columns.size());
        for (int c : columns)
            row << cellValue(grid, model->index(shown.at(i), c));
        return row;
    };
    return sheet;
}

void GridExport::writeWorkbook(const QString &fileName, const Sheet &sheet)
{
    const QStringList &captions = sheet.captions;
    const QList<QVariantList> &rows = sheet.rows;
    // The +1 is the caption row. With SheetRows at 1048576, at most 1048575 data rows fit.
    if (rows.size() + sheet.moreRows + 1 > SheetRows)
        throw ExportError(ExportMessages::rowLimit(SheetRows));
    // The width is the widest of the captions and the stored rows; streamed rows are cut to it in
    // putRow.
    qsizetype columns = captions.size();
    for (const QVariantList &row : rows)
        columns = std::max(columns, row.size());
    if (columns > SheetColumns)
        throw ExportError(ExportMessages::columnLimit(SheetColumns));

    // Written beside the target and renamed over it at the end, so a failed
    // save leaves the old file as it was.
    const QFileInfo target(fileName);
    // Same folder, with a leading dot and a random suffix, so the final rename stays on one file
    // system.
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw ExportError(ExportMessages::saveFailed(fileName));
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    // Closed so libxlsxwriter can open the path itself; the QTemporaryFile still owns the name and
    // deletes the file when any throw below leaves this function.
    temp.close();

    // Each row goes to the file as it is written: a long list is never held as cells.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, WorkbookFree> book(workbook_new_opt(tempName.constData(), &options));
    lxw_worksheet *ws = book ? workbook_add_worksheet(book.get(), nullptr) : nullptr;
    if (!ws)
        throw ExportError(ExportMessages::saveFailed(fileName));
    lxw_format *bold = workbook_add_format(book.get());
    format_set_bold(bold);
    const CellFormats formats(book.get(), sheet.moneyDecimals);

    // Every column starts 8 characters wide and only grows.
    QList<qsizetype> widths(columns, 8);
    // Row and column in the text-length message are 1-based sheet positions: r 0 and c 2 are
    // reported as row 1, column 3.
    const auto check = [&](lxw_error e, lxw_row_t r, qsizetype c) {
        if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw ExportError(ExportMessages::textTooLong(qint64(r) + 1, c + 1));
        if (e != LXW_NO_ERROR)
            throw ExportError(ExportMessages::saveFailed(fileName));
    };
    const auto put = [&](lxw_row_t r, qsizetype c, const QVariant &value, lxw_format *textFormat) {
        // The shown text drives both the string fallback and the column width; an empty text
        // leaves the cell blank and the width unchanged.
        const QString shown = DisplayDelegate::text(value, sheet.moneyDecimals);
        if (shown.isEmpty())
            return;
        check(writeCell(ws, r, lxw_col_t(c), value, shown, formats, textFormat), r, c);
        widths[c] = std::max(widths[c], textWidth(shown));
    };
    for (qsizetype c = 0; c < captions.size(); ++c)
        put(0, c, captions.at(c), bold);
    const auto putRow = [&](qint64 r, const QVariantList &row) {
        // Cells past the counted columns are dropped.
        for (qsizetype c = 0; c < std::min(row.size(), widths.size()); ++c)
            put(lxw_row_t(r + 1), c, row.at(c), nullptr);
    };
    for (qsizetype r = 0; r < rows.size(); ++r)
        putRow(r, rows.at(r));
    // Streamed rows follow the stored ones in ascending sheet order. Constant-memory mode needs
    // rows written in that order.
    for (qint64 r = 0; r < sheet.moreRows; ++r)
        putRow(rows.size() + r, sheet.moreRow(r));
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), double(std::min<qsizetype>(widths[c], 60)) + 2, nullptr);

    // workbook_close takes the workbook whether it succeeds or not, so ownership is released first
    // and the unique_ptr never frees it a second time.
    const lxw_error closed = workbook_close(book.release()); // writes and frees
    if (closed != LXW_NO_ERROR)
        throw ExportError(ExportMessages::saveFailed(fileName));

    // A replaced file keeps its permissions; a new one gets read and write for the owner and read
    // for everyone else.
    const QFile::Permissions permissions = target.exists()
        ? QFile::permissions(fileName)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0)
        throw ExportError(ExportMessages::saveFailed(fileName));
    // Reached only after the rename has succeeded; from here on the destructor no longer removes
    // the file.
    temp.setAutoRemove(false);
}

bool GridExport::exec()
{
    Messages &messages = Messages::instance();
    QAbstractItemModel *model = m_grid ? m_grid->model() : nullptr;
    if (!model)
        return false;
    while (model->canFetchMore({}))
        model->fetchMore({});

    // Example: the default m_rowLimit of 1048576 leaves 1048575 data rows. If the operator agrees
    // to go on, streamedColumns stops at that many visible rows.
    const qint64 dataRowLimit = m_rowLimit - 1; // the first sheet row holds the titles
    if (model->rowCount() > dataRowLimit && !messages.question(ExportMessages::tooManyRows(m_rowLimit)))
        return false;

    // m_chooseFile, when set, replaces the dialog. The dialog's own overwrite prompt is off
    // because the question is asked below about the name that xlsxFileName returns.
    const QString chosen = m_chooseFile
        ? m_chooseFile(m_grid->window())
        : QFileDialog::getSaveFileName(m_grid->window(), QString(), QString(), QStringLiteral("Excel文件(*.xlsx)"),
            nullptr, QFileDialog::DontConfirmOverwrite);
    // Cancelling the file choice counts as success, not as a failure.
    if (chosen.isEmpty())
        return true;

    const QString fileName = xlsxFileName(chosen);
    if (QFileInfo::exists(fileName) && !messages.question(ExportMessages::fileExists()))
        return false;

    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor both on normal exit and when an ExportError propagates.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        writeWorkbook(fileName, streamedColumns(m_grid, dataRowLimit));
    } catch (const ExportError &e) {
        messages.error(e.message());
        return false;
    }

    if (m_open && !openSaved(fileName)) {
        // A complete file that no program opens is still an export that worked.
        if (QFileInfo::exists(fileName))
            messages.info(ExportMessages::savedTo(fileName));
        else
            messages.error(ExportMessages::cannotOpen());
    }
    return true;
}

bool GridExport::openSaved(const QString &fileName) const
{
    // The injected opener, when set, replaces the desktop service entirely.
    if (m_opener)
        return m_opener(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

bool ExportGridToExcel(QTableView *grid)
{
    return GridExport(grid).exec();
}

} // namespace quorvel
