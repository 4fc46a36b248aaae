#pragma once

#include <functional>
#include <optional>

#include "masterdata/boats.h"
#include "widgets/masterdatawindow.h"

class QComboBox;
class QLineEdit;

namespace quorvel {

// The boat setup window: boats generated in batches or typed into the grid, the
// card ID of each boat, and clearing every boat.
class TFormftsz : public MasterDataWindow {
    Q_OBJECT
public:
    // The card-ID dialog: the typed ID, nothing when cancelled.
    using CardIdDialog = std::function<std::optional<QString>(QWidget *parent, const QString &boatNumber)>;
    // The boat-type price window (modal), opened to reprice the boats.
    using PriceWindow = std::function<void(QWidget *parent, bool fromBoatSetup)>;

    explicit TFormftsz(const AppContext &context, QWidget *parent = nullptr);

    void setCardIdDialog(CardIdDialog dialog) { m_cardIdDialog = std::move(dialog); }
    void setPriceWindow(PriceWindow window) { m_priceWindow = std::move(window); }

    QLineEdit *fromBox() const { return m_from; }
    QLineEdit *toBox() const { return m_to; }
    QComboBox *typeBox() const { return m_type; }
    QComboBox *letterBox() const { return m_letter; }

    void generate(); // "开始生成"
    void clearAll(); // "清空数据"
    void bindCardId(); // "船号对应卡ID号"
    void changePrices(); // hidden "费用修改"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeChosen();

    Boats m_boats;
    CardIdDialog m_cardIdDialog;
    PriceWindow m_priceWindow;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_letter = nullptr;
};

} // namespace quorvel
