#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringView>

#include "core/messages.h" // ShowInfoBox

namespace quorvel {

class Tdbhouse;

// Rounds half to even on the product value * 10^digits, computed in extended
// precision, so 0.125 to 2 decimals gives 0.12 and 2.5 to 0 gives 2.
double RoundToDecimals(int digits, double value);

// The wording of an amount (decimal text such as "1001" or "12.05") in
// Chinese capital numerals: "壹仟零壹元整", "壹拾贰元零伍分".
QString AmountToChineseUpper(const QString &amount);

// For numeric edit boxes: ".", digits, backspace and Esc pass; anything else
// gives a null QChar (the caller drops the key and beeps).
QChar FilterNumericKey(QChar key);

// Upper-case pinyin initial of the first character when it is a GB2312 level-1
// character; a null QChar otherwise (callers then append nothing).
QChar PinyinInitial(QStringView text);

// Lower-case pinyin initials, one per Chinese character; ASCII letters and
// digits kept as typed, everything else dropped.
QString HzSpell(QStringView text);

// The next "XH" bill number of the operator for that day, not reserved.
QString NextBillNumber(Tdbhouse &db, const QString &userId, const QDate &today);
// The next "XH" bill number, reserved inside the caller's open transaction.
QString ReserveBillNumber(Tdbhouse &db, const QString &userId, const QDate &today);

} // namespace quorvel
