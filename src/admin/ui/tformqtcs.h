#pragma once

#include "admin/parameters.h"
#include "masterdata/boattypeservice.h"
#include "widgets/mdichild.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

// The parameters window: pick lists (units, posts, departments, item
// classes), boat-type deletion, slip texts, the manual-discount password, the
// help phone and ticket office, the commission rate and the timing mode.
class TFormqtcs : public MdiChild {
    Q_OBJECT
public:
    explicit TFormqtcs(const AppContext &context, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct ListGroup {
        PickList list;
        QComboBox *box = nullptr;
    };

    QGroupBox *buildListGroup(const QString &caption, const QString &label, const QString &name, PickList list);
    void load();
    void reloadList(QComboBox *box, const QStringList &entries);

    void saveEntry(const ListGroup &group);
    void removeEntry(const ListGroup &group);
    void boatTypeChosen();
    void saveBoatType();
    void removeBoatType();
    void savePrintInfo();
    void savePassword();
    void savePhoneAndPlace();
    void saveCommissionRate();
    void saveDepositFlag();
    void mealPeriodChosen();
    void saveMealPeriod();
    void checkHourBox(QLineEdit *box);
    void saveHourRounding();
    void saveOvertimeAmount();

    Parameters m_params;
    BoatTypeService m_boatTypes;
    bool m_loaded = false;

    QList<ListGroup> m_lists;
    QComboBox *m_boatType = nullptr;
    QLineEdit *m_boatPrice = nullptr;
    QLineEdit *m_company = nullptr;
    QLineEdit *m_remark = nullptr;
    QLineEdit *m_left = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_helpPhone = nullptr;
    QLineEdit *m_ticketOffice = nullptr;
    QComboBox *m_handheld = nullptr;
    QLineEdit *m_commission = nullptr;
    QComboBox *m_deposit = nullptr;
    QComboBox *m_meal = nullptr;
    QLineEdit *m_mealStart = nullptr;
    QLineEdit *m_mealEnd = nullptr;
    QLineEdit *m_over = nullptr;
    QLineEdit *m_under = nullptr;
    QLineEdit *m_perMinute = nullptr;
    QLineEdit *m_minutes = nullptr;
};

} // namespace quorvel
