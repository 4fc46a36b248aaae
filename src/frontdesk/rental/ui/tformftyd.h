#pragma once

#include <memory>

#include <QDateTime>

#include "widgets/mdichild.h"

namespace Ui {
class TFormftyd;
}

class QComboBox;

namespace quorvel {

class DateEdit;

// The reservation window: records one reservation of a boat for a time window per press of "预定".
class TFormftyd final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormftyd)
public:
    explicit TFormftyd(const AppContext &context, QWidget *parent = nullptr);
    ~TFormftyd() override;

    QComboBox *boatList() const;
    DateEdit *dateBox() const;
    void reserve(); // "预定"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void prepare(); // fills the boat list and empties the boxes, as showing the window does
    void clearEntry(); // no boat chosen, people, phone and remark empty; the focus on the boat list

    std::unique_ptr<Ui::TFormftyd> m_ui;
    QDateTime m_shownAt; // the registration instant of what is recorded next
};

} // namespace quorvel
