/*
 * Runs the boat board, where boats from the board functions are drawn as icons in a list view and
 * the chosen row index is kept in m_selected, which the commands read through selectedBoat. Each
 * command asks a step function what the chosen boat allows, then opens the opening or consumption
 * dialog, shows a message or reloads. A single-shot timer reloads the board once, sixteen seconds
 * after it is armed. Several commands stop it while a dialog or found boats are shown and arm it
 * again afterwards. Database errors from commands go through showingDbErrors, while the timer's
 * reload and the click pop-up swallow theirs.
 */
#include "frontdesk/rental/ui/tformftgl.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "frontdesk/rental/opening.h"
#include "frontdesk/rental/ui/msnpopup.h"
#include "frontdesk/rental/ui/tformktgl.h"
#include "frontdesk/rental/ui/tformxhjz.h"
#include "ui_tformftgl.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

// A QPointer, so instance() returns null once the board is destroyed; each newly constructed board
// replaces the previous one here.
QPointer<TFormftgl> TFormftgl::s_instance;

namespace {

// The timer is single shot, so this is the delay from each armTimer call to the one automatic
// reload it causes.
constexpr int kRefreshMs = 16000;

// Stands in for a picture file that is missing, so the states stay apart.
QIcon placeholder(const QString &file)
{
    QColor colour(200, 60, 60);
    if (file == u"wr.bmp")
        colour = QColor(60, 160, 80);
    else if (file == u"yd.bmp")
        colour = QColor(230, 150, 30);
    // A 70 by 70 white square with a rounded tile inset by 4 pixels on each side, so it is 62
    // wide, outlined in a darker shade of the fill.
    QPixmap pm(70, 70);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setBrush(colour);
    p.setPen(colour.darker(140));
    p.drawRoundedRect(QRectF(4, 4, 62, 62), 8, 8);
    p.end();
    return QIcon(pm);
}

} // namespace

// The default dialogs capture the context by value, so the lambdas do not depend on the caller's
// object; the setters in the header may replace them.
TFormftgl::TFormftgl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormftgl>())
    , m_openingDialog([context](QWidget *p, const OpeningHandover &h) { return TFormktgl::open(context, h, p); })
    , m_consumptionDialog([context](QWidget *p, const ConsumptionHandover &h) { TFormxhjz::enter(context, h, p); })
{
    m_ui->setupUi(this);
    s_instance = this;

    connect(m_ui->ToolButton1, &QToolButton::clicked, this, &TFormftgl::openSelected);
    connect(m_ui->ToolButton2, &QToolButton::clicked, this, &TFormftgl::consumeSelected);
    connect(m_ui->ToolButton5, &QToolButton::clicked, this, &TFormftgl::refreshCommand);
    connect(m_ui->spSkinButton2, &QToolButton::clicked, this, &TFormftgl::cancelOpening);
    connect(m_ui->ToolButton9, &QToolButton::clicked, this, &QWidget::close);

    // A boat number, or a card ID swiped by the reader.
    m_ui->Edit2->setMaxLength(std::max(columnWidth(QStringLiteral("ftb"), QStringLiteral("fjh")),
        columnWidth(QStringLiteral("ftb"), QStringLiteral("snr"))));
    // This button only forwards its click, so both buttons run the same lookup.
    connect(m_ui->spSkinButton3, &QPushButton::clicked, m_ui->BitBtn2, &QPushButton::click);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormftgl::lookup);
    // Return with an empty box does nothing, but the lookup button still searches with an empty
    // text.
    connect(m_ui->Edit2, &QLineEdit::returnPressed, this, [this] {
        if (!m_ui->Edit2->text().isEmpty())
            lookup();
    });
    connect(m_ui->spSkinButton1, &QPushButton::clicked, this, &TFormftgl::filterByType);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormftgl::refresh);

    m_model = new QStandardItemModel(this);
    m_ui->ImageEnMView1->setModel(m_model);
    // The filter turns Return and Enter on the view into a double-click, see eventFilter.
    m_ui->ImageEnMView1->installEventFilter(this);
    connect(m_ui->ImageEnMView1, &QListView::clicked, this,
        [this](const QModelIndex &index) { selectByMouse(index.row()); });
    connect(m_ui->ImageEnMView1, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            doubleClickSelected();
    });
    connect(m_ui->ImageEnMView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid())
                m_selected = current.row(); // arrow keys move the selection, without the pop-up
        });

    // After it fires, timerFired leaves the timer stopped, so the board is reloaded again
    // automatically only once a command or formShow has called armTimer.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &TFormftgl::timerFired);

    m_popup = new MsnPopUp(this);
}

TFormftgl::~TFormftgl()
{
    // Stopped first so that no timeout is delivered while the form is being torn down.
    m_timer->stop();
}

TFormftgl *TFormftgl::instance()
{
    return s_instance.data();
}

