#pragma once

#include <functional>
#include <memory>

#include "core/appcontext.h"
#include "frontdesk/settlement/creditlater.h"
#include "widgets/maximizedmdichild.h"

class QComboBox;

namespace Ui {
class TFormqdbj;
}

namespace quorvel {

class MasterDataGrid;

// The credit-bill picker: a unit's unpaid credit bills, one of which is paid
// later through the confirmation dialog.
class TFormqdbj : public MaximizedMdiChild {
    Q_OBJECT
public:
    // The confirmation dialog (modal); tests put their own in place.
    using PayDialog = std::function<void(QWidget *parent, const CreditHandover &handover)>;

    explicit TFormqdbj(const AppContext &context, QWidget *parent = nullptr);
    ~TFormqdbj() override;

    void setPayDialog(PayDialog dialog) { m_payDialog = std::move(dialog); }

    QComboBox *unitBox() const { return m_unit; }
    MasterDataGrid *grid() const { return m_grid; }

    void unitChosen(); // loads the unit's bills
    void pay(); // "补款"

private:
    QString unitCode() const;

    std::unique_ptr<Ui::TFormqdbj> m_ui;
    AppContext m_context;
    PayDialog m_payDialog;
    QComboBox *m_unit = nullptr; // ComboBox1
    MasterDataGrid *m_grid = nullptr; // DBGrid1
};

} // namespace quorvel
