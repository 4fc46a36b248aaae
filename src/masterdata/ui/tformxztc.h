#pragma once

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/packages.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

class MasterDataGrid;

// The package creation dialog: charge items found by their initials or class
// are put into a named package at a package price, one per "设置>>>". The
// search box keeps the focus while Up and Down move through the item list.
class TFormxztc : public QDialog {
    Q_OBJECT
public:
    explicit TFormxztc(const AppContext &context, QWidget *parent = nullptr);

    static void open(const AppContext &context, QWidget *parent); // modal

    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *priceBox() const { return m_price; }
    QLineEdit *quantityBox() const { return m_quantity; }
    QLineEdit *searchBox() const { return m_search; }
    QComboBox *classBox() const { return m_class; }
    MasterDataGrid *itemGrid() const { return m_items; }
    MasterDataGrid *packageGrid() const { return m_chosen; }
    QPushButton *setButton() const { return m_set; }

    void addItem(); // "设置>>>"
    void removeItem(); // "<<<取消"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPackage(); // the items of the package named in the name box
    void search();
    void classChosen();
    void moveItem(int step);
    void takeItemPrice(); // the chosen item's sales price into an empty price box
    void showItems(const QList<TableRow> &rows);

    Packages m_packages;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_price = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_class = nullptr;
    MasterDataGrid *m_items = nullptr;
    MasterDataGrid *m_chosen = nullptr;
    QPushButton *m_set = nullptr;
};

} // namespace quorvel
