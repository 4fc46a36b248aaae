/*
 * A maximized MDI board that shows each boat as an icon with its caption and runs opening,
 * consumption entry and cancel of opening for the selected one. Boats come from loadBoard,
 * refreshBoard or lookupBoats into fill, which rebuilds the model and mirrors the list in m_boats.
 * m_selected indexes both and survives every refill. A single-shot timer performs one quiet reload
 * 16 seconds after it is armed, and timerFired does not re-arm it, so each command decides whether
 * the board refreshes again. Clicking a boat may show an MsnPopUp with details, and the opening
 * and consumption dialogs are reached through two stored callbacks.
 */
#include "frontdesk/ui/tformftgl.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "frontdesk/rental.h"
#include "frontdesk/ui/msnpopup.h"
#include "frontdesk/ui/tformktgl.h"
#include "frontdesk/ui/tformxhjz.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

// Holds the last board constructed; QPointer turns it null once that board is destroyed.
QPointer<TFormftgl> TFormftgl::s_instance;

namespace {

// Delay between arming the timer and its single reload.
constexpr int kRefreshMs = 16000;

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumWidth(72);
    return b;
}

// Stands in for a picture file that is missing, so the states stay apart.
QIcon placeholder(const QString &file)
{
    // Green for wr.bmp, orange for yd.bmp and red for any other name, drawn as a rounded square on
    // a white 70x70 pixmap that matches the view's icon size.
    QColor colour(200, 60, 60);
    if (file == u"wr.bmp")
        colour = QColor(60, 160, 80);
    else if (file == u"yd.bmp")
        colour = QColor(230, 150, 30);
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

// Both callbacks copy context into their captures. openDialogFor and consumptionFor skip the
// dialog whenever a callback is empty.
TFormftgl::TFormftgl(const AppContext &context, QWidget *parent)
    : MaximizedMdiChild(context, parent)
    , m_openingDialog([context](QWidget *p, const OpeningHandover &h) { return TFormktgl::open(context, h, p); })
    , m_consumptionDialog([context](QWidget *p, const ConsumptionHandover &h) { TFormxhjz::enter(context, h, p); })
{
    setObjectName(QStringLiteral("Formftgl"));
    setWindowTitle(QStringLiteral("开台管理"));
    // Registers this board for instance(); a board built later replaces it.
    s_instance = this;

    auto *openButton = toolButton(this, QStringLiteral("ToolButton1"), QStringLiteral("开台"));
    auto *consumeButton = toolButton(this, QStringLiteral("ToolButton2"), QStringLiteral("消费录入"));
    auto *refreshButton = toolButton(this, QStringLiteral("ToolButton5"), QStringLiteral("刷新数据"));
    auto *cancelButton = toolButton(this, QStringLiteral("spSkinButton2"), QStringLiteral("开台取消"));
    auto *backButton = toolButton(this, QStringLiteral("ToolButton9"), QStringLiteral("返回"));
    connect(openButton, &QToolButton::clicked, this, &TFormftgl::openSelected);
    connect(consumeButton, &QToolButton::clicked, this, &TFormftgl::consumeSelected);
    connect(refreshButton, &QToolButton::clicked, this, &TFormftgl::refreshCommand);
    connect(cancelButton, &QToolButton::clicked, this, &TFormftgl::cancelOpening);
    connect(backButton, &QToolButton::clicked, this, &QWidget::close);

    // A boat number, or a card ID swiped by the reader.
    m_search = makeLineEdit(this, QStringLiteral("Edit2"),
        std::max(columnWidth(QStringLiteral("ftb"), QStringLiteral("fjh")),
            columnWidth(QStringLiteral("ftb"), QStringLiteral("snr"))));
    m_search->setPlaceholderText(QStringLiteral("(可直接刷卡)要更新船号数据请点击“刷新数据”按钮！"));
    m_search->setToolTip(m_search->placeholderText());
    m_search->setMinimumWidth(260);
    auto *searchButton = makeButton(this, QStringLiteral("spSkinButton3"), QStringLiteral("查询船号"));
    // The visible search button only clicks the hidden BitBtn2, which runs lookup. Enter in the
    // search box does the same but only for non-empty text, while the button looks up even an
    // empty text.
    auto *lookupButton = makeButton(this, QStringLiteral("BitBtn2"), QString());
    lookupButton->setVisible(false);
    connect(searchButton, &QPushButton::clicked, lookupButton, &QPushButton::click);
    connect(lookupButton, &QPushButton::clicked, this, &TFormftgl::lookup);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_search->text().isEmpty())
            lookup();
    });

    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("ComboBox1"));
    m_filter->setMinimumWidth(120);
    auto *filterButton = makeButton(this, QStringLiteral("spSkinButton1"), QStringLiteral("分类查询"));
    connect(filterButton, &QPushButton::clicked, this, &TFormftgl::filterByType);
    // The hidden BitBtn1 runs refresh without touching the timer, unlike the visible refresh
    // button, which runs refreshCommand.
    auto *refreshHidden = makeButton(this, QStringLiteral("BitBtn1"), QString());
    refreshHidden->setVisible(false);
    connect(refreshHidden, &QPushButton::clicked, this, &TFormftgl::refresh);

    m_model = new QStandardItemModel(this);
    m_view = new QListView(this);
    m_view->setObjectName(QStringLiteral("ImageEnMView1"));
    m_view->setModel(m_model);
    m_view->setViewMode(QListView::IconMode);
    m_view->setIconSize(QSize(70, 70));
    m_view->setGridSize(QSize(104, 104));
    m_view->setMovement(QListView::Static);
    m_view->setResizeMode(QListView::Adjust);
    m_view->setWrapping(true);
    m_view->setWordWrap(true);
    m_view->setUniformItemSizes(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setToolTip(QStringLiteral("双击可以录入餐台消费明细"));
    m_view->setStyleSheet(
        QStringLiteral("QListView::item:selected { border: 3px solid red; background: transparent; color: black; }"));
    // The filter turns Enter on the view into a double click; see eventFilter.
    m_view->installEventFilter(this);
    // A click selects the boat, records the scroll position and may show the pop-up.
    connect(m_view, &QListView::clicked, this, [this](const QModelIndex &index) { selectByMouse(index.row()); });
    connect(m_view, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            doubleClickSelected();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            m_selected = current.row(); // arrow keys move the selection, without the pop-up
    });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &TFormftgl::timerFired);

    m_popup = new MsnPopUp(this);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(openButton), static_cast<QWidget *>(consumeButton),
             static_cast<QWidget *>(refreshButton), static_cast<QWidget *>(cancelButton),
             static_cast<QWidget *>(backButton)})
        tools->addWidget(w);
    tools->addStretch(1);
    auto *search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入"), this));
    search->addWidget(new QLabel(QStringLiteral("船号"), this));
    search->addWidget(m_search);
    search->addWidget(searchButton);
    search->addSpacing(24);
    search->addWidget(new QLabel(QStringLiteral("分类查询"), this));
    search->addWidget(m_filter);
    search->addWidget(filterButton);
    search->addWidget(lookupButton);
    search->addWidget(refreshHidden);
    search->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addLayout(search);
    layout->addWidget(m_view, 1);
    resize(900, 600);
}

