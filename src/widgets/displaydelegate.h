#pragma once

#include <QStyledItemDelegate>

namespace quorvel {

// How every grid shows amounts, numbers and dates: money with its decimals
// ("12.50", never "12.5000"), numbers without exponent or group separators,
// dates as "yyyy-MM-dd" and date-times as "yyyy-MM-dd HH:mm:ss"; numbers
// right-aligned.
class DisplayDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit DisplayDelegate(QObject *parent = nullptr);

    void setMoneyDecimals(int decimals) { m_moneyDecimals = decimals; }
    int moneyDecimals() const { return m_moneyDecimals; }

    QString displayText(const QVariant &value, const QLocale &locale) const override;
    // The text a cell value is shown as.
    static QString text(const QVariant &value, int moneyDecimals = 2);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_moneyDecimals = 2;
};

} // namespace quorvel
