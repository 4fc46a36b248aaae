/*
 * Gives the operator texts of the spreadsheet exports and writes rows of strings as a minimal .xls
 * worksheet. build() checks the row and column limits, points m_stream at a local buffer, then
 * emits a BOF and a CODEPAGE record, one LABEL or BLANK record per cell in row-major order, and an
 * EOF. The write helpers append only to that buffer, so they work only while build() runs. toGbk()
 * turns each non-empty cell into GBK bytes for its LABEL, saveToFile() hands the finished bytes to
 * QSaveFile, and the file-name helpers add the extension the operator left off.
 */
#include "core/texport2excel.h"

#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>

#include <unicode/ucnv.h>

namespace quorvel {

QString ExportMessages::fileExists()
{
    return QStringLiteral("该文件已经存在，要覆盖吗？");
}

QString ExportMessages::tooManyRows(qint64 limit)
{
    return QStringLiteral("需要导出的数据过大，Excel最大只能容纳%1行,是否还要继续？").arg(limit);
}

QString ExportMessages::rowLimit(qint64 limit)
{
    return QStringLiteral("需要导出的数据过大，Excel最大只能容纳%1行！").arg(limit);
}

QString ExportMessages::columnLimit(qint64 limit)
{
    return QStringLiteral("需要导出的数据过大，Excel最大只能容纳%1列！").arg(limit);
}

QString ExportMessages::textTooLong(qint64 row, qint64 column)
{
    return QStringLiteral("第%1行第%2列的内容过长，无法导出到Excel文件！").arg(row).arg(column);
}

QString ExportMessages::saveFailed(const QString &fileName)
{
    return QStringLiteral("文件%1保存失败！").arg(fileName);
}

QString ExportMessages::cannotOpen()
{
    return QStringLiteral("无法调用Excel/Excel没有安装office办公软件Excel或没有安装正确！");
}

// The path is made absolute against the current directory and shown with the platform's
// separators, e.g. backslashes on Windows.
QString ExportMessages::savedTo(const QString &fileName)
{
    return QStringLiteral("数据已经导出到：") + QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
}

namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

constexpr quint16 BofRecord = 0x0809;
constexpr quint16 CodepageRecord = 0x0042;
constexpr quint16 GbkCodepage = 936;
constexpr quint16 LabelRecord = 0x0204;
constexpr quint16 BlankRecord = 0x0201;
constexpr quint16 EofRecord = 0x000A;

} // namespace

QByteArray TExport2Excel::toGbk(QStringView text)
{
    if (text.isEmpty())
        return {};
    // There is one converter per thread, opened on first use; if opening throws, the
    // initialization is tried again on the next call.
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GBK", &status));
        if (U_FAILURE(status))
            throw ExportError(QStringLiteral("GBK converter: %1").arg(QString::fromLatin1(u_errorName(status))));
        ucnv_setSubstChars(c.get(), "?", 1, &status);
        return c;
    }();
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    // The buffer is sized for the worst case of the converter's widest character, so a single call
    // converts everything; truncate then drops the unused tail.
    QByteArray out(UCNV_GET_MAX_BYTES_FOR_STRING(length, ucnv_getMaxCharSize(converter.get())), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n
        = ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()), source, length, &status);
    if (U_FAILURE(status))
        throw ExportError(QStringLiteral("GBK converter: %1").arg(QString::fromLatin1(u_errorName(status))));
    out.truncate(n);
    return out;
}

TExport2Excel::TExport2Excel(const TRowDatas &rows)
    : m_rows(rows)
{
}

// Words are written little-endian: 0x0204 goes out as the bytes 0x04, 0x02.
void TExport2Excel::writeWord(quint16 w)
{
    m_stream->append(char(w & 0xFF));
    m_stream->append(char(w >> 8));
}

void TExport2Excel::writeBof()
{
    for (quint16 w : {BofRecord, quint16(8), quint16(0x0000), quint16(0x0010), quint16(0), quint16(0)})
        writeWord(w);
}

void TExport2Excel::writeCodepage()
{
    // Readers outside a Chinese locale decode the labels by this, not by their own code page.
    for (quint16 w : {CodepageRecord, quint16(2), GbkCodepage})
        writeWord(w);
}

// The record length counts the four words after the header plus the text, so 5 GBK bytes give 13;
// MaxTextBytes keeps this sum within 16 bits.
void TExport2Excel::writeLabel(const QByteArray &text)
{
    const auto length = quint16(text.size());
    for (quint16 w : {LabelRecord, quint16(length + 8), m_row, m_col, quint16(0x0000), length})
        writeWord(w);
    m_stream->append(text);
}

// The length 6 covers the three words after the record header.
void TExport2Excel::writeBlank()
{
    for (quint16 w : {BlankRecord, quint16(6), m_row, m_col, quint16(0x0017)})
        writeWord(w);
}

void TExport2Excel::writeEof()
{
    writeWord(EofRecord);
    writeWord(0);
}

QByteArray TExport2Excel::build()
{
    // Refuse up front what 16-bit rows, columns and record lengths cannot hold.
    if (m_rows.size() > MaxRows)
        throw ExportError(ExportMessages::rowLimit(MaxRows));
    for (const TColDatas &row : std::as_const(m_rows)) {
        if (row.size() > MaxColumns)
            throw ExportError(ExportMessages::columnLimit(MaxColumns));
    }

    QByteArray bytes;
    m_stream = &bytes;
    // The guard clears m_stream even when a cell throws, so no pointer to the dead buffer
    // survives.
    const auto done = qScopeGuard([this] { m_stream = nullptr; });
    writeBof();
    writeCodepage();
    m_row = 0;
    m_col = 0;
    // A row with no cells writes nothing but still advances m_row, so later rows keep their
    // position.
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        const TColDatas &row = m_rows.at(r);
        for (qsizetype c = 0; c < row.size(); ++c) {
            const QString &cell = row.at(c);
            if (cell.isEmpty()) {
                writeBlank();
            } else {
                const QByteArray text = toGbk(cell);
                if (text.size() > MaxTextBytes)
                    throw ExportError(ExportMessages::textTooLong(r + 1, c + 1));
                writeLabel(text);
            }
            ++m_col;
        }
        ++m_row;
        m_col = 0;
    }
    writeEof();
    return bytes;
}

void TExport2Excel::saveToFile(const QString &fileName)
{
    // The bytes are built before the file is opened, so a refused export leaves any existing file
    // untouched.
    const QByteArray bytes = build();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw ExportError(ExportMessages::saveFailed(fileName));
}

void ExportRowsToXls(const TRowDatas &rows, const QString &fileName)
{
    TExport2Excel writer(rows);
    writer.saveToFile(fileName);
}

namespace {

// The match ignores case: "a.XLS" stays as it is and "a" becomes "a.xls", but "a.xls" passed for
// .xlsx becomes "a.xls.xlsx".
QString withExtension(const QString &chosen, const QString &extension)
{
    return chosen.endsWith(extension, Qt::CaseInsensitive) ? chosen : chosen + extension;
}

} // namespace

QString xlsFileName(const QString &chosen)
{
    return withExtension(chosen, QStringLiteral(".xls"));
}

QString xlsxFileName(const QString &chosen)
{
    return withExtension(chosen, QStringLiteral(".xlsx"));
}

} // namespace quorvel