TFormftgl::~TFormftgl()
{
    m_timer->stop();
}

TFormftgl *TFormftgl::instance()
{
    // Null when no board exists or the last one has been destroyed.
    return s_instance.data();
}

void TFormftgl::showEvent(QShowEvent *event)
{
    MaximizedMdiChild::showEvent(event);
    // Only the first show loads data; later shows keep the board as it is.
    if (m_shown)
        return;
    m_shown = true;
    formShow();
}

void TFormftgl::formShow()
{
    // Resetting the selection stops fill from reselecting a row taken from an older list.
    m_selected = -1;
    // The filter and the board load in one step, and the first load uses allTypesItem rather than
    // the filter text. If the database fails, the filter may stay empty; reload fills it later.
    showingDbErrors([this] {
        m_filter->clear();
        m_filter->addItems(boatTypeFilter(*context().db));
        fill(loadBoard(*context().db, allTypesItem(), *context().settings));
    });
    // Selects the first filter item, or none when the list is empty.
    m_filter->setCurrentIndex(m_filter->count() > 0 ? 0 : -1);
    // Arming after the first load schedules the one automatic reload.
    armTimer();
}

bool TFormftgl::eventFilter(QObject *watched, QEvent *event)
{
    // Only Return and Enter on the view are taken; other keys, such as the arrows, still reach it.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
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
    // Icons are cached per file name, placeholders included, so a file added to pic/ later shows
    // only on a newly built board.
    auto it = m_pictures.constFind(file);
    if (it != m_pictures.constEnd())
        return *it;
    // Pictures are read from a pic folder beside the executable.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pic/") + file);
    QIcon icon;
    if (QFile::exists(path))
        icon = QIcon(QPixmap(path));
    // A file that exists but fails to load also gets a placeholder.
    if (icon.isNull())
        icon = placeholder(file);
    m_pictures.insert(file, icon);
    return icon;
}

