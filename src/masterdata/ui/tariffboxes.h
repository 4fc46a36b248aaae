#pragma once

#include <memory>

#include <QWidget>

#include "masterdata/tariffs.h"

namespace Ui {
class TariffBoxes;
}

class QComboBox;
class QLineEdit;

namespace quorvel {

// The boxes of the tariff dialogs: the holiday flag (chosen, never typed), the
// boat type (typed or chosen) and the five numbers.
class TariffBoxes final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TariffBoxes)
public:
    explicit TariffBoxes(QWidget *parent = nullptr);
    ~TariffBoxes() override;

    TariffInput input() const;
    void setInput(const TariffInput &input);
    void setTypes(const QStringList &types); // also empties the type box
    void clearNumbers();
    // Only the digits 0 to 9 (and the edit keys) get into the number boxes.
    void acceptDigitsOnly();

    QComboBox *holidayBox() const;
    QComboBox *typeBox() const;
    QLineEdit *baseMinutesBox() const;
    QList<QLineEdit *> numberBoxes() const;

private:
    std::unique_ptr<Ui::TariffBoxes> m_ui;
};

} // namespace quorvel
