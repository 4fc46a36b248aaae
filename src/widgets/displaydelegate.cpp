/*
 * Turns cell values into grid text and alignment. The static text function formats each value by
 * its meta type, displayText applies it with the delegate's money decimals, and initStyleOption
 * right-aligns values that isNumber counts as numeric.
 */
#include "widgets/displaydelegate.h"

#include <QDate>
#include <QDateTime>

#include "core/dbvalue.h"
#include "core/money.h"

namespace quorvel {

namespace {

bool isNumber(const QVariant &v)
{
    const int type = v.metaType().id();
    return isIntegerMetaType(type) || isFloatMetaType(type) || v.metaType() == QMetaType::fromType<Money>();
}

} // namespace

DisplayDelegate::DisplayDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QString DisplayDelegate::text(const QVariant &value, int moneyDecimals)
{
    // Invalid and null values show as an empty cell.
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toString(moneyDecimals);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
        // Up to four decimals, trailing zeros dropped.
        QString s = QString::number(value.toDouble(), 'f', 4);
        // Trailing zeros and then a bare point are removed: 2.5 becomes "2.5000" and then "2.5";
        // 3.0 becomes "3.0000" and then "3".
        while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.')))
            s.chop(1);
        // A tiny negative such as -0.00001 becomes "-0.0000" and is cut to "-0", which is then
        // shown as "0".
        return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
    }
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

QString DisplayDelegate::displayText(const QVariant &value, const QLocale &) const
{
    return text(value, m_moneyDecimals);
}

void DisplayDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Alignment follows the type of the display-role value, so a number stored as text stays
    // left-aligned.
    if (isNumber(index.data(Qt::DisplayRole)))
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

} // namespace quorvel
