#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// Qt's PDF writer builds the text layer (the ToUnicode maps that search and
// copy read) by looking each glyph up in the font's character map and taking
// the lowest code point that maps to it. Noto CJK draws a Kangxi or
// supplementary radical with the glyph of the ideograph, so "金" reads back
// as "⾦"; and tab shares the space's glyph. This rewrites those entries to
// the characters that were printed. Entries keep their length, so every
// offset of the file stays valid.
class PdfTextLayer {
public:
    static QByteArray mended(const QByteArray &pdf);
    // Mends a PDF file in place; false when it cannot be read or written.
    static bool mendFile(const QString &fileName);
    // The ideograph a radical stands for in the report fonts; 0 when none.
    static char16_t ideographOf(char16_t radical);
};

} // namespace quorvel
