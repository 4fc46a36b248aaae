#include "core/report/pdftextlayer.h"

#include <QFile>
#include <QHash>
#include <QRawFont>
#include <QSaveFile>
#include <QStringList>

#include "core/report/pagemodel.h"

namespace quorvel {

namespace {

constexpr char16_t kRadicalsFirst = 0x2E80; // CJK Radicals Supplement, then Kangxi Radicals
constexpr char16_t kRadicalsLast = 0x2FDF;

// Radical -> ideograph, read from the fonts the reports are painted with: the
// ideograph drawn by the same glyph as the radical.
QHash<char16_t, char16_t> radicalIdeographs()
{
    QHash<char16_t, char16_t> out;
    const QStringList families {ReportFont::mappedFamily(QStringLiteral("宋体")),
        ReportFont::mappedFamily(QStringLiteral("黑体")), ReportFont::mappedFamily(QStringLiteral("courier new"))};
    for (const QString &family : families) {
        const QRawFont raw = QRawFont::fromFont(QFont(family));
        if (!raw.isValid())
            continue;
        QHash<quint32, char16_t> ideographOfGlyph;
        for (char32_t c = 0x3400; c <= 0x9FFF; ++c) {
            const quint32 g = raw.glyphIndexesForString(QString(QChar(char16_t(c)))).value(0);
            if (g != 0 && !ideographOfGlyph.contains(g))
                ideographOfGlyph.insert(g, char16_t(c));
        }
        for (char16_t r = kRadicalsFirst; r <= kRadicalsLast; ++r) {
            const quint32 g = raw.glyphIndexesForString(QString(QChar(r))).value(0);
            if (g != 0 && !out.contains(r) && ideographOfGlyph.contains(g))
                out.insert(r, ideographOfGlyph.value(g));
        }
    }
    return out;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The code point a "<XXXX>" token at pos names, or -1.
int codeAt(const QByteArray &pdf, qsizetype pos)
{
    if (pos + 5 >= pdf.size() || pdf.at(pos) != '<' || pdf.at(pos + 5) != '>')
        return -1;
    int code = 0;
    for (int i = 1; i <= 4; ++i) {
        const int h = hexValue(pdf.at(pos + i));
        if (h < 0)
            return -1;
        code = code * 16 + h;
    }
    return code;
}

void putCode(QByteArray &pdf, qsizetype pos, char16_t code)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i)
        pdf[pos + 1 + i] = digits[(code >> (12 - 4 * i)) & 0xF];
}

// The character a text layer should say for what the font map gave; 0: keep.
char16_t printedCharacter(int code)
{
    if (code > 0 && code < 0x20)
        return u' '; // control characters share the space's glyph
    if (code >= kRadicalsFirst && code <= kRadicalsLast)
        return PdfTextLayer::ideographOf(char16_t(code));
    return 0;
}

// Mends the destinations of one bfchar or bfrange line: every token after the
// two source codes of a range, after the one of a char. A range "<a> <b> <d>"
// over several glyphs counts on from d and is left alone.
void mendLine(QByteArray &pdf, qsizetype begin, qsizetype end, int sources)
{
    QList<qsizetype> tokens;
    for (qsizetype p = pdf.indexOf('<', begin); p >= 0 && p < end; p = pdf.indexOf('<', p + 1))
        tokens << p;
    if (tokens.size() <= sources)
        return;
    const bool array = pdf.indexOf('[', begin) >= 0 && pdf.indexOf('[', begin) < end;
    if (sources == 2 && !array && codeAt(pdf, tokens.at(0)) != codeAt(pdf, tokens.at(1)))
        return;
    for (qsizetype i = sources; i < tokens.size(); ++i) {
        const char16_t printed = printedCharacter(codeAt(pdf, tokens.at(i)));
        if (printed != 0)
            putCode(pdf, tokens.at(i), printed);
    }
}

void mendBlocks(QByteArray &pdf, const QByteArray &open, const QByteArray &close, int sources)
{
    for (qsizetype at = pdf.indexOf(open); at >= 0; at = pdf.indexOf(open, at + 1)) {
        const qsizetype stop = pdf.indexOf(close, at);
        if (stop < 0)
            return;
        qsizetype line = pdf.indexOf('\n', at) + 1;
        while (line > 0 && line < stop) {
            qsizetype next = pdf.indexOf('\n', line);
            if (next < 0 || next > stop)
                next = stop;
            mendLine(pdf, line, next, sources);
            line = next + 1;
        }
    }
}

} // namespace

char16_t PdfTextLayer::ideographOf(char16_t radical)
{
    static const QHash<char16_t, char16_t> table = radicalIdeographs();
    return table.value(radical, 0);
}

QByteArray PdfTextLayer::mended(const QByteArray &pdf)
{
    QByteArray out = pdf;
    mendBlocks(out, "beginbfchar", "endbfchar", 1);
    mendBlocks(out, "beginbfrange", "endbfrange", 2);
    return out;
}

bool PdfTextLayer::mendFile(const QString &fileName)
{
    QFile in(fileName);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = in.readAll();
    in.close();
    const QByteArray fixed = mended(pdf);
    if (fixed == pdf)
        return true;
    QSaveFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(fixed) == fixed.size() && out.commit();
}

} // namespace quorvel
