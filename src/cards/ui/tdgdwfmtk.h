#pragma once

#include <memory>

#include "widgets/mdichild.h"

namespace Ui {
class Tdgdwfmtk;
}

namespace quorvel {

// The refund of a member card: the card is removed and its balance paid back.
class Tdgdwfmtk final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tdgdwfmtk)
public:
    explicit Tdgdwfmtk(const AppContext &context, QWidget *parent = nullptr);
    ~Tdgdwfmtk() override;

    void refund(); // "确定"

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::Tdgdwfmtk> m_ui;
};

} // namespace quorvel
