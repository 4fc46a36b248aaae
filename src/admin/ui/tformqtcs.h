#pragma once

#include <memory>

#include "admin/parameters.h"
#include "masterdata/boattypeservice.h"
#include "widgets/mdichild.h"

namespace Ui {
class TFormqtcs;
}

class QComboBox;
class QLineEdit;
class QPushButton;

namespace quorvel {

// The parameters window: pick lists (units, posts, departments, item
// classes), boat-type deletion, slip texts, the manual-discount password, the
// help phone and ticket office, the commission rate and the timing mode.
class TFormqtcs final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormqtcs)
public:
    explicit TFormqtcs(const AppContext &context, QWidget *parent = nullptr);
    ~TFormqtcs() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct ListGroup {
        PickList list;
        QComboBox *box = nullptr;
    };

    void addListGroup(PickList list, QComboBox *box, QPushButton *save, QPushButton *remove);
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
    std::unique_ptr<Ui::TFormqtcs> m_ui;
};

} // namespace quorvel
