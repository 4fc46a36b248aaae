#pragma once

#include <optional>

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QtGlobal>

namespace quorvel {

// Rounding of products and quotients; the house default is half to even.
enum class Rounding { HalfEven, HalfUp, Down };

// A currency amount with four decimals, held exactly in ten-thousandths.
// Arithmetic that leaves the range of the 64-bit count throws std::overflow_error.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(qint64 raw)
    {
        Money m;
        m.m_raw = raw;
        return m;
    }
    static Money fromString(QStringView text); // "12.5", "-3", "0.0001"; throws on bad text
    static Money fromVariant(const QVariant &v); // a database value; NULL reads as 0; too large: overflow_error
    // Parses like fromString but reports bad text through ok instead of throwing.
    static Money parse(QStringView text, bool *ok);
    // Every typed amount and quantity lies below this many units: a product of two of
    // them still fits the numeric(19,4) columns and the 64-bit count.
    static constexpr qint64 TypedCeiling = 1000000;
    // Decimals of money typed at the counter; stock prices and quantities keep all four.
    static constexpr int CounterDecimals = 2;
    // An amount or quantity box as typed: digits with at most one point (what the numeric
    // key filter lets in), outer blanks trimmed, at most decimals decimals, below
    // TypedCeiling. A leading minus is read, so that a caller can refuse a negative with
    // its own text. Empty reads as 0; nothing for any other text.
    static std::optional<Money> fromTyped(QStringView text, int decimals = CounterDecimals);
    // The same for a box that must hold an amount of at least 0: nothing for empty, bad or negative text.
    static std::optional<Money> typedNonNegative(QStringView text, int decimals = CounterDecimals);

    qint64 raw() const { return m_raw; }
    QString toString(int decimals = 2) const; // rounded half to even: "12.50"
    QString toPlainString() const; // no trailing zeros: "12.5", "50"
    double toDouble() const { return double(m_raw) / Scale; }
    // The value for binding into a numeric column on either backend.
    QVariant toVariant() const { return toPlainString(); }

    Money rounded(int decimals, Rounding mode = Rounding::HalfEven) const;
    // Multiplies by a decimal quantity or rate given as text-exact Money ("1.5", "0.85").
    Money times(const Money &factor, Rounding mode = Rounding::HalfEven) const;
    Money times(qint64 factor) const
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(m_raw, factor, &r))
            throwOverflow();
        return fromRaw(r);
    }
    Money dividedBy(qint64 divisor, Rounding mode = Rounding::HalfEven) const; // divisor 0: domain_error

    bool isZero() const { return m_raw == 0; }
    bool isNegative() const { return m_raw < 0; }

    Money operator-() const { return Money() -= *this; }
    Money &operator+=(const Money &o)
    {
        qint64 r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r))
            throwOverflow();
        m_raw = r;
        return *this;
    }
    Money &operator-=(const Money &o)
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r))
            throwOverflow();
        m_raw = r;
        return *this;
    }
    friend Money operator+(Money a, const Money &b) { return a += b; }
    friend Money operator-(Money a, const Money &b) { return a -= b; }
    friend auto operator<=>(const Money &, const Money &) = default;

private:
    [[noreturn]] static void throwOverflow();

    qint64 m_raw = 0;
};

// Integer division of a by b rounded by mode; b <= 0 throws std::domain_error.
qint64 roundedDivide(qint64 a, qint64 b, Rounding mode);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::Money)
