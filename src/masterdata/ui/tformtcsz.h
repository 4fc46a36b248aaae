#pragma once

#include <functional>

#include "masterdata/packages.h"
#include "widgets/mdichild.h"

namespace quorvel {

class MasterDataGrid;

// The package list: the packages on the left, the items of the chosen one on
// the right; packages are created in the creation dialog.
class TFormtcsz : public MdiChild {
    Q_OBJECT
public:
    // The creation dialog (modal); tests put their own in place.
    using CreateDialog = std::function<void(QWidget *parent)>;

    explicit TFormtcsz(const AppContext &context, QWidget *parent = nullptr);

    void setCreateDialog(CreateDialog dialog) { m_createDialog = std::move(dialog); }

    MasterDataGrid *packageGrid() const { return m_packageGrid; }
    MasterDataGrid *itemGrid() const { return m_itemGrid; }

    void createPackage(); // "新增套餐"
    void deletePackage(); // "删除套餐"
    void deleteItem(); // "删除一条记录"

private:
    void reloadPackages();
    void showItems(); // of the package chosen on the left
    QString currentPackage() const;

    Packages m_packages;
    CreateDialog m_createDialog;
    MasterDataGrid *m_packageGrid = nullptr;
    MasterDataGrid *m_itemGrid = nullptr;
};

} // namespace quorvel
