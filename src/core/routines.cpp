/*
 * Turns numbers and Chinese text into the forms the counter windows show and search by. Amounts
 * are rounded in one of two ways: as doubles in extended precision, or as decimal text digit by
 * digit. The rounded text feeds the capital-numeral wording, which walks the integer positions and
 * then jiao and fen. Pinyin initials come from a character's GB2312 code, looked up in per-letter
 * code ranges, with an ICU Han-Latin transliteration as the fallback in HzSpell. Bill numbers go
 * to nextNumber and reserveNumber with DocKind::Bill.
 */
#include "core/routines.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include <unicode/ucnv.h>
#include <unicode/utf16.h>
#include <unicode/utrans.h>

#include "core/docnumber.h"

namespace quorvel {

double RoundToDecimals(int digits, double value)
{
    // Positive digit counts build the scale by repeated multiplication by ten. Negative counts use
    // pow, so digits -2 gives a scale of 0.01: 1234 becomes 12.34, rounds to 12 and returns as
    // 1200.
    long double f = 1;
    if (digits >= 0) {
        for (int i = 0; i < digits; ++i)
            f *= 10;
    } else {
        f = std::pow(10.0L, digits);
    }
    // nearbyint follows the current rounding mode: to nearest, ties to even.
    const long double whole = std::nearbyint(static_cast<long double>(value) * f);
    // The division back also runs in long double; only the final result is narrowed to double.
    return static_cast<double>(whole / f);
}

namespace {

// An amount text with more than two decimals, rounded to two, half to even (as Money rounds).
// Rounding the digits themselves keeps any length exact; other texts pass unchanged.
QString roundedToCents(const QString &amount)
{
    // With no point, or at most two decimals, there is nothing to round: "12" and "12.5" come back
    // as given.
    const qsizetype dot = amount.indexOf(u'.');
    if (dot < 0 || amount.size() - dot - 1 <= 2)
        return amount;
    // The digits with the point removed, so "1.125" becomes "1125"; the point is put back two
    // places from the end at the return.
    QString digits = amount.left(dot) + amount.mid(dot + 1);
    // A sign, a second point or any other non-digit returns the text untouched rather than
    // rounding it.
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return amount;
    }
    // The number of digits up to and including the cents digit; everything after it is dropped.
    const qsizetype kept = dot + 2;
    const QStringView rest = QStringView(digits).mid(kept);
    bool up = rest.front() > u'5';
    // A dropped 5 rounds up when any later digit is nonzero or the cents digit is odd. So "1.125"
    // gives "1.12", "1.135" gives "1.14" and "1.1251" gives "1.13".
    if (rest.front() == u'5') {
        const bool beyondHalf = std::any_of(rest.begin() + 1, rest.end(), [](QChar c) { return c != u'0'; });
        const bool lastOdd = kept > 0 && (digits.at(kept - 1).unicode() - u'0') % 2 == 1;
        up = beyondHalf || lastOdd;
    }
    digits.truncate(kept);
    if (up) {
        // The carry runs leftwards from the cents digit, turning 9s into 0s; if every digit was 9
        // a leading 1 is added. So "9.995" keeps "999", which becomes "1000" and then "10.00".
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == u'9'; --i)
            digits[i] = u'0';
        if (i >= 0)
            digits[i] = QChar(digits.at(i).unicode() + 1);
        else
            digits.prepend(u'1');
    }
    // An amount that starts with the point, such as ".125", comes back as ".12" with no integer
    // digit.
    return digits.left(digits.size() - 2) + u'.' + digits.right(2);
}

} // namespace

