/*
 * Parses and evaluates the expressions that report fields show, and formats their values with
 * masks. ReportValue holds a null, a Money number, text or a date-time, and fromColumn builds one
 * from a record. A recursive-descent Parser turns the source into an immutable tree of shared
 * Nodes. eval walks that tree against a ReportScope: columns read the current row, SUM
 * re-evaluates its argument over the scope's range, and PAGE and the date words read the page
 * number and print time. formatReportValue applies a number or a date mask to the result.
 */
#include "core/report/reportexpression.h"

#include <stdexcept>

#include <QRegularExpression>
#include <QSqlField>

#include "core/dbvalue.h"

namespace quorvel {

// ---------------------------------------------------------------- values

ReportValue ReportValue::fromNumber(const Money &m)
{
    ReportValue v;
    v.type = Type::Number;
    v.number = m;
    return v;
}

ReportValue ReportValue::fromText(const QString &t)
{
    ReportValue v;
    v.type = Type::Text;
    v.text = t;
    return v;
}

ReportValue ReportValue::fromDateTime(const QDateTime &t)
{
    // An invalid date-time becomes a null value, which prints as empty.
    if (!t.isValid())
        return {};
    ReportValue v;
    v.type = Type::DateTime;
    v.dateTime = t;
    return v;
}

namespace {

bool isNumericType(int id)
{
    return isIntegerMetaType(id) || isFloatMetaType(id);
}

// The one stored form of dates; SQLite hands dates back as this text.
bool isStoredDateText(const QString &s)
{
    // The size test skips the regex for most text; only the 19-character yyyy-MM-dd HH:mm:ss shape
    // matches.
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    return s.size() == 19 && re.match(s).hasMatch();
}

} // namespace

ReportValue ReportValue::fromColumn(const QSqlRecord &record, int index)
{
    // Order: null, native number, bool as 1 or 0, native date, then text parsed as a number in a
    // numeric field or as the stored date form, else plain text.
    const QVariant v = record.value(index);
    if (!v.isValid() || v.isNull())
        return {};
    const int id = v.metaType().id();
    if (isNumericType(id))
        return fromNumber(Money::fromVariant(v));
    if (id == QMetaType::Bool)
        return fromNumber(Money::fromRaw(v.toBool() ? Money::Scale : 0));
    if (id == QMetaType::QDateTime || id == QMetaType::QDate)
        return fromDateTime(dbDateTime(v));
    const QString s = dbText(v);
    // PostgreSQL numerics arrive as text ("30.0000") in a numeric column.
    if (isNumericType(record.field(index).metaType().id())) {
        bool ok = false;
        const Money m = Money::parse(s, &ok);
        if (ok)
            return fromNumber(m);
    }
    if (isStoredDateText(s))
        return fromDateTime(parseDbDateTime(s));
    return fromText(s);
}

// Nulls, dates and unparsable text give Money(), so arithmetic on them still yields a number.
Money ReportValue::toNumber() const
{
    switch (type) {
    case Type::Number:
        return number;
    case Type::Text: {
        bool ok = false;
        const Money m = Money::parse(text, &ok);
        return ok ? m : Money();
    }
    default:
        return {};
    }
}

QString ReportValue::toText() const
{
    switch (type) {
    case Type::Null:
        return {};
    case Type::Number:
        return number.toPlainString();
    case Type::Text:
        return text;
    case Type::DateTime:
        // A date without a time of day prints as the date alone.
        return dateTime.time() == QTime(0, 0) ? dateTime.toString(u"yyyy-MM-dd")
                                              : dateTime.toString(u"yyyy-MM-dd HH:mm:ss");
    }
    return {};
}

// ---------------------------------------------------------------- syntax

struct ReportExpression::Node {
    // a is the operand of Neg and Sum and the left side of binary ops, b the right side; nodes are
    // const and shared, so copied expressions share one tree.
    enum class Op { Number, Text, Column, Add, Sub, Mul, Neg, Sum, Count, Page, Date, Time, DateTime };
    Op op = Op::Number;
    Money number;
    QString text; // literal text or the lower-case column name
    std::shared_ptr<const Node> a;
    std::shared_ptr<const Node> b;
};

namespace {

using Node = ReportExpression::Node;
using NodePtr = std::shared_ptr<const Node>;

NodePtr makeNode(Node::Op op, NodePtr a = {}, NodePtr b = {})
{
    auto n = std::make_shared<Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
}

// A text literal, or a column (by its lower-case name).
NodePtr makeTextNode(Node::Op op, const QString &text)
{
    auto n = std::make_shared<Node>();
    n->op = op;
    // Lower-casing here lets columns() list each column once whatever its case in the source.
    n->text = op == Node::Op::Column ? text.toLower() : text;
    return n;
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Grammar: expression = term {(+|-) term}; term = factor {* factor}; factor = -factor |
// (expression) | 'text' | number | name or call. Errors throw std::invalid_argument through fail.
class Parser {
public:
    explicit Parser(const QString &text)
        : m_text(text)
    {
    }

    NodePtr parseAll()
    {
        NodePtr n = expression();
        skipBlanks();
        // Text left over means the source was not one expression: "a b" stops after a.
        if (m_pos < m_text.size())
            fail(QStringLiteral("unexpected '%1'").arg(m_text.mid(m_pos)));
        return n;
    }

private:
    [[noreturn]] void fail(const QString &why) const
    {
        throw std::invalid_argument(QStringLiteral("report expression \"%1\": %2").arg(m_text, why).toStdString());
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    NodePtr expression()
    {
        NodePtr left = term();
        // Left-associative: "a - b - c" builds Sub(Sub(a, b), c).
        for (;;) {
            if (take(u'+'))
                left = makeNode(Node::Op::Add, left, term());
            else if (take(u'-'))
                left = makeNode(Node::Op::Sub, left, term());
            else
                return left;
        }
    }

    NodePtr term()
    {
        NodePtr left = factor();
        for (;;) {
            if (take(u'*')) {
                left = makeNode(Node::Op::Mul, left, factor());
            } else {
                skipBlanks();
                // A '/' after a term throws its own message instead of ending the term and failing
                // later in parseAll.
                if (m_pos < m_text.size() && m_text.at(m_pos) == u'/')
                    fail(QStringLiteral("division is not supported"));
                return left;
            }
        }
    }

    NodePtr factor()
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            fail(QStringLiteral("unexpected end"));
        const QChar c = m_text.at(m_pos);
        // Unary minus binds tighter than *: "-a * b" is Mul(Neg(a), b).
        if (take(u'-'))
            return makeNode(Node::Op::Neg, factor());
        if (take(u'(')) {
            NodePtr n = expression();
            if (!take(u')'))
                fail(QStringLiteral("missing ')'"));
            return n;
        }
        if (c == u'\'')
            return textLiteral();
        if (c.isDigit() || c == u'.')
            return numberLiteral();
        if (isIdentStart(c))
            return nameOrCall();
        fail(QStringLiteral("unexpected '%1'").arg(c));
    }

    NodePtr textLiteral()
    {
        ++m_pos; // opening quote
        QString s;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated text"));
            const QChar c = m_text.at(m_pos++);
            if (c == u'\'') {
                // Two quotes inside a literal stand for one: 'it''s' gives it's.
                if (m_pos < m_text.size() && m_text.at(m_pos) == u'\'') {
                    s += u'\'';
                    ++m_pos;
                    continue;
                }
                break;
            }
            s += c;
        }
        return makeTextNode(Node::Op::Text, s);
    }

    NodePtr numberLiteral()
    {
        const int start = m_pos;
        // The whole run of digits and dots goes to Money::parse; a run it rejects throws "bad
        // number".
        while (m_pos < m_text.size() && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == u'.'))
            ++m_pos;
        bool ok = false;
        const Money m = Money::parse(QStringView(m_text).mid(start, m_pos - start), &ok);
        if (!ok)
            fail(QStringLiteral("bad number"));
        auto n = std::make_shared<Node>();
        n->op = Node::Op::Number;
        n->number = m;
        return n;
    }