void TFormftgl::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    // showEvent also runs when the window is shown again, and this flag limits the first-time load
    // to one run.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormftgl::formShow()
{
    m_selected = -1;
    showingDbErrors([this] {
        m_ui->ComboBox1->clear();
        m_ui->ComboBox1->addItems(boatTypeFilter(*context().db));
        fill(loadBoard(*context().db, allTypesItem(), *context().settings));
    });
    // This runs outside the error wrapper, so the first filter is chosen even after a failed load.
    // An empty combo gets -1, which reload later repairs.
    m_ui->ComboBox1->setCurrentIndex(m_ui->ComboBox1->count() > 0 ? 0 : -1);
    // Armed even when loading failed, so the automatic reload tries again sixteen seconds later.
    armTimer();
}

bool TFormftgl::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter on the view are consumed; every other key and object goes on to the
    // base filter.
    if (watched == m_ui->ImageEnMView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            doubleClickSelected();
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

QIcon TFormftgl::picture(const QString &file)
{
    auto it = m_pictures.constFind(file);
    if (it != m_pictures.constEnd())
        return *it;
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pic/") + file);
    QIcon icon;
    if (QFile::exists(path))
        icon = QIcon(QPixmap(path));
    if (icon.isNull())
        icon = placeholder(file);
    m_pictures.insert(file, icon);
    return icon;
}

// The selection is kept by row index rather than by boat. For example, with row 3 chosen, a reload
// returning five boats highlights row 3 again, whatever boat is there now. A reload returning two
// boats highlights nothing, but m_selected stays 3 and selectedBoat returns empty.
void TFormftgl::fill(const QList<BoardBoat> &boats)
{
    const int keep = m_selected;
    m_model->clear();
    m_boats = boats;
    for (const BoardBoat &b : boats) {
        auto *item = new QStandardItem(picture(b.picture), b.caption);
        // The boat number travels with each item, apart from its caption.
        item->setData(b.fjh, Qt::UserRole);
        item->setToolTip(QStringLiteral("双击可以录入餐台消费明细"));
        item->setEditable(false);
        m_model->appendRow(item);
    }
    m_selected = keep;
    // The previous selection again, without the pop-up.
    if (m_selected >= 0 && m_selected < m_model->rowCount()) {
        const QModelIndex index = m_model->index(m_selected, 0);
        m_ui->ImageEnMView1->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TFormftgl::armTimer()
{
    // Stopping and starting restarts the full sixteen-second countdown from now.
    m_timer->stop();
    m_timer->start();
}

void TFormftgl::timerFired()
{
    m_timer->stop();
    try {
        reload();
        // Restores the scroll position saved by the last mouse selection. A reload that throws
        // skips this, and the timer is not re-armed either way.
        m_ui->ImageEnMView1->verticalScrollBar()->setValue(m_scroll);
    } catch (...) {
        // The automatic refresh stays quiet; the next command shows any error.
    }
}

QString TFormftgl::selectedBoat() const
{
    // Empty whenever nothing is chosen or the index lies past the current list; the commands treat
    // empty as no selection.
    return m_selected >= 0 && m_selected < m_boats.size() ? m_boats[m_selected].fjh : QString();
}

QString TFormftgl::selectedCaption() const
{
    return m_selected >= 0 && m_selected < m_boats.size() ? m_boats[m_selected].caption : QString();
}

void TFormftgl::refresh()
{
    // The public, error-showing form of reload; the cashier desk calls it from outside.
    showingDbErrors([this] { reload(); });
}

void TFormftgl::reload()
{
    // A board opened while the server was away gets its filter once the server answers.
    if (m_ui->ComboBox1->count() == 0)
        m_ui->ComboBox1->addItems(boatTypeFilter(*context().db));
    if (m_ui->ComboBox1->currentIndex() < 0 && m_ui->ComboBox1->count() > 0)
        m_ui->ComboBox1->setCurrentIndex(0);
    // The board is read with the chosen filter text and the current time.
    fill(refreshBoard(*context().db, m_ui->ComboBox1->currentText(), *context().settings, Clock::now()));
}

void TFormftgl::refreshCommand()
{
    // The countdown is stopped during the refresh and restarted once it ends, so the next
    // automatic reload comes a full interval after this one.
    m_timer->stop();
    refresh();
    armTimer();
}

void TFormftgl::filterByType()
{
    // With no type chosen, the first entry of the filter is used.
    if (m_ui->ComboBox1->currentIndex() < 0 && m_ui->ComboBox1->count() > 0)
        m_ui->ComboBox1->setCurrentIndex(0);
    refreshCommand();
}

void TFormftgl::lookup()
{
    m_timer->stop(); // the found boats stay until the next refresh command
    // The found boats replace m_boats, and m_selected keeps its index into the new list.
    showingDbErrors([this] { fill(lookupBoats(*context().db, m_ui->Edit2->text())); });
}

void TFormftgl::selectByMouse(int index)
{
    if (index < 0 || index >= m_boats.size())
        return;
    m_selected = index;
    // The saved position is what timerFired scrolls back to after an automatic reload.
    m_scroll = m_ui->ImageEnMView1->verticalScrollBar()->value();
    m_ui->ImageEnMView1->selectionModel()->setCurrentIndex(
        m_model->index(index, 0), QItemSelectionModel::ClearAndSelect);
    // Any earlier pop-up is closed before the next boat's is looked up. A pop-up appears only when
    // boatPopup returns one.
    m_popup->closePopUp();
    try {
        const auto popup = boatPopup(*context().db, m_boats[index].fjh, context().settings->strsfjr, Clock::now());
        if (popup)
            m_popup->showPopUp(popup->title, popup->text, popup->timeoutSeconds);
    } catch (...) {
        // The pop-up is a convenience: without it the board works on.
    }
}

void TFormftgl::openDialogFor(const QString &boatNumber, bool reservationGuest)
{
    const auto handover = openingHandover(*context().db, boatNumber, reservationGuest);
    // Nothing happens without a handover or without a dialog, and the dialog's bool result is not
    // used.
    if (handover && m_openingDialog)
        m_openingDialog(this, *handover);
}

void TFormftgl::consumptionFor(const QString &boatNumber)
{
    // The dialog is checked first, so without one not even the handover is read from the database.
    if (!m_consumptionDialog)
        return;
    const auto handover = consumptionHandover(*context().db, boatNumber);
    if (handover)
        m_consumptionDialog(this, *handover);
}

void TFormftgl::openSelected()
{
    const QString boat = selectedBoat();
    if (boat.isEmpty()) {
        Messages::instance().info(boardtext::selectBoatFirst());
        return;
    }
    // The board does not reload while the step runs. Afterwards it is refreshed and re-armed
    // outside the wrapper, whatever the step was and even after an error.
    m_timer->stop();
    showingDbErrors([&] {
        const BoardStep step = openCommandStep(*context().db, boat);
        switch (step.kind) {
        case BoardStep::Kind::Open:
            openDialogFor(boat, false);
            break;
        case BoardStep::Kind::ConfirmReservation:
            if (Messages::instance().question(step.text))
                openDialogFor(boat, true);
            break;
        case BoardStep::Kind::Refuse:
            Messages::instance().info(step.text);
            break;
        // Opening never leads to consumption from this command; both kinds are ignored here.
        case BoardStep::Kind::Consumption:
        case BoardStep::Kind::Nothing:
            break;
        }
    });
    refresh();
    armTimer();
}

void TFormftgl::doubleClickSelected()
{
    const QString boat = selectedBoat();
    if (boat.isEmpty())
        return;
    m_popup->closePopUp();
    showingDbErrors([&] {
        // Unlike openSelected, the step depends on today's date. Reloads happen inside the
        // wrapper, so their errors are reported with the step's.
        const BoardStep step = doubleClickStep(*context().db, boat, Clock::today());
        switch (step.kind) {
        // This branch leaves the timer as it is; only the question and consumption branches stop
        // and re-arm it.
        case BoardStep::Kind::Open:
            openDialogFor(boat, false);
            reload();
            break;
        case BoardStep::Kind::ConfirmReservation:
            m_timer->stop();
            if (Messages::instance().question(step.text)) {
                openDialogFor(boat, true);
                reload();
            }
            armTimer();
            break;
        case BoardStep::Kind::Consumption:
            m_timer->stop();
            consumptionFor(boat);
            armTimer();
            break;
        case BoardStep::Kind::Refuse:
            Messages::instance().info(step.text);
            break;
        case BoardStep::Kind::Nothing:
            break;
        }
    });
}

void TFormftgl::consumeSelected()
{
    const QString boat = selectedBoat();
    if (boat.isEmpty())
        return;
    showingDbErrors([&] {
        // Only a refusal or a consumption step is acted on; the timer is not touched.
        const BoardStep step = consumptionCommandStep(*context().db, boat);
        if (step.kind == BoardStep::Kind::Refuse)
            Messages::instance().info(step.text);
        else if (step.kind == BoardStep::Kind::Consumption)
            consumptionFor(boat);
    });
}

void TFormftgl::cancelOpening()
{
    // There is no empty check here: an empty boat number goes to checkCancelOpening as it is, and
    // that check decides.
    const QString boat = selectedBoat();
    showingDbErrors([&] {
        // Two stages: the check's outcome is shown and confirmed, and its value is handed on to
        // performCancelOpening. The board reloads only when both succeed.
        const Result<QString> check = checkCancelOpening(*context().db, *context().session, boat, selectedCaption());
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
        if (!outcome::show(
                performCancelOpening(*context().db, *context().session, boat, Clock::today(), check.value), this))
            return;
        reload();
    });
}

} // namespace quorvel
