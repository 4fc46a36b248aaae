#pragma once

#include <memory>

#include "cards/cardtypes.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormklx;
}

namespace quorvel {

class MasterDataGrid;

// The card-type window: name, points rate, discount and the two flags of each
// member-card type, edited in one grid.
class TFormklx final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormklx)
public:
    explicit TFormklx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormklx() override;

    MasterDataGrid *grid() const;

    void addNew(); // "新增"
    void save(); // "保存"
    void remove(); // "删除"

private:
    std::unique_ptr<Ui::TFormklx> m_ui;
    CardTypes m_types;
};

} // namespace quorvel
