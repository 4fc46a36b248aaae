#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/boattypeservice.h"

namespace Ui {
class TFormfyxg;
}

class QComboBox;
class QLineEdit;

namespace quorvel {

// The boat-type price window: a type's hourly price saved (a new type with its
// charge item) or the type deleted. Reached only through hidden commands.
class TFormfyxg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormfyxg)
public:
    // fromBoatSetup: saving a price also reprices the boats of the type.
    TFormfyxg(const AppContext &context, bool fromBoatSetup, QWidget *parent = nullptr);
    ~TFormfyxg() override;

    // Shows the window modally.
    static void open(const AppContext &context, bool fromBoatSetup, QWidget *parent);

    // Every successful save turns it on for the saves that follow.
    bool fromBoatSetup() const { return m_fromBoatSetup; }

    QComboBox *typeBox() const;
    QLineEdit *priceBox() const;

    void save(); // "保存"
    void remove(); // "删除"

private:
    void reloadTypes();

    AppContext m_context;
    BoatTypeService m_types;
    bool m_fromBoatSetup = false;
    std::unique_ptr<Ui::TFormfyxg> m_ui;
};

} // namespace quorvel
