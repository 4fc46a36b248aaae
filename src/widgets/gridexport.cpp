#include "widgets/gridexport.h"

#include <cstdio>
#include <memory>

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
#include "core/texport2excel.h"

namespace quorvel {

namespace {

// The text a cell shows: through the view's own delegate when it has one
// (money and dates), otherwise the value in the program's forms.
QString shownText(const QTableView *grid, const QModelIndex &index)
{
    const QVariant value = index.data(Qt::DisplayRole);
    if (!value.isValid() || value.isNull())
        return {};
    const auto *delegate = qobject_cast<const QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
    if (delegate && delegate->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return delegate->displayText(value, grid->locale());
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

// Column width in characters: Chinese characters count double.
qsizetype textWidth(const QString &text)
{
    qsizetype width = 0;
    for (QChar c : text)
        width += c.unicode() < 0x2E80 ? 1 : 2;
    return width;
}

struct WorkbookFree {
    void operator()(lxw_workbook *w) const { lxw_workbook_free(w); }
};

} // namespace

GridExport::GridExport(QTableView *grid)
    : m_grid(grid)
{
}

GridExport::Sheet GridExport::visibleColumns(QTableView *grid, qint64 maxRows)
{
    Sheet sheet;
    QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return sheet;
    while (model->canFetchMore({}))
        model->fetchMore({});

    const QHeaderView *header = grid->horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && !header->isSectionHidden(logical))
            columns << logical;
    }
    for (int c : std::as_const(columns))
        sheet.captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();

    const int rowCount = model->rowCount();
    for (int r = 0; r < rowCount; ++r) {
        if (maxRows >= 0 && sheet.rows.size() >= maxRows)
            break;
        if (grid->isRowHidden(r))
            continue;
        QStringList row;
        row.reserve(columns.size());
        for (int c : std::as_const(columns))
            row << shownText(grid, model->index(r, c));
        sheet.rows << row;
    }
    return sheet;
}

void GridExport::writeWorkbook(const QString &fileName, const QStringList &captions, const QList<QStringList> &rows)
{
    if (rows.size() + 1 > SheetRows)
        throw ExportError(ExportMessages::rowLimit(SheetRows));
    qsizetype columns = captions.size();
    for (const QStringList &row : rows)
        columns = std::max(columns, row.size());
    if (columns > SheetColumns)
        throw ExportError(ExportMessages::columnLimit(SheetColumns));

    // Written beside the target and renamed over it at the end, so a failed
    // save leaves the old file as it was.
    const QFileInfo target(fileName);
    QTemporaryFile temp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temp.open())
        throw ExportError(ExportMessages::saveFailed(fileName));
    const QByteArray tempName = QFile::encodeName(temp.fileName());
    temp.close();

    std::unique_ptr<lxw_workbook, WorkbookFree> book(workbook_new(tempName.constData()));
    lxw_worksheet *sheet = book ? workbook_add_worksheet(book.get(), nullptr) : nullptr;
    if (!sheet)
        throw ExportError(ExportMessages::saveFailed(fileName));
    lxw_format *bold = workbook_add_format(book.get());
    format_set_bold(bold);

    QList<qsizetype> widths(captions.size(), 8);
    const auto put = [&](lxw_row_t r, qsizetype c, const QString &text, lxw_format *format) {
        if (text.isEmpty())
            return;
        const lxw_error e = worksheet_write_string(sheet, r, lxw_col_t(c), text.toUtf8().constData(), format);
        if (e == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw ExportError(ExportMessages::textTooLong(qint64(r) + 1, c + 1));
        if (e != LXW_NO_ERROR)
            throw ExportError(ExportMessages::saveFailed(fileName));
        if (c < widths.size())
            widths[c] = std::max(widths[c], textWidth(text));
    };
    for (qsizetype c = 0; c < captions.size(); ++c)
        put(0, c, captions.at(c), bold);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QStringList &row = rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c)
            put(lxw_row_t(r + 1), c, row.at(c), nullptr);
    }
    for (qsizetype c = 0; c < widths.size(); ++c)
        worksheet_set_column(
            sheet, lxw_col_t(c), lxw_col_t(c), double(std::min<qsizetype>(widths[c], 60)) + 2, nullptr);

    const lxw_error closed = workbook_close(book.release()); // writes and frees
    if (closed != LXW_NO_ERROR)
        throw ExportError(ExportMessages::saveFailed(fileName));

    const QFile::Permissions permissions = target.exists()
        ? QFile::permissions(fileName)
        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(temp.fileName(), permissions);
    if (std::rename(tempName.constData(), QFile::encodeName(fileName).constData()) != 0)
        throw ExportError(ExportMessages::saveFailed(fileName));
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

    const qint64 dataRowLimit = m_rowLimit - 1; // the first sheet row holds the titles
    if (model->rowCount() > dataRowLimit && !messages.question(ExportMessages::tooManyRows(m_rowLimit)))
        return false;

    const QString chosen = m_chooseFile
        ? m_chooseFile(m_grid->window())
        : QFileDialog::getSaveFileName(m_grid->window(), QString(), QString(), QStringLiteral("Excel文件(*.xlsx)"),
            nullptr, QFileDialog::DontConfirmOverwrite);
    if (chosen.isEmpty())
        return true;

    const QString fileName = xlsxFileName(chosen);
    if (QFileInfo::exists(fileName) && !messages.question(ExportMessages::fileExists()))
        return false;

    try {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        const Sheet sheet = visibleColumns(m_grid, dataRowLimit);
        writeWorkbook(fileName, sheet.captions, sheet.rows);
    } catch (const ExportError &e) {
        messages.error(e.message());
        return false;
    }

    if (m_open && !QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())))
        messages.error(ExportMessages::cannotOpen());
    return true;
}

bool ExportGridToExcel(QTableView *grid)
{
    return GridExport(grid).exec();
}

} // namespace quorvel
