#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/tariffs.h"

namespace Ui {
class TFormxgjs;
}

namespace quorvel {

class TariffBoxes;

// The change-tariff dialog: the numbers of one tariff (type and holiday flag
// fixed); the boat type takes the new base price.
class TFormxgjs final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxgjs)
public:
    TFormxgjs(const AppContext &context, const TariffInput &current, QWidget *parent = nullptr);
    ~TFormxgjs() override;

    static void open(const AppContext &context, const TariffInput &current, QWidget *parent); // modal

    TariffBoxes *boxes() const;
    void save(); // "保存"

private:
    Tariffs m_tariffs;
    std::unique_ptr<Ui::TFormxgjs> m_ui;
};

} // namespace quorvel
