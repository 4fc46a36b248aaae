#pragma once

#include <QString>

namespace quorvel {

// The width in characters of a varchar column, read from the table descriptions;
// 0 for any other column or a name the descriptions do not hold. Names ignore case.
int columnWidth(const QString &table, const QString &column);

// "<field>长度不能超过<width>个字符！"
QString tooLongMessage(const QString &field, int width);
// That refusal when value holds more than width characters (width 0: any length fits); empty otherwise.
QString tooLongRefusal(const QString &value, int width, const QString &field);

// Typed text as it is kept and stored: control characters other than tab and line breaks are
// dropped. They are invisible in a box, PostgreSQL cannot store a NUL while SQLite would, so
// text with them would be stored differently on the two backends. The data module applies
// this to every text it binds; the logic applies it where it compares typed text itself.
QString withoutControls(QString text);
// A typed key (card number, code): control characters dropped, outer blanks trimmed.
QString typedKey(const QString &typed);

// Makes typed text fit a text column: control characters are dropped (see withoutControls).
// Returns the refusal when the text is still longer than the column holds, empty when it fits.
QString fitText(QString &value, const QString &table, const QString &column, const QString &field);

} // namespace quorvel
