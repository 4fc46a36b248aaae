#pragma once

#include <QList>
#include <QPalette>
#include <QString>

#include "admin/rights.h"
#include "widgets/mdichild.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QPushButton;

namespace quorvel {

// The rights window: grants operators main-menu functions from the catalogs
// and revokes them; they take effect at the operator's next login.
class Tyhsqglfm : public MdiChild {
    Q_OBJECT
public:
    explicit Tyhsqglfm(const AppContext &context, QWidget *parent = nullptr);

    void grant();
    void grantAll();
    void revoke();
    void revokeAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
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
    QComboBox *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QTableView *m_main = nullptr;
    QTableView *m_sub = nullptr;
    QTableView *m_rights = nullptr;
    QLabel *m_mainTitle = nullptr;
    QLabel *m_subTitle = nullptr;
    QLabel *m_rightsTitle = nullptr;
    QPushButton *m_grant = nullptr;
    QPushButton *m_grantAll = nullptr;
    QPushButton *m_revoke = nullptr;
    QPushButton *m_revokeAll = nullptr;

    QList<MainFunction> m_mains;
    QList<SubFunction> m_subs;
    QList<RightRow> m_rightRows;
    Pane m_active = Pane::None;
    QPalette m_savedHintPalette;
};

} // namespace quorvel
