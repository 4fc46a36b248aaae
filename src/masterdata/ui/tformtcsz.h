#pragma once

#include <functional>
#include <memory>

#include "masterdata/packages.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormtcsz;
}

namespace quorvel {

class MasterDataGrid;

// The package list: the packages on the left, the items of the chosen one on
// the right; packages are created in the creation dialog.
class TFormtcsz final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormtcsz)
public:
    // The creation dialog (modal); tests put their own in place.
    using CreateDialog = std::function<void(QWidget *parent)>;

    explicit TFormtcsz(const AppContext &context, QWidget *parent = nullptr);
    ~TFormtcsz() override;

    void setCreateDialog(CreateDialog dialog) { m_createDialog = std::move(dialog); }

    MasterDataGrid *packageGrid() const;
    MasterDataGrid *itemGrid() const;

    void createPackage(); // "新增套餐"
    void deletePackage(); // "删除套餐"
    void deleteItem(); // "删除一条记录"

private:
    void reloadPackages();
    void showItems(); // of the package chosen on the left
    QString currentPackage() const;

    Packages m_packages;
    CreateDialog m_createDialog;
    std::unique_ptr<Ui::TFormtcsz> m_ui;
};

} // namespace quorvel
