#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/tariffs.h"

namespace quorvel {

class TariffBoxes;

// The change-tariff dialog: the numbers of one tariff (type and holiday flag
// fixed); the boat type takes the new base price.
class TFormxgjs : public QDialog {
    Q_OBJECT
public:
    TFormxgjs(const AppContext &context, const TariffInput &current, QWidget *parent = nullptr);

    static void open(const AppContext &context, const TariffInput &current, QWidget *parent); // modal

    TariffBoxes *boxes() const { return m_boxes; }
    void save(); // "保存"

private:
    Tariffs m_tariffs;
    TariffBoxes *m_boxes = nullptr;
};

} // namespace quorvel
