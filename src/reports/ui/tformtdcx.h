#pragma once

#include "widgets/querywindow.h"

class QComboBox;
class QIdentityProxyModel;

namespace quorvel {

// The returned and free items query: the type list switches the grid's and
// the layout's quantity and reason captions between returns and gifts.
class TFormtdcx final : public QueryWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormtdcx)
public:
    explicit TFormtdcx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormtdcx() override;

    bool showsGifts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeChanged();

    QComboBox *m_type = nullptr;
    QIdentityProxyModel *m_captions = nullptr;
};

} // namespace quorvel