QString AmountToChineseUpper(const QString &text)
{
    // The wording is built from the rounded text, so a third decimal never reaches the fraction
    // loop below.
    const QString amount = roundedToCents(text);
    static const QString digitWords = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // Unit of an integer position, by the first digit of the position number.
    static const QString integerUnits = QStringLiteral("元拾佰仟万拾佰仟亿拾");
    const QChar yi = u'亿';

    // Only ASCII digits get a word. Any other character gives an empty string but still takes its
    // unit in the integer loop.
    const auto digitWord = [&](QChar c) {
        return c.isDigit() && c.unicode() < 128 ? QString(digitWords[c.unicode() - u'0']) : QString();
    };
    // The position is read by its first decimal digit, so positions 0 to 9 index the table
    // directly: 0 is 元, 1 is 拾, 4 is 万 and 8 is 亿.
    const auto integerUnit = [&](qsizetype position) {
        const QChar first = QString::number(position).at(0);
        return QString(integerUnits[first.unicode() - u'0']);
    };

    QString result;
    bool zero = false; // a pending 零
    if (!amount.isEmpty()) {
        const qsizetype dot = amount.indexOf(u'.');
        // p counts powers of ten from the right, so in "1001" the digits sit at positions 3, 2, 1
        // and 0.
        const qsizetype integerDigits = dot < 0 ? amount.size() : dot;
        for (qsizetype i = 0; i < integerDigits; ++i) {
            const qsizetype p = integerDigits - 1 - i;
            const QChar d = amount.at(i);
            // A zero writes no digit but marks a pending 零 and still supplies the group units. So
            // "100000" gives 壹拾, then 万 at position 4 and 元 at position 0: "壹拾万元整".
            if (d == u'0') {
                zero = true;
                // A zero in the hundred-million place of a ten-digit amount still names 亿.
                if (p == 8 && !result.isEmpty() && !result.endsWith(yi))
                    result += yi;
                // 万 is skipped right after 亿, so "1000000000" gives 壹拾亿 followed only by 元:
                // "壹拾亿元整".
                if (p == 4 && !result.endsWith(yi))
                    result += u'万';
                if (p == 0)
                    result += u'元';
            } else {
                // The pending 零 is written once before the next nonzero digit, however many zeros
                // came between: "1001" gives 壹仟零壹元.
                if (zero)
                    result += u'零';
                result += digitWord(d) + integerUnit(p);
                zero = false;
            }
        }
        // The zero flag carries over from the integer part into the decimals.
        if (dot >= 0) {
            for (qsizetype i = dot + 1; i < amount.size(); ++i) {
                const qsizetype q = i - dot;
                const QChar d = amount.at(i);
                if (d == u'0') {
                    zero = true;
                    continue;
                }
                // No 零 goes before a jiao digit, even after integer zeros, so "10.5" gives 壹拾元伍角.
                // A zero jiao does put 零 before the fen, so "12.05" gives 壹拾贰元零伍分.
                if (zero && q != 1)
                    result += u'零';
                result += digitWord(d);
                if (q == 1)
                    result += u'角';
                else if (q == 2)
                    result += u'分';
                zero = false;
            }
        }
    }
    // 整 closes every result without fen. The empty text gives just 整, and "0" gives 元整.
    return result.contains(u'分') ? result : result + u'整';
}

QChar FilterNumericKey(QChar key)
{
    const char16_t c = key.unicode();
    if (c == u'.' || (c >= u'0' && c <= u'9') || c == 8 || c == 27)
        return key;
    return QChar();
}

namespace {

// An inclusive range of GB2312 codes, in the first * 256 + second form that gb2312Code returns,
// whose characters read with one initial.
struct InitialRange {
    char16_t letter;
    unsigned from;
    unsigned to;
};

// GB2312 level-1 characters are ordered by pinyin: each letter owns a code range.
constexpr InitialRange kInitialRanges[] = {
    {u'A', 0xB0A1, 0xB0C4},
    {u'B', 0xB0C5, 0xB2C0},
    {u'C', 0xB2C1, 0xB4ED},
    {u'D', 0xB4EE, 0xB6E9},
    {u'E', 0xB6EA, 0xB7A1},
    {u'F', 0xB7A2, 0xB8C0},
    {u'G', 0xB8C1, 0xB9FD},
    {u'H', 0xB9FE, 0xBBF6},
    {u'J', 0xBBF7, 0xBFA5},
    {u'K', 0xBFA6, 0xC0AB},
    {u'L', 0xC0AC, 0xC2E7},
    {u'M', 0xC2E8, 0xC4C2},
    {u'N', 0xC4C3, 0xC5B5},
    {u'O', 0xC5B6, 0xC5BD},
    {u'P', 0xC5BE, 0xC6D9},
    {u'Q', 0xC6DA, 0xC8BA},
    {u'R', 0xC8BB, 0xC8F5},
    {u'S', 0xC8F6, 0xCBF9},
    {u'T', 0xCBFA, 0xCDD9},
    {u'W', 0xCDDA, 0xCEF3},
    {u'X', 0xCEF4, 0xD1B8}, // 选 学 雪 血 寻 训 (0xD1A1-0xD1B8) read with X
    {u'Y', 0xD1B9, 0xD4D0},
    {u'Z', 0xD4D1, 0xD7F9},
};

QChar initialOfCode(unsigned code)
{
    // A linear scan over the ranges; 0 and any code below the first range or above the last give a
    // null QChar.
    for (const InitialRange &r : kInitialRanges) {
        if (code >= r.from && code <= r.to)
            return QChar(r.letter);
    }
    return QChar();
}

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// The two GB2312 bytes of one character as first * 256 + second; a character
// of one byte reads as that byte * 256; 0 when GB2312 has no such character.
unsigned gb2312Code(char32_t codePoint)
{
    // One converter per thread, opened on first use in that thread, because an ICU converter holds
    // conversion state and must not be used by two threads at once. If GB2312 cannot be opened,
    // every call in that thread returns 0.
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> c(ucnv_open("GB2312", &status));
        if (U_FAILURE(status))
            return std::unique_ptr<UConverter, ConverterCloser>();
        // The stop callback makes a character with no GB2312 form fail the conversion instead of
        // yielding a substitute byte; the status check below turns that failure into 0.
        ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        return c;
    }();
    if (!converter)
        return 0;
    UChar units[2];
    int32_t length = 0;
    UBool error = false;
    // Encodes the code point as one or two UTF-16 units; an invalid code point sets error.
    U16_APPEND(units, length, 2, codePoint, error);
    if (error)
        return 0;
    char bytes[4];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(converter.get(), bytes, sizeof bytes, units, length, &status);
    if (U_FAILURE(status) || n < 1 || n > 2)
        return 0;
    const auto first = static_cast<unsigned char>(bytes[0]);
    const auto second = n == 2 ? static_cast<unsigned char>(bytes[1]) : 0u;
    return first * 256u + second;
}

