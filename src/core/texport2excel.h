#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorvel {

using TColDatas = QStringList; // the cells of one row
using TRowDatas = QList<TColDatas>; // the rows; by convention row 0 holds the titles

// An export that cannot be written; message() is the text for the operator.
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Texts of the spreadsheet exports.
struct ExportMessages {
    static QString fileExists(); // the overwrite question
    static QString tooManyRows(qint64 limit); // question: continue with the first rows?
    static QString rowLimit(qint64 limit); // refusal of the .xls writer
    static QString columnLimit(qint64 limit);
    static QString textTooLong(qint64 row, qint64 column); // 1-based
    static QString saveFailed(const QString &fileName);
    static QString cannotOpen(); // no program opens the saved workbook
    static QString savedTo(const QString &fileName); // saved, but no program opens it
};

// A minimal .xls worksheet: BOF, CODEPAGE (GBK), one LABEL (text in GBK) or
// BLANK record per cell, EOF.
class TExport2Excel {
public:
    static constexpr qint64 MaxRows = 65536; // 16-bit row numbers
    static constexpr qint64 MaxColumns = 65536;
    static constexpr qint64 MaxTextBytes = 65535 - 8; // the record length is 16-bit

    explicit TExport2Excel(const TRowDatas &rows = {});
    void setRows(const TRowDatas &rows) { m_rows = rows; }

    // The whole file; throws ExportError when the rows do not fit the records.
    QByteArray build();
    // Writes the file in one piece: an existing file is replaced only after
    // everything was written. Throws ExportError.
    void saveToFile(const QString &fileName);

    static QByteArray toGbk(QStringView text); // unmappable characters become '?'

private:
    void writeBof();
    void writeCodepage();
    void writeLabel(const QByteArray &text);
    void writeBlank();
    void writeEof();
    void writeWord(quint16 w);

    quint16 m_col = 0;
    quint16 m_row = 0;
    QByteArray *m_stream = nullptr;
    TRowDatas m_rows;
};

// Writes the rows into an .xls file; errors throw ExportError.
void ExportRowsToXls(const TRowDatas &rows, const QString &fileName);

// The chosen name with the extension appended unless it already ends in it
// (in any letter case).
QString xlsFileName(const QString &chosen);
QString xlsxFileName(const QString &chosen);

} // namespace quorvel
