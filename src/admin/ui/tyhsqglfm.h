/*
 * Declares the rights window. m_mains, m_subs and m_rightRows hold what RightsService last
 * returned, each in the same row order as its grid. m_active records which list last had focus, so
 * the public grant and revoke calls know which selection to use.
 */
#pragma once

#include <memory>

#include <QList>
#include <QPalette>
#include <QString>

#include "admin/rights.h"
#include "widgets/mdichild.h"

namespace Ui {
class Tyhsqglfm;
}

namespace quorvel {

// The rights window: grants operators main-menu functions from the catalogs
// and revokes them; they take effect at the operator's next login.
class Tyhsqglfm final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tyhsqglfm)
public:
    explicit Tyhsqglfm(const AppContext &context, QWidget *parent = nullptr);
    ~Tyhsqglfm() override;

    void grant();
    void grantAll();
    void revoke();
    void revokeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // None holds until a list first gets focus, and grant then grants nothing.
    enum class Pane { None, Main, Sub, Rights };

    QString code() const;
    void codeChosen();
    void loadSubs();
    void loadRights();
    void activate(Pane pane);
    void grantFromList(Pane pane);
    void grantFromListNow(Pane pane);
    void report(const Outcome &result);

    RightsService m_service;
    std::unique_ptr<Ui::Tyhsqglfm> m_ui;
    QList<MainFunction> m_mains;
    QList<SubFunction> m_subs;
    QList<RightRow> m_rightRows;
    Pane m_active = Pane::None;
    // The application's tool-tip palette from before the window opened, restored on close.
    QPalette m_savedHintPalette;
};

} // namespace quorvel