void TFormftgl::fill(const QList<BoardBoat> &boats)
{
    // The row index is saved across the model reset so the selection survives the refill.
    const int keep = m_selected;
    m_model->clear();
    // m_boats mirrors the model row for row, so a single index serves both.
    m_boats = boats;
    for (const BoardBoat &b : boats) {
        auto *item = new QStandardItem(picture(b.picture), b.caption);
        // Each item carries its boat number in Qt::UserRole.
        item->setData(b.fjh, Qt::UserRole);
        item->setToolTip(QStringLiteral("双击可以录入餐台消费明细"));
        item->setEditable(false);
        m_model->appendRow(item);
    }
    // After a shorter refill, m_selected may point past the end; selectedBoat then returns an
    // empty string.
    m_selected = keep;
    // The previous selection again, without the pop-up.
    if (m_selected >= 0 && m_selected < m_model->rowCount()) {
        const QModelIndex index = m_model->index(m_selected, 0);
        // This makes the currentChanged handler write m_selected back; the pop-up comes only from
        // clicks.
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TFormftgl::armTimer()
{
    m_timer->stop();
    // Stopping before starting restarts the full 16 seconds even if the timer is already running.
    m_timer->start();
}

void TFormftgl::timerFired()
{
    m_timer->stop();
    try {
        reload();
        // fill rebuilds the view, so the scroll position last recorded by a click is put back
        // afterwards.
        m_view->verticalScrollBar()->setValue(m_scroll);
    } catch (...) {
        // The automatic refresh stays quiet; the next command shows any error.
    }
}

QString TFormftgl::selectedBoat() const
{
    // The bounds check against m_boats turns a stale m_selected into an empty boat number.
    return m_selected >= 0 && m_selected < m_boats.size() ? m_boats[m_selected].fjh : QString();
}

QString TFormftgl::selectedCaption() const
{
    return m_selected >= 0 && m_selected < m_boats.size() ? m_boats[m_selected].caption : QString();
}

void TFormftgl::refresh()
{
    showingDbErrors([this] { reload(); });
}

void TFormftgl::reload()
{
    // A board opened while the server was away gets its filter once the server answers.
    if (m_filter->count() == 0)
        m_filter->addItems(boatTypeFilter(*context().db));
    // With no current item, the first filter is chosen, so currentText is not empty while items
    // exist.
    if (m_filter->currentIndex() < 0 && m_filter->count() > 0)
        m_filter->setCurrentIndex(0);
    // Unlike the first load, reload uses the chosen filter text and the current time.
    fill(refreshBoard(*context().db, m_filter->currentText(), *context().settings, Clock::now()));
}

void TFormftgl::refreshCommand()
{
    // The timer is stopped during the refresh and armed again after it.
    m_timer->stop();
    refresh();
    armTimer();
}

void TFormftgl::filterByType()
{
    // Picks the first item in the same way as reload, then refreshes with the chosen type.
    if (m_filter->currentIndex() < 0 && m_filter->count() > 0)
        m_filter->setCurrentIndex(0);
    refreshCommand();
}

void TFormftgl::lookup()
{
    m_timer->stop(); // the found boats stay until the next refresh command
    // The search text is passed as typed; the button path can send an empty one.
    showingDbErrors([this] { fill(lookupBoats(*context().db, m_search->text())); });
}

void TFormftgl::selectByMouse(int index)
{
    // Ignores out-of-range rows, including the -1 row of an invalid index.
    if (index < 0 || index >= m_boats.size())
        return;
    m_selected = index;
    // Saves the scroll position for timerFired to restore.
    m_scroll = m_view->verticalScrollBar()->value();
    m_view->selectionModel()->setCurrentIndex(m_model->index(index, 0), QItemSelectionModel::ClearAndSelect);
    // Any open pop-up closes first, so clicking a boat without details leaves none shown.
    m_popup->closePopUp();
    try {
        const auto popup = boatPopup(*context().db, m_boats[index].fjh, context().settings->strsfjr, Clock::now());
        // An empty result means the boat has no pop-up to show.
        if (popup)
            m_popup->showPopUp(popup->title, popup->text, popup->timeoutSeconds);
    } catch (...) {
        // The pop-up is a convenience: without it the board works on.
    }
}

void TFormftgl::openDialogFor(const QString &boatNumber, bool reservationGuest)
{
    // With no handover, no dialog opens. The dialog's return value is dropped here, and callers
    // reload the board themselves.
    const auto handover = openingHandover(*context().db, boatNumber, reservationGuest);
    if (handover && m_openingDialog)
        m_openingDialog(this, *handover);
}

void TFormftgl::consumptionFor(const QString &boatNumber)
{
    // The callback is checked before the database is read, unlike in openDialogFor.
    if (!m_consumptionDialog)
        return;
    const auto handover = consumptionHandover(*context().db, boatNumber);
    if (handover)
        m_consumptionDialog(this, *handover);
}

void TFormftgl::openSelected()
{
    const QString boat = selectedBoat();
    // Without a selection, only a message appears and the timer keeps running.
    if (boat.isEmpty()) {
        Messages::instance().info(boardtext::selectBoatFirst());
        return;
    }
    // The timer stays stopped while a dialog may be open, so no reload rebuilds the board
    // underneath it.
    m_timer->stop();
    showingDbErrors([&] {
        const BoardStep step = openCommandStep(*context().db, boat);
        // From the open command, Consumption and Nothing do nothing.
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
        case BoardStep::Kind::Consumption:
        case BoardStep::Kind::Nothing:
            break;
        }
    });
    // Refreshes and re-arms after every step kind, including a refusal.
    refresh();
    armTimer();
}

void TFormftgl::doubleClickSelected()
{
    const QString boat = selectedBoat();
    // An empty selection does nothing and shows no message, unlike in openSelected.
    if (boat.isEmpty())
        return;
    m_popup->closePopUp();
    showingDbErrors([&] {
        // doubleClickStep takes today's date, while openCommandStep does not.
        const BoardStep step = doubleClickStep(*context().db, boat, Clock::today());
        switch (step.kind) {
        case BoardStep::Kind::Open:
            openDialogFor(boat, false);
            // After Open the board reloads, but the timer is not stopped around this dialog as it
            // is in the two cases below.
            reload();
            break;
        case BoardStep::Kind::ConfirmReservation:
            m_timer->stop();
            if (Messages::instance().question(step.text)) {
                openDialogFor(boat, true);
                reload();
            }
            // The timer is re-armed even when the question is declined.
            armTimer();
            break;
        case BoardStep::Kind::Consumption:
            m_timer->stop();
            // No reload follows consumption entry; the re-armed timer refreshes the board later.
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
        // Only Refuse and Consumption act. Every other step kind is ignored, and the timer is left
        // as it is.
        const BoardStep step = consumptionCommandStep(*context().db, boat);
        if (step.kind == BoardStep::Kind::Refuse)
            Messages::instance().info(step.text);
        else if (step.kind == BoardStep::Kind::Consumption)
            consumptionFor(boat);
    });
}

void TFormftgl::cancelOpening()
{
    // There is no empty check here; an empty boat number goes on to checkCancelOpening.
    const QString boat = selectedBoat();
    showingDbErrors([&] {
        const Result<QString> check = checkCancelOpening(*context().db, *context().session, boat, selectedCaption());
        // Stops if the check fails or the user does not confirm; otherwise check.value is passed
        // on to performCancelOpening.
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
        if (!outcome::show(
                performCancelOpening(*context().db, *context().session, boat, Clock::today(), check.value), this))
            return;
        // The board reloads only after a successful cancel.
        reload();
    });
}

} // namespace quorvel
