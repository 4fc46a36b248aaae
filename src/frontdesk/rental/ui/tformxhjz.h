#pragma once

#include <functional>

#include <QDialog>
#include <QList>

#include "core/appcontext.h"
#include "frontdesk/rental/board.h"
#include "frontdesk/rental/consumption.h"
#include "frontdesk/rental/returnsgifts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quorvel {

class RowSetModel;

// Consumption entry: the goods and services of one open rental, entered by
// initials and quantity, with returns, gifts, packages and the pre-checkout slip.
class TFormxhjz : public QDialog {
    Q_OBJECT
public:
    // The modal dialogs this one opens; tests put their own in place.
    using GuestDataDialog = std::function<void(QWidget *parent, const QString &boatNumber)>;
    using ReturnDialog = std::function<void(QWidget *parent, const ReturnForm &form)>;
    using GiftDialog = std::function<void(QWidget *parent, const GiftForm &form)>;
    using PackageDialog = std::function<void(QWidget *parent, const QString &boatNumber)>;

    TFormxhjz(const AppContext &context, const ConsumptionHandover &handover, QWidget *parent = nullptr);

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
    QTableView *itemGrid() const { return m_itemGrid; }
    QTableView *lineGrid() const { return m_lineGrid; }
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

    QLineEdit *m_search = nullptr; // Edit1
    QLineEdit *m_quantity = nullptr; // Edit2
    QLineEdit *m_boat = nullptr; // Edit3, hidden
    QComboBox *m_category = nullptr; // ComboBox1
    QPushButton *m_addButton = nullptr; // spSkinButton1
    QTableView *m_itemGrid = nullptr; // DBGrid2
    RowSetModel *m_itemModel = nullptr;
    QTableView *m_lineGrid = nullptr; // DBGrid1
    RowSetModel *m_lineModel = nullptr;
    QGroupBox *m_lineGroup = nullptr; // GroupBox2
    QLabel *m_total = nullptr; // lhj
};

} // namespace quorvel
