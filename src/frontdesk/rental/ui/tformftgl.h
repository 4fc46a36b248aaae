#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QModelIndex>
#include <QPointer>

#include "frontdesk/rental/board.h"
#include "widgets/maximizedmdichild.h"

class QStandardItemModel;
class QTimer;

namespace Ui {
class TFormftgl;
}

namespace quorvel {

class MsnPopUp;

// The boat board: every boat as a picture in its state, the counter's starting
// point for opening a rental, entering consumption and cancelling an opening.
class TFormftgl : public MaximizedMdiChild {
    Q_OBJECT
public:
    // The modal dialogs the board opens; tests put their own in place.
    using OpeningDialog = std::function<bool(QWidget *parent, const OpeningHandover &handover)>;
    using ConsumptionDialog = std::function<void(QWidget *parent, const ConsumptionHandover &handover)>;

    explicit TFormftgl(const AppContext &context, QWidget *parent = nullptr);
    ~TFormftgl() override;

    // The open board, if any (the cashier desk refreshes it when it closes).
    static TFormftgl *instance();

    void setOpeningDialog(OpeningDialog dialog) { m_openingDialog = std::move(dialog); }
    // Consumption entry; without one its commands do nothing.
    void setConsumptionDialog(ConsumptionDialog dialog) { m_consumptionDialog = std::move(dialog); }

    // Commands.
    // Reservation turn and reload, keeping the selection; errors are shown (the cashier desk calls it).
    void refresh();
    void refreshCommand(); // "刷新数据"
    void filterByType(); // "分类查询"
    void lookup(); // "查询船号": by boat number or card ID
    void openSelected(); // "开台"
    void consumeSelected(); // "消费录入"
    void cancelOpening(); // "开台取消"
    void selectByMouse(int index); // a thumbnail clicked: selection and pop-up
    void doubleClickSelected(); // a thumbnail double-clicked

    int selectedIndex() const { return m_selected; }
    const QList<BoardBoat> &boats() const { return m_boats; }
    MsnPopUp *popUp() const { return m_popup; }
    QTimer *refreshTimer() const { return m_timer; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    void reload(); // throws DbError
    void fill(const QList<BoardBoat> &boats);
    void armTimer();
    void timerFired();
    void openDialogFor(const QString &boatNumber, bool reservationGuest);
    void consumptionFor(const QString &boatNumber);
    QString selectedBoat() const;
    QString selectedCaption() const;
    QIcon picture(const QString &file);

    std::unique_ptr<Ui::TFormftgl> m_ui;
    OpeningDialog m_openingDialog;
    ConsumptionDialog m_consumptionDialog;

    QStandardItemModel *m_model = nullptr;
    QTimer *m_timer = nullptr; // Timer1
    MsnPopUp *m_popup = nullptr;

    QList<BoardBoat> m_boats;
    QHash<QString, QIcon> m_pictures;
    int m_selected = -1;
    int m_scroll = 0; // the view's scroll position at the last mouse selection
    bool m_shown = false;

    static QPointer<TFormftgl> s_instance;
};

} // namespace quorvel
