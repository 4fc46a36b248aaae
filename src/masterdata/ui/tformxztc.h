#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"
#include "masterdata/packages.h"

namespace Ui {
class TFormxztc;
}

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

class MasterDataGrid;

// The package creation dialog: charge items found by their initials or class
// are put into a named package at a package price, one per "设置>>>". The
// search box keeps the focus while Up and Down move through the item list.
class TFormxztc final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxztc)
public:
    explicit TFormxztc(const AppContext &context, QWidget *parent = nullptr);
    ~TFormxztc() override;

    static void open(const AppContext &context, QWidget *parent); // modal

    QLineEdit *nameBox() const;
    QLineEdit *priceBox() const;
    QLineEdit *quantityBox() const;
    QLineEdit *searchBox() const;
    QComboBox *classBox() const;
    MasterDataGrid *itemGrid() const;
    MasterDataGrid *packageGrid() const;
    QPushButton *setButton() const;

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
    std::unique_ptr<Ui::TFormxztc> m_ui;
};

} // namespace quorvel
