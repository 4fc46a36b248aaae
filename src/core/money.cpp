#include "core/money.h"

#include <stdexcept>

#include <QtNumeric>

namespace quorvel {

namespace {
__extension__ typedef __int128 Int128;

template<typename Int> Int divideRounded(Int a, Int b, Rounding mode)
{
    Int q = a / b;
    Int r = a % b;
    if (r == 0 || mode == Rounding::Down)
        return q;
    const bool negative = r < 0;
    const Int twice = 2 * (negative ? -r : r);
    bool away = false;
    if (mode == Rounding::HalfUp)
        away = twice >= b;
    else
        away = twice > b || (twice == b && (q % 2 != 0));
    if (away)
        q += negative ? -1 : 1;
    return q;
}
} // namespace

qint64 roundedDivide(qint64 a, qint64 b, Rounding mode)
{
    Q_ASSERT(b > 0);
    return divideRounded<qint64>(a, b, mode);
}

Money Money::parse(QStringView text, bool *ok)
{
    *ok = false;
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool negative = false;
    if (t.front() == u'-' || t.front() == u'+') {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    qint64 whole = 0;
    qint64 frac = 0;
    int fracDigits = 0;
    bool seenDot = false;
    bool seenDigit = false;
    bool roundUp = false;
    bool sticky = false;
    for (QChar c : t) {
        if (c == u'.') {
            if (seenDot)
                return {};
            seenDot = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return {};
        seenDigit = true;
        const int d = c.unicode() - u'0';
        if (!seenDot) {
            if (whole > (std::numeric_limits<qint64>::max() / Scale - 9) / 10)
                return {};
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else if (fracDigits == 4) {
            // Fifth decimal decides, later ones only break ties (half to even).
            roundUp = d > 5;
            sticky = d == 5;
            ++fracDigits;
        } else if (sticky && d > 0) {
            roundUp = true;
        }
    }
    if (!seenDigit)
        return {};
    for (int i = fracDigits; i < 4; ++i)
        frac *= 10;
    qint64 raw = whole * Scale + frac;
    if (roundUp || (sticky && (raw % 2 != 0)))
        ++raw;
    *ok = true;
    return fromRaw(negative ? -raw : raw);
}

Money Money::fromString(QStringView text)
{
    bool ok = false;
    Money m = parse(text, &ok);
    if (!ok)
        throw std::invalid_argument("not an amount: " + text.toString().toStdString());
    return m;
}

Money Money::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return fromRaw(v.toLongLong() * Scale);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (!qIsFinite(d))
            return {};
        return fromRaw(qRound64(d * Scale));
    }
    default:
        break;
    }
    const QString s = v.toString();
    bool ok = false;
    Money m = parse(s, &ok);
    if (ok)
        return m;
    // Exponent forms such as "1e+06" from a REAL column.
    const double d = s.toDouble(&ok);
    return ok && qIsFinite(d) ? fromRaw(qRound64(d * Scale)) : Money();
}

QString Money::toString(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    const qint64 r = roundedDivide(m_raw, div, Rounding::HalfEven);
    const qint64 unit = Scale / div;
    const qint64 a = r < 0 ? -r : r;
    QString s = QString::number(a / unit);
    if (decimals > 0)
        s += u'.' + QString::number(a % unit).rightJustified(decimals, u'0');
    return r < 0 ? u'-' + s : s;
}

QString Money::toPlainString() const
{
    QString s = toString(4);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

Money Money::rounded(int decimals, Rounding mode) const
{
    decimals = qBound(0, decimals, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    return fromRaw(roundedDivide(m_raw, div, mode) * div);
}

Money Money::times(const Money &factor, Rounding mode) const
{
    // Both hold ten-thousandths: the product has eight decimals.
    const Int128 p = static_cast<Int128>(m_raw) * factor.m_raw;
    return fromRaw(static_cast<qint64>(divideRounded<Int128>(p, Scale, mode)));
}

Money Money::dividedBy(qint64 divisor, Rounding mode) const
{
    if (divisor < 0)
        return fromRaw(roundedDivide(-m_raw, -divisor, mode));
    return fromRaw(roundedDivide(m_raw, divisor, mode));
}

} // namespace quorvel
