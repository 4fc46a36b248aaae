/*
 * Implements fixed-point Money, a signed 64-bit count of ten-thousandths. Steps that can leave
 * that range either widen to a 128-bit integer and check on the way back through checkedRaw, or
 * throw overflow_error directly. Text goes through parse, which reads digits exactly and rounds
 * the fifth decimal half to even; fromTyped and typedNonNegative add the typed-box rules on top of
 * it. fromVariant dispatches on the driver's value type, and every division and rounding shares
 * divideRounded.
 */
#include "core/money.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <QtNumeric>

#include "core/dbvalue.h"

namespace quorvel {

namespace {
// A compiler extension: the product of two raw counts can need up to 126 bits.
__extension__ typedef __int128 Int128;

constexpr qint64 kMaxRaw = std::numeric_limits<qint64>::max();
constexpr qint64 kMinRaw = std::numeric_limits<qint64>::min();

Money checkedRaw(Int128 raw)
{
    if (raw > kMaxRaw || raw < kMinRaw)
        throw std::overflow_error("amount out of range");
    return Money::fromRaw(static_cast<qint64>(raw));
}

// A double count of currency units; beyond the range of ten-thousandths throws.
Money fromUnits(double units)
{
    // std::round rounds halves away from zero: 12.34565 units gives 123456.5, which becomes
    // 123457. The negated range test below also throws for NaN.
    const double raw = std::round(units * Money::Scale);
    // 2^63 is the first double past the largest count.
    if (!(raw < 9223372036854775808.0 && raw >= -9223372036854775808.0))
        throw std::overflow_error("amount out of range");
    return Money::fromRaw(static_cast<qint64>(raw));
}

// C++ division truncates toward zero and the remainder keeps a's sign; b must be positive. For
// a=-25, b=10: q=-2, r=-5, twice=10. HalfUp moves away to -3, HalfEven keeps the even -2, and Down
// returns -2, truncated rather than floored.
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

void Money::throwOverflow()
{
    throw std::overflow_error("amount out of range");
}

qint64 roundedDivide(qint64 a, qint64 b, Rounding mode)
{
    // Negative divisors are handled by dividedBy itself, which negates both operands first.
    if (b <= 0)
        throw std::domain_error("division by a divisor that is not positive");
    // Wide enough that twice the remainder cannot overflow; the quotient fits again.
    return static_cast<qint64>(divideRounded<Int128>(a, b, mode));
}

std::optional<Money> Money::fromTyped(QStringView text, int decimals)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return Money();
    // Only a single leading minus is read: "+5" and "--5" fail the digit test that follows.
    const bool negative = t.front() == u'-';
    const QStringView digits = negative ? t.mid(1) : t;
    const bool digitsAndPoints
        = std::all_of(digits.begin(), digits.end(), [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
    const qsizetype point = digits.indexOf(u'.');
    // decimals is clamped to 0..4: with 2, "12.345" is refused, while "12.34" and "12." pass.
    if (!digitsAndPoints || (point >= 0 && digits.size() - point - 1 > qBound(0, decimals, 4)))
        return std::nullopt;
    bool ok = false; // parse refuses a second point and a box without a digit
    const Money m = parse(digits, &ok);
    // 999999.99 passes and 1000000 is refused.
    if (!ok || m.m_raw >= TypedCeiling * Scale)
        return std::nullopt;
    return negative ? -m : m;
}

std::optional<Money> Money::typedNonNegative(QStringView text, int decimals)
{
    const QStringView t = text.trimmed();
    // The explicit minus test refuses "-0", which fromTyped would accept as a zero that is not
    // negative.
    if (t.isEmpty() || t.front() == u'-')
        return std::nullopt;
    const auto m = fromTyped(t, decimals);
    if (!m || m->isNegative())
        return std::nullopt;
    return m;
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
            // The check keeps whole*10+d within 64 bits; the 128-bit test on raw below catches the
            // rest of the range.
            if (whole > kMaxRaw / Scale)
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
    Int128 raw = Int128(whole) * Scale + frac;
    if (roundUp || (sticky && (raw % 2 != 0)))
        ++raw;
    if (raw > kMaxRaw)
        return {};
    *ok = true;
    return fromRaw(static_cast<qint64>(negative ? -raw : raw));
}

Money Money::fromString(QStringView text)
{
    bool ok = false;
    Money m = parse(text, &ok);
    if (!ok)
        throw std::invalid_argument("not an amount: " + text.toString().toStdString());
    return m;
}

// Money values pass through unchanged. ULongLong is tested before the signed integer kinds so it
// is read unsigned. An infinite or NaN double reads as zero.
Money Money::fromVariant(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>();
    const int type = v.metaType().id();
    if (type == QMetaType::ULongLong)
        return checkedRaw(Int128(v.toULongLong()) * Scale);
    if (isIntegerMetaType(type))
        return checkedRaw(Int128(v.toLongLong()) * Scale);
    if (isFloatMetaType(type)) {
        const double d = v.toDouble();
        return qIsFinite(d) ? fromUnits(d) : Money();
    }
    const QString s = v.toString();
    bool ok = false;
    Money m = parse(s, &ok);
    if (ok)
        return m;
    // Exponent forms such as "1e+06" from a REAL column, and numbers past the range.
    const double d = s.toDouble(&ok);
    return ok && qIsFinite(d) ? fromUnits(d) : Money();
}

namespace {
// What divides ten-thousandths down to that many decimals (clamped to 0..4).
qint64 divisorFor(int decimals)
{
    // decimals 2 gives 100, 4 gives 1, and any value below 0 is clamped to 0 and gives 10000.
    qint64 div = 1;
    for (int i = qBound(0, decimals, 4); i < 4; ++i)
        div *= 10;
    return div;
}
} // namespace

QString Money::toString(int decimals) const
{
    const qint64 div = divisorFor(decimals);
    decimals = qBound(0, decimals, 4);
    // Raw 125050 (12.505) with 2 decimals: 1250.5 rounds half to even to 1250, and unit 100 splits
    // it into "12" and "50".
    const qint64 r = roundedDivide(m_raw, div, Rounding::HalfEven);
    const quint64 unit = quint64(Scale / div);
    const quint64 a = r < 0 ? 0 - quint64(r) : quint64(r); // also for the most negative count
    QString s = QString::number(a / unit);
    if (decimals > 0)
        s += u'.' + QString::number(a % unit).rightJustified(decimals, u'0');
    return r < 0 ? u'-' + s : s;
}

QString Money::toPlainString() const
{
    // "12.5000" becomes "12.5" and "50.0000" becomes "50"; the point is dropped once it is left
    // bare.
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
    const qint64 div = divisorFor(decimals);
    // The result stays in ten-thousandths: raw 123450 at 2 decimals becomes 1234 (half to even),
    // times 100 gives 123400.
    return checkedRaw(Int128(roundedDivide(m_raw, div, mode)) * div);
}

Money Money::times(const Money &factor, Rounding mode) const
{
    // Both hold ten-thousandths: the product has eight decimals.
    const Int128 p = static_cast<Int128>(m_raw) * factor.m_raw;
    // 2.5 times 1.5: 25000 × 15000 = 375000000, divided by 10000 gives 37500, which is 3.75.
    return checkedRaw(divideRounded<Int128>(p, Scale, mode));
}

Money Money::dividedBy(qint64 divisor, Rounding mode) const
{
    if (divisor == 0)
        throw std::domain_error("amount divided by zero");
    // Both operands are negated in 128 bits so divideRounded sees a positive divisor, even for the
    // most negative count.
    if (divisor < 0)
        return checkedRaw(divideRounded<Int128>(-Int128(m_raw), -Int128(divisor), mode));
    // A positive divisor leaves the quotient within the dividend's range, so no overflow check is
    // needed.
    return fromRaw(roundedDivide(m_raw, divisor, mode));
}

} // namespace quorvel
