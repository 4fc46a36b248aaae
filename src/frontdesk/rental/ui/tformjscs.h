#pragma once

#include <memory>

#include <QDialog>

#include "core/appcontext.h"

namespace Ui {
class TFormjscs;
}

namespace quorvel {

// The time-reduction dialog: logs minutes to take off a running boat's time.
// The log is only recorded; no fee reads it.
class TFormjscs final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjscs)
public:
    explicit TFormjscs(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjscs() override;

    void confirm(); // "确定"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFormjscs> m_ui;
    AppContext m_context;
};

} // namespace quorvel