char32_t firstCodePoint(QStringView text, qsizetype *units = nullptr)
{
    // Empty text yields code point 0 and leaves *units unchanged.
    if (text.isEmpty())
        return 0;
    const char16_t hi = text.at(0).unicode();
    // A high surrogate without a following low surrogate is returned as its own unit value and
    // counted as one unit.
    if (QChar::isHighSurrogate(hi) && text.size() > 1 && QChar::isLowSurrogate(text.at(1).unicode())) {
        if (units)
            *units = 2;
        return QChar::surrogateToUcs4(hi, text.at(1).unicode());
    }
    if (units)
        *units = 1;
    return hi;
}

struct TransliteratorCloser {
    void operator()(UTransliterator *t) const { utrans_close(t); }
};

// The first ASCII letter or digit of a character's Latin spelling (其 -> q), or a null QChar.
QChar transliteratedInitial(char32_t codePoint)
{
    // One transliterator is shared by all threads and built on the first call; the mutex lets only
    // one thread at a time run it. If it fails to open, every call returns a null QChar.
    static std::mutex mutex;
    static std::unique_ptr<UTransliterator, TransliteratorCloser> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        std::unique_ptr<UTransliterator, TransliteratorCloser> t(
            utrans_openU(u"Han-Latin; Latin-ASCII", -1, UTRANS_FORWARD, nullptr, 0, &parseError, &status));
        if (U_FAILURE(status))
            t.reset();
        return t;
    }();
    if (!transliterator)
        return QChar();

    UChar buffer[64];
    int32_t length = 0;
    UBool error = false;
    // The 64-unit buffer is transliterated in place, so the Latin spelling must fit in it; a
    // longer result fails the status check.
    U16_APPEND(buffer, length, 64, codePoint, error);
    if (error)
        return QChar();
    int32_t limit = length;
    UErrorCode status = U_ZERO_ERROR;
    {
        const std::lock_guard lock(mutex);
        utrans_transUChars(transliterator.get(), buffer, &length, 64, 0, &limit, &status);
    }
    if (U_FAILURE(status))
        return QChar();
    // Leading blanks are skipped and the first letter or digit is returned lower-cased. Any other
    // character met first ends the search with a null QChar.
    for (int32_t i = 0; i < length; ++i) {
        const char16_t c = buffer[i];
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            return QChar(c);
        if (c >= u'A' && c <= u'Z')
            return QChar(c - u'A' + u'a');
        if (c != u' ')
            break;
    }
    return QChar();
}

bool isAsciiAlnum(char32_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

QChar PinyinInitial(QStringView text)
{
    // A character outside GB2312 gives code 0, which lies in no range, so the result is null.
    // Unlike HzSpell, no transliteration is tried here.
    return initialOfCode(gb2312Code(firstCodePoint(text)));
}

QString HzSpell(QStringView text)
{
    QString spelled;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype units = 1;
        // Steps by one or two UTF-16 units, so a surrogate pair is read as one character.
        const char32_t c = firstCodePoint(text.mid(i), &units);
        i += units;
        // ASCII letters and digits are kept in their case; other ASCII, such as spaces and
        // punctuation, is dropped.
        if (c < 128) {
            if (isAsciiAlnum(c))
                spelled += QChar(static_cast<char16_t>(c));
            continue;
        }
        // The table's upper-case initials are lowered to match the transliteration's lower case.
        // Characters outside the level-1 ranges fall back to transliteration, and are dropped if
        // that finds no letter or digit.
        QChar initial = initialOfCode(gb2312Code(c));
        if (!initial.isNull())
            initial = initial.toLower();
        else
            initial = transliteratedInitial(c);
        if (!initial.isNull())
            spelled += initial;
    }
    return spelled;
}

QString NextBillNumber(Tdbhouse &db, const QString &userId, const QDate &today)
{
    return nextNumber(db, DocKind::Bill, userId, today);
}

QString ReserveBillNumber(Tdbhouse &db, const QString &userId, const QDate &today)
{
    return reserveNumber(db, DocKind::Bill, userId, today);
}

} // namespace quorvel