    QString identifier()
    {
        const int start = m_pos;
        while (m_pos < m_text.size() && isIdentChar(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    NodePtr nameOrCall()
    {
        const QString name = identifier();
        // "qqd.dl": the dataset's name before the dot is dropped.
        if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == u'.' && isIdentStart(m_text.at(m_pos + 1))) {
            ++m_pos;
            return makeTextNode(Node::Op::Column, identifier());
        }
        const QString upper = name.toUpper();
        skipBlanks();
        // Blanks between a name and '(' are allowed, so "SUM (x)" is a call.
        const bool call = m_pos < m_text.size() && m_text.at(m_pos) == u'(';
        if (upper == u"SUM") {
            if (!take(u'('))
                fail(QStringLiteral("SUM needs an argument"));
            // m_inAggregate rejects SUM or COUNT inside a SUM argument; it is cleared once the
            // argument parses.
            if (m_inAggregate)
                fail(QStringLiteral("SUM inside an aggregate"));
            m_inAggregate = true;
            NodePtr arg = expression();
            m_inAggregate = false;
            if (!take(u')'))
                fail(QStringLiteral("missing ')'"));
            return makeNode(Node::Op::Sum, arg);
        }
        // Matched case-insensitively, with or without empty parentheses, so a column with one of
        // these names is read only through a dataset prefix such as x.page.
        static const QList<std::pair<QString, Node::Op>> specials = {
            {QStringLiteral("COUNT"), Node::Op::Count},
            {QStringLiteral("PAGENUMBER"), Node::Op::Page},
            {QStringLiteral("PAGE"), Node::Op::Page},
            {QStringLiteral("DATE"), Node::Op::Date},
            {QStringLiteral("TIME"), Node::Op::Time},
            {QStringLiteral("DATETIME"), Node::Op::DateTime},
            {QStringLiteral("NOW"), Node::Op::DateTime},
        };
        for (const auto &[word, op] : specials) {
            if (upper == word) {
                if (op == Node::Op::Count && m_inAggregate)
                    fail(QStringLiteral("COUNT inside an aggregate"));
                if (call) {
                    // Cannot fail: call already saw the '('.
                    take(u'(');
                    if (!take(u')'))
                        fail(QStringLiteral("%1 takes no argument").arg(word));
                }
                return makeNode(op);
            }
        }
        // Any other name followed by '(' is an unknown function, not a column.
        if (call)
            fail(QStringLiteral("unknown function %1").arg(name));
        return makeTextNode(Node::Op::Column, name);
    }

    const QString &m_text;
    int m_pos = 0;
    bool m_inAggregate = false;
};

// Depth-first, left before right, keeping first appearances: "b + a * b" gives b, a.
void collectColumns(const Node *n, QStringList &out)
{
    if (!n)
        return;
    if (n->op == Node::Op::Column && !out.contains(n->text))
        out << n->text;
    collectColumns(n->a.get(), out);
    collectColumns(n->b.get(), out);
}

bool containsAggregate(const Node *n)
{
    if (!n)
        return false;
    if (n->op == Node::Op::Sum || n->op == Node::Op::Count)
        return true;
    return containsAggregate(n->a.get()) || containsAggregate(n->b.get());
}

ReportValue eval(const Node *n, const ReportScope &s)
{
    switch (n->op) {
    case Node::Op::Number:
        return ReportValue::fromNumber(n->number);
    case Node::Op::Text:
        return ReportValue::fromText(n->text);
    case Node::Op::Column: {
        // Outside the rows a column is null, but a name missing from the record throws.
        if (!s.rows || s.row < 0 || s.row >= s.rows->size())
            return {};
        const QSqlRecord &record = s.rows->at(s.row);
        const int index = record.indexOf(n->text);
        if (index < 0)
            throw std::invalid_argument("report column not found: " + n->text.toStdString());
        return ReportValue::fromColumn(record, index);
    }
    case Node::Op::Add: {
        const ReportValue a = eval(n->a.get(), s);
        const ReportValue b = eval(n->b.get(), s);
        const auto isText = [](const ReportValue &v) {
            return v.type == ReportValue::Type::Text || v.type == ReportValue::Type::DateTime;
        };
        // Concatenates when either side is text or a date, so 'No. ' + n gives text; otherwise
        // both sides go through toNumber.
        if (isText(a) || isText(b))
            return ReportValue::fromText(a.toText() + b.toText());
        return ReportValue::fromNumber(a.toNumber() + b.toNumber());
    }
    case Node::Op::Sub:
        return ReportValue::fromNumber(eval(n->a.get(), s).toNumber() - eval(n->b.get(), s).toNumber());
    case Node::Op::Mul:
        return ReportValue::fromNumber(eval(n->a.get(), s).toNumber().times(eval(n->b.get(), s).toNumber()));
    case Node::Op::Neg:
        return ReportValue::fromNumber(-eval(n->a.get(), s).toNumber());
    case Node::Op::Sum: {
        Money total;
        ReportScope inner = s;
        // Re-evaluates the argument once per row of [begin, end) with that row current, so SUM(qty
        // * price) totals the products.
        for (int r = s.begin; r < s.end; ++r) {
            inner.row = r;
            total += eval(n->a.get(), inner).toNumber();
        }
        return ReportValue::fromNumber(total);
    }
    case Node::Op::Count:
        // The range length in Money's scaled units: 3 rows give fromRaw(3 * Scale), that is 3; a
        // reversed range counts 0.
        return ReportValue::fromNumber(Money::fromRaw(qint64(qMax(0, s.end - s.begin)) * Money::Scale));
    case Node::Op::Page:
        return ReportValue::fromNumber(Money::fromRaw(qint64(s.pageNumber) * Money::Scale));
    case Node::Op::Date:
        // The print date at midnight, which toText prints as the date alone.
        return ReportValue::fromDateTime(QDateTime(s.printTime.date(), QTime(0, 0)));
    case Node::Op::Time:
        // TIME is plain HH:mm:ss text, or null when no valid print time was given.
        return s.printTime.isValid() ? ReportValue::fromText(s.printTime.toString(u"HH:mm:ss")) : ReportValue();
    case Node::Op::DateTime:
        return ReportValue::fromDateTime(s.printTime);
    }
    return {};
}

} // namespace

ReportExpression ReportExpression::parse(const QString &text)
{
    ReportExpression e;
    // The trimmed text is kept for source() and error messages; the Parser holds a reference to
    // it, and e outlives the parse.
    e.m_source = text.trimmed();
    if (e.m_source.isEmpty())
        throw std::invalid_argument("empty report expression");
    e.m_root = Parser(e.m_source).parseAll();
    return e;
}

ReportExpression ReportExpression::column(const QString &name)
{
    // Accepts only a bare or dataset-prefixed column: "ds.amount" passes, "amount + 1" or "PAGE"
    // throws.
    ReportExpression e = parse(name);
    if (e.m_root->op != Node::Op::Column)
        throw std::invalid_argument("not a column name: " + name.toStdString());
    return e;
}

QStringList ReportExpression::columns() const
{
    QStringList out;
    collectColumns(m_root.get(), out);
    return out;
}

bool ReportExpression::hasAggregate() const
{
    return containsAggregate(m_root.get());
}

ReportValue ReportExpression::evaluate(const ReportScope &scope) const
{
    // An expression with no tree evaluates to null.
    return m_root ? eval(m_root.get(), scope) : ReportValue();
}

// ---------------------------------------------------------------- masks

namespace {

// A parsed number mask: text around the digits, whether ',' groups thousands, the count of
// required integer zeros, and the required and greatest decimal places.
struct NumberMask {
    QString prefix;
    QString suffix;
    bool grouping = false;
    int minInt = 0;
    int minDec = 0;
    int maxDec = 0;
};

bool parseNumberMask(const QString &mask, NumberMask *out)
{
    // Captures prefix, integer part of #, 0 and ',', optional decimals after '.', and suffix.
    // Example: "$#,##0.0#" gives prefix $, grouping, minInt 1, minDec 1, maxDec 2.
    static const QRegularExpression re(QStringLiteral("^([^#0,.]*)([#0,]*)(?:\\.([#0]*))?([^#0,.]*)$"));
    const QRegularExpressionMatch m = re.match(mask);
    if (!m.hasMatch())
        return false;
    const QString whole = m.captured(2);
    const QString frac = m.captured(3);
    // A mask with no digit placeholder, like ",.", is not a number mask.
    if (!whole.contains(u'0') && !whole.contains(u'#') && !frac.contains(u'0') && !frac.contains(u'#'))
        return false;
    out->prefix = m.captured(1);
    out->suffix = m.captured(4);
    out->grouping = whole.contains(u',');
    out->minInt = int(whole.count(u'0'));
    out->minDec = 0;
    while (out->minDec < frac.size() && frac.at(out->minDec) == u'0')
        ++out->minDec;
    out->maxDec = int(frac.size());
    // Decimal zeros must come before #s: ".0#" is valid, ".#0" is not.
    return frac.indexOf(u'0', out->minDec) < 0; // no 0 after a #
}

QString formatNumber(const Money &value, const NumberMask &mask)
{
    // At most 4 decimals are asked of Money, whatever the mask allows.
    const int decimals = qMin(mask.maxDec, 4);
    QString s = value.toString(decimals);
    // The sign is stripped here and put back before the prefix, so -5 under "$0" prints -$5.
    const bool negative = s.startsWith(u'-');
    if (negative)
        s.remove(0, 1);
    QString whole = s.section(u'.', 0, 0);
    QString frac = s.section(u'.', 1);
    // Example with "$#,##0.0#": if toString gives 1234.50, the trailing 0 goes down to minDec 1,
    // grouping makes 1,234, and the result is $1,234.5.
    while (frac.size() > mask.minDec && frac.endsWith(u'0'))
        frac.chop(1);
    while (frac.size() < mask.minDec)
        frac += u'0';
    // With no required integer digit a zero whole part is dropped: "#.00" prints 0.5 as .50.
    if (whole == u"0" && mask.minInt == 0)
        whole.clear();
    while (whole.size() < mask.minInt)
        whole.prepend(u'0');
    if (mask.grouping) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    }
    QString out = whole;
    if (!frac.isEmpty())
        out += u'.' + frac;
    return (negative ? QStringLiteral("-") : QString()) + mask.prefix + out + mask.suffix;
}

// Turns a date mask of the layouts (m after h is the minute, n the minute)
// into a QDateTime format.
QString dateFormatFromMask(const QString &mask)
{
    // Runs of one letter map to Qt fields (y to yy or yyyy, d to d..dddd, h to H or HH, n to m or
    // mm, s, z to z or zzz); other letters are quoted; other characters pass through.
    QString out;
    QChar lastToken;
    const int n = int(mask.size());
    for (int i = 0; i < n;) {
        const QChar c = mask.at(i);
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            QString lit;
            while (j < n && mask.at(j) != c)
                lit += mask.at(j++);
            // Either quote kind becomes a Qt single-quoted literal with inner single quotes
            // doubled; an unclosed quote runs to the end of the mask.
            out += u'\'' + QString(lit).replace(u'\'', QStringLiteral("''")) + u'\'';
            i = j + 1;
            continue;
        }
        const QChar lc = c.toLower();
        // Only ASCII letters count; an accented or full-width letter falls to the quoted-literal
        // branch.
        if (QStringLiteral("ymdhnsz").contains(lc) && c.unicode() < 128) {
            int k = i;
            while (k < n && mask.at(k).toLower() == lc)
                ++k;
            const int run = k - i;
            // The next date letter after this run, z excluded, used to tell minutes from months.
            QChar nextToken;
            for (int j = k; j < n; ++j) {
                const QChar lj = mask.at(j).toLower();
                if (QStringLiteral("ymdhns").contains(lj)) {
                    nextToken = lj;
                    break;
                }
            }
            switch (lc.unicode()) {
            case 'y':
                out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
                break;
            case 'd':
                out += QString(qMin(run, 4), u'd');
                break;
            case 'h':
                out += QString(qMin(run, 2), u'H');
                break;
            case 'n':
                out += QString(qMin(run, 2), u'm');
                break;
            case 's':
                out += QString(qMin(run, 2), u's');
                break;
            case 'z':
                out += run >= 3 ? QStringLiteral("zzz") : QStringLiteral("z");
                break;
            case 'm':
                // m after h, or before s, is minutes: "hh:mm" and "mm:ss" give minutes,
                // "yyyy-mm-dd" gives the month.
                if (lastToken == u'h' || nextToken == u's')
                    out += QString(qMin(run, 2), u'm');
                else
                    out += QString(qMin(run, 4), u'M');
                break;
            }
            lastToken = lc;
            i = k;
            continue;
        }
        if (c.isLetter())
            out += u'\'' + QString(c) + u'\'';
        else
            out += c;
        ++i;
    }
    return out;
}

// Any ASCII y, m, d, h, n or s, in either case, makes a date mask; z alone does not.
bool isDateMask(const QString &mask)
{
    for (QChar c : mask) {
        if (c.unicode() < 128 && QStringLiteral("ymdhns").contains(c.toLower()))
            return true;
    }
    return false;
}

} // namespace

