#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QList>

#include "core/appcontext.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/rental/returnsgifts.h"

class QTableView;

namespace Ui {
class TFormxhjz;
}

namespace quorvel {

class RowSetModel;

// Consumption entry: the goods and services of one open rental, entered by
// initials and quantity, with returns, gifts, packages and the pre-checkout slip.
class TFormxhjz final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxhjz)
public:
    // The modal dialogs this one opens; tests put their own in place.
    using GuestDataDialog = std::function<void(QWidget *parent, const QString &boatNumber)>;
    using ReturnDialog = std::function<void(QWidget *parent, const ReturnForm &form)>;
    using GiftDialog = std::function<void(QWidget *parent, const GiftForm &form)>;
    using PackageDialog = std::function<void(QWidget *parent, const QString &boatNumber)>;

    TFormxhjz(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent = nullptr);
    ~TFormxhjz() override;

    // Shows the dialog modally for the boat the board handed over.
    static void enter(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent);

    void setGuestDataDialog(GuestDataDialog dialog) { m_guestDataDialog = std::move(dialog); }
    void setReturnDialog(ReturnDialog dialog) { m_returnDialog = std::move(dialog); }
    void setGiftDialog(GiftDialog dialog) { m_giftDialog = std::move(dialog); }
    void setPackageDialog(PackageDialog dialog) { m_packageDialog = std::move(dialog); }

    // Commands.
    void searchItems(); // typing initials, choosing a category
    void addLine(); // "添加", Enter or double-click in the item grid
    void deleteCurrentLine(); // double-click on a line
    void printSlip(); // "结帐前打印(F7)"
    void editGuestData(); // F2
    void returnCurrentLine(); // "退单(F3)"
    void giftCurrentLine(); // "赠送(F6)"
    void addPackage(); // F4

    QString boatNumber() const;
    const QList<SaleItem> &items() const { return m_items; }
    const QList<ConsumptionLine> &lines() const { return m_lines; }
    QTableView *itemGrid() const;
    QTableView *lineGrid() const;
    QString totalText() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    void reloadLines(bool toLast); // throws DbError
    void showTotal(const Money &total);
    void moveItem(int step);
    const ConsumptionLine *currentLine() const;
    void closeBoardPopUp();
    void finishAdd();

    std::unique_ptr<Ui::TFormxhjz> m_ui;
    AppContext m_context;
    ConsumptionHandover m_handover;
    bool m_shown = false;
    bool m_quantityClicked = false; // the click that focused the quantity keeps its text selected

    GuestDataDialog m_guestDataDialog;
    ReturnDialog m_returnDialog;
    GiftDialog m_giftDialog;
    PackageDialog m_packageDialog;

    QList<SaleItem> m_items;
    QList<ConsumptionLine> m_lines;

    RowSetModel *m_itemModel = nullptr;
    RowSetModel *m_lineModel = nullptr;
};

} // namespace quorvel
