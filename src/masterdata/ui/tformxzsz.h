#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/tariffs.h"

namespace quorvel {

class TariffBoxes;

// The add-tariff dialog: one tariff per "保存", staying open for the next one;
// a tariff for a new boat type also creates the type.
class TFormxzsz : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzsz(const AppContext &context, QWidget *parent = nullptr);

    static void open(const AppContext &context, QWidget *parent); // modal

    TariffBoxes *boxes() const { return m_boxes; }
    void save(); // "保存"

private:
    void reloadTypes();

    Tariffs m_tariffs;
    TariffBoxes *m_boxes = nullptr;
};

} // namespace quorvel
