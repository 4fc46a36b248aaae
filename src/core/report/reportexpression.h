#pragma once

#include <memory>

#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>

#include "core/money.h"

namespace quorvel {

// One value while a report is rendered. Numbers are exact (Money, four decimals).
struct ReportValue {
    enum class Type { Null, Number, Text, DateTime };

    Type type = Type::Null;
    Money number;
    QString text;
    QDateTime dateTime;

    static ReportValue fromNumber(const Money &m);
    static ReportValue fromText(const QString &t);
    static ReportValue fromDateTime(const QDateTime &t);
    // A column of a row, read the same way whichever backend produced it.
    static ReportValue fromColumn(const QSqlRecord &record, int index);

    bool isNull() const { return type == Type::Null; }
    Money toNumber() const; // Null and text that is no number read as 0
    QString toText() const; // the unmasked display form
};

// The rows an expression sees: the current row (for plain columns) and the
// range [begin, end) that SUM and COUNT run over.
struct ReportScope {
    const QList<QSqlRecord> *rows = nullptr;
    int row = -1; // -1: no current row, columns read as Null
    int begin = 0;
    int end = 0;
    int pageNumber = 0;
    QDateTime printTime;
};

// A compiled report expression: columns ("zkhje", "qqd.dl" — the dataset
// prefix is dropped), numbers, 'text', + - *, parentheses, SUM(expr), COUNT,
// PAGENUMBER, DATE, TIME, DATETIME. + joins texts when either side is a text.
class ReportExpression {
public:
    ReportExpression() = default; // evaluates to Null

    static ReportExpression parse(const QString &text); // throws std::invalid_argument
    static ReportExpression column(const QString &name); // throws on a name that is no identifier

    bool isEmpty() const { return !m_root; }
    QString source() const { return m_source; }
    QStringList columns() const; // lower-case names the expression reads
    bool hasAggregate() const;
    ReportValue evaluate(const ReportScope &scope) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
    QString m_source;
};

// Display masks as the layouts give them: numbers "0", "0.00", "#,##0.00"
// (optional literal text before and after), dates "yyyy-mm-dd hh:nn:ss"
// (m after h is the minute). Numbers round half to even.
bool isValidReportMask(const QString &mask);
QString formatReportValue(const ReportValue &value, const QString &mask);

} // namespace quorvel
