#pragma once

#include "masterdata/waiters.h"
#include "widgets/masterdatawindow.h"

namespace quorvel {

// The staff register: waiters and other staff with sex, age, post,
// department, contact and initials.
class TFormfwydj : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TFormfwydj(const AppContext &context, QWidget *parent = nullptr);

private:
    Waiters m_waiters;
};

} // namespace quorvel
