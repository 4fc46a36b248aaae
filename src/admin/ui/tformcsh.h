#pragma once

#include <memory>

#include "widgets/mdichild.h"

namespace Ui {
class TFormcsh;
}

class QCheckBox;

namespace quorvel {

class DateEdit;

// The initialisation: empties the ticked groups of business tables up to a
// day and frees every boat.
class TFormcsh final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormcsh)
public:
    explicit TFormcsh(const AppContext &context, QWidget *parent = nullptr);
    ~TFormcsh() override;

    DateEdit *dateBox() const;
    QCheckBox *groupBox(int index) const; // in the order of initGroups()

    void runInitialisation(); // "初始化"

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TFormcsh> m_ui;
    QList<QCheckBox *> m_boxes;
};

} // namespace quorvel
