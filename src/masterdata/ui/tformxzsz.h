#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/tariffs.h"

namespace Ui {
class TFormxzsz;
}

namespace quorvel {

class TariffBoxes;

// The add-tariff dialog: one tariff per "保存", staying open for the next one;
// a tariff for a new boat type also creates the type.
class TFormxzsz final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxzsz)
public:
    explicit TFormxzsz(const AppContext &context, QWidget *parent = nullptr);
    ~TFormxzsz() override;

    static void open(const AppContext &context, QWidget *parent); // modal

    TariffBoxes *boxes() const;
    void save(); // "保存"

private:
    void reloadTypes();

    Tariffs m_tariffs;
    std::unique_ptr<Ui::TFormxzsz> m_ui;
};

} // namespace quorvel