// A mask holding 0 or # must parse fully as a number mask; any other non-empty mask must hold a
// date letter.
bool isValidReportMask(const QString &mask)
{
    if (mask.isEmpty())
        return true;
    NumberMask nm;
    if (mask.contains(u'0') || mask.contains(u'#'))
        return parseNumberMask(mask, &nm);
    return isDateMask(mask);
}

QString formatReportValue(const ReportValue &value, const QString &mask)
{
    if (mask.isEmpty() || value.isNull())
        return value.toText();
    NumberMask nm;
    // Number masks win: "0 days" formats a number with the suffix " days" even though it holds a
    // d.
    if (parseNumberMask(mask, &nm)) {
        if (value.type == ReportValue::Type::Number)
            return formatNumber(value.number, nm);
        if (value.type == ReportValue::Type::Text) {
            bool ok = false;
            const Money m = Money::parse(value.text, &ok);
            // Text that parses as a number is formatted; other text is returned unchanged.
            return ok ? formatNumber(m, nm) : value.text;
        }
        return value.toText();
    }
    if (isDateMask(mask)) {
        QDateTime t = value.dateTime;
        // Stored date text is parsed so it takes the mask; numbers under a date mask print through
        // toText.
        if (value.type == ReportValue::Type::Text)
            t = parseDbDateTime(value.text);
        else if (value.type != ReportValue::Type::DateTime)
            return value.toText();
        // A date that does not parse prints as its plain text.
        return t.isValid() ? t.toString(dateFormatFromMask(mask)) : value.toText();
    }
    return value.toText();
}

} // namespace quorvel
