#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/boattypeservice.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

// The boat-type price window: a type's hourly price saved (a new type with its
// charge item) or the type deleted. Reached only through hidden commands.
class TFormfyxg : public QDialog {
    Q_OBJECT
public:
    explicit TFormfyxg(const AppContext &context, QWidget *parent = nullptr);

    // Shows the window modally.
    static void open(const AppContext &context, QWidget *parent);

    QComboBox *typeBox() const { return m_type; }
    QLineEdit *priceBox() const { return m_price; }

    void save(); // "保存"
    void remove(); // "删除"
    void done(int result) override; // "返回" and every other way out

private:
    void reloadTypes();

    AppContext m_context;
    BoatTypeService m_types;
    QComboBox *m_type = nullptr;
    QLineEdit *m_price = nullptr;
};

} // namespace quorvel
