#pragma once

#include <functional>

#include <QWidget>

#include "masterdata/tariffs.h"

class QComboBox;
class QDialog;
class QLineEdit;

namespace quorvel {

// The boxes of the tariff dialogs: the holiday flag (chosen, never typed), the
// boat type (typed or chosen) and the five numbers.
class TariffBoxes : public QWidget {
    Q_OBJECT
public:
    explicit TariffBoxes(QWidget *parent = nullptr);

    TariffInput input() const;
    void setInput(const TariffInput &input);
    void setTypes(const QStringList &types); // also empties the type box
    void clearNumbers();
    // Only the digits 0 to 9 (and the edit keys) get into the number boxes.
    void acceptDigitsOnly();

    QComboBox *holidayBox() const { return m_holiday; }
    QComboBox *typeBox() const { return m_type; }
    QLineEdit *baseMinutesBox() const { return m_jbsj; }
    QList<QLineEdit *> numberBoxes() const { return {m_jbsj, m_jbjg, m_cgsj, m_cgjg, m_waitsj}; }

private:
    QComboBox *m_holiday = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_jbsj = nullptr;
    QLineEdit *m_jbjg = nullptr;
    QLineEdit *m_cgsj = nullptr;
    QLineEdit *m_cgjg = nullptr;
    QLineEdit *m_waitsj = nullptr;
};

// Lays a tariff dialog out: the boxes above a row of "保存", which runs save,
// and "返回", which closes the dialog; a note, if any, stands at the row's left.
void layOutTariffDialog(QDialog *dialog, TariffBoxes *boxes, const QString &note, const std::function<void()> &save);

} // namespace quorvel
