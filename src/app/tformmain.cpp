/*
 * Builds the main window: an MDI area, a fixed-width tool panel on the left, a menu and a status
 * bar, all filled from the command catalogue and the window-factory registry. Every command and
 * tool button starts disabled. The first show schedules the login; a successful login enables the
 * tool buttons, enables menu actions by the granted rights and fills the status bar. Commands then
 * open at most one window per class through openCommandWindow, which first closes the other child
 * windows and keeps each frame in m_windows behind a guarded pointer.
 */
#include "app/tformmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/tformzxbz.h"
#include "app/windowregistry.h"
#include "core/clock.h"
#include "core/commandcatalogue.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "widgets/helpbutton.h"

namespace quorvel {

namespace {
// Class name of the only window that closeChildren spares when a command asks for
// CloseKind::KeepBoard.
const QString kBoardWindow = QStringLiteral("TFormftgl");
}

TFormmain::TFormmain(TGlobal &settings, Session &session, Tloginfm::Connector connector, QWidget *parent)
    : QMainWindow(parent)
    , m_settings(settings)
    , m_session(session)
    , m_connector(std::move(connector))
{
    setObjectName(QStringLiteral("Formmain"));
    // The window is a stack object in main, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The program's own icon, which every window without one of its own shows.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/quorvel.png")));

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("sbimg"));
    const QString background = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("index.bmp"));
    // The background is optional: without index.bmp beside the program the area keeps its default
    // look. The image is stretched to 1920×1080 whatever its aspect ratio.
    if (QFile::exists(background))
        m_area->setBackground(QPixmap(background).scaled(1920, 1080, Qt::IgnoreAspectRatio));

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);
    // buildToolPanel must run before the lookup below, which finds the panel by the object name
    // "spSkinPanel1"; without it the lookup returns null.
    buildToolPanel();
    row->addWidget(findChild<QWidget *>(QStringLiteral("spSkinPanel1")));
    row->addWidget(m_area, 1);
    buildMenu();
    buildStatusBar();
}

TFormmain::~TFormmain()
{
    // Windows go before the data module they use.
    m_area->closeAllSubWindows();
    // closeAllSubWindows only schedules deletion of frames marked WA_DeleteOnClose. Deleting the
    // frames that are still listed does it now; otherwise they would die with the base class's
    // children, after m_database has already been destroyed.
    qDeleteAll(m_area->subWindowList());
}

AppContext TFormmain::context() const
{
    // m_database is null until a login succeeds; openCommandWindow refuses to build windows while
    // it is null.
    return AppContext {m_database.get(), &m_session, &m_settings};
}

void TFormmain::buildMenu()
{
    const auto &factories = windowFactories();
    QMenu *current = nullptr;
    // The catalogue is read in order: a top-level entry starts a new menu and the entries after it
    // go into that menu, so the first entry must be top-level or `current` is null.
    for (const CommandEntry &e : commandCatalogue()) {
        if (e.isTopLevel()) {
            current = menuBar()->addMenu(e.caption);
            current->setObjectName(e.name);
            // Top-level menus are stored under their names as well, so applyRights enables or
            // disables them like any other command.
            m_actions.insert(e.name, current->menuAction());
            continue;
        }
        if (e.separatorBefore)
            current->addSeparator();
        QAction *a = current->addAction(e.caption);
        a->setObjectName(e.name);
        // Commands whose window is not built yet stay out of sight.
        a->setVisible(!e.hidden && factories.contains(e.window));
        // Every window needs the database: nothing opens before the login.
        a->setEnabled(false);
        // The name is copied so the lambda does not refer to the loop's catalogue entry.
        const QString name = e.name;
        connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        m_actions.insert(e.name, a);
    }

    // The help menu is built outside the catalogue. Its actions are never put into m_actions, so
    // they work before the login and applyRights never touches them.
    QMenu *help = menuBar()->addMenu(QStringLiteral("帮助"));
    help->setObjectName(QStringLiteral("About"));
    QAction *helpFolder = help->addAction(QStringLiteral("帮助"));
    helpFolder->setShortcut(Qt::Key_F1);
    helpFolder->setObjectName(QStringLiteral("actHelp"));
    connect(helpFolder, &QAction::triggered, this, [] { showHelp(); });
    QAction *support = help->addAction(QStringLiteral("在线帮助"));
    connect(support, &QAction::triggered, this, [this] {
        // The support box is modal and lives on the stack; exec() blocks until its back button
        // accepts it.
        TFormzxbz box(this);
        box.exec();
    });
    help->addSeparator();
    QAction *quit = help->addAction(QStringLiteral("退出"));
    quit->setObjectName(QStringLiteral("actExit"));
    // Closing the main window ends the event loop in main.
    connect(quit, &QAction::triggered, this, &QWidget::close);
}

void TFormmain::buildToolPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("spSkinPanel1"));
    panel->setFixedWidth(140);
    auto *column = new QVBoxLayout(panel);
    const auto &factories = windowFactories();
    for (const ToolButtonEntry &b : toolPanel()) {
        auto *button = new QToolButton(panel);
        button->setObjectName(b.name);
        button->setText(b.caption);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setMinimumHeight(36);
        // Tool buttons follow the same visibility rule as menu commands. Rights are not applied to
        // them here; runToolButton checks each button's rightsItem when it is clicked.
        button->setVisible(b.visible && factories.contains(b.window));
        button->setEnabled(false); // until the login
        // Kept so runLogin can enable every button at once.
        m_toolButtons << button;
        const QString name = b.name;
        connect(button, &QToolButton::clicked, this, [this, name] { runToolButton(name); });
        column->addWidget(button);
    }
    column->addStretch();
    m_weekday = new QRadioButton(QStringLiteral("平日收费"), panel);
    m_weekday->setObjectName(QStringLiteral("rrb1"));
    m_holiday = new QRadioButton(QStringLiteral("节假日收费"), panel);
    m_holiday->setObjectName(QStringLiteral("rrb2"));
    for (QRadioButton *r : {m_weekday, m_holiday}) {
        QFont f = r->font();
        f.setBold(true);
        r->setFont(f);
        r->setStyleSheet(QStringLiteral("color: red"));
        column->addWidget(r);
    }
    // Weekday is the default until showEvent and runLogin read strsfjr.
    m_weekday->setChecked(true);
    connect(m_weekday, &QRadioButton::clicked, this, [this] {
        // Each click changes the value in memory and saves at once. If the save fails the error is
        // only reported, and the in-memory choice stays changed.
        m_settings.strsfjr = QStringLiteral("否");
        saveSettings();
    });
    connect(m_holiday, &QRadioButton::clicked, this, [this] {
        m_settings.strsfjr = QStringLiteral("是");
        saveSettings();
    });
}

void TFormmain::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("sb1"));
    // Each call appends a fixed-width label, so the order of calls is the order on the bar:
    // caption, operator, caption, date.
    auto panel = [this](const QString &text, int width, bool centred) {
        auto *l = new QLabel(text, this);
        l->setFixedWidth(width);
        if (centred)
            l->setAlignment(Qt::AlignCenter);
        statusBar()->addWidget(l);
        return l;
    };
    panel(QStringLiteral("当前操作员："), 160, true);
    m_operatorPanel = panel(QString(), 200, false);
    m_operatorPanel->setObjectName(QStringLiteral("sb1_operator"));
    panel(QStringLiteral("日期："), 160, true);
    m_datePanel = panel(QString(), 200, false);
    m_datePanel->setObjectName(QStringLiteral("sb1_date"));
}

void TFormmain::saveSettings()
{
    // Runs from a radio-button click, so a save error is shown through Messages instead of being
    // thrown into the event loop.
    try {
        m_settings.Save();
    } catch (const std::exception &e) {
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

void TFormmain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A show event arrives each time the window is shown again; m_shown limits this setup and the
    // login to the first one.
    if (m_shown)
        return;
    m_shown = true;
    m_session.ChildFormTop = 0;
    m_session.ChildFormLeft = 0;
    // A provisional value that still has a time of day; runLogin replaces it with today at
    // midnight.
    m_session.BusinessDate = Clock::now();
    if (m_settings.strsfjr == u"是")
        m_holiday->setChecked(true);
    else
        m_weekday->setChecked(true);
    // Every start sets strdy10 to "10", whatever value was saved.
    m_settings.strdy10 = QStringLiteral("10");
    setWindowTitle(QStringLiteral("Wendrel   网络版"));
    // The login starts from a single-shot timer after m_loginDelay milliseconds (1000 by default),
    // so it opens from the event loop rather than inside showEvent.
    QTimer::singleShot(m_loginDelay, this, &TFormmain::runLogin);
}

void TFormmain::runLogin()
{
    Tloginfm dialog(m_session, m_settings, m_connector, m_database, this);
    dialog.exec();
    // A failed or cancelled login emits loginFinished(false) and then closes the main window,
    // which ends the program.
    if (!m_session.LoginSucceeded) {
        emit loginFinished(false);
        close();
        return;
    }
    m_session.BusinessDate = QDateTime(Clock::today(), QTime(0, 0));
    m_loggedIn = true;
    // Menu actions follow the granted rights. The loop below enables all tool buttons regardless
    // of rights, because runToolButton checks them on click.
    applyRights(dialog.grantedRights());
    for (QToolButton *b : std::as_const(m_toolButtons))
        b->setEnabled(true);
    m_operatorPanel->setText(m_session.CurrentOperatorName);
    m_datePanel->setText(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    // The choice made in the dialog shows here too.
    if (m_settings.strsfjr == u"是")
        m_holiday->setChecked(true);
    else
        m_weekday->setChecked(true);
    // Session parameters load only when LoginDialogActive is set and a database exists. A DbError
    // is shown, but the login still counts as successful and loginFinished(true) is still emitted.
    if (m_session.LoginDialogActive && m_database) {
        try {
            loadSessionParameters(*m_database, m_session);
        } catch (const DbError &e) {
            Messages::instance().error(e.operatorText(e.text()));
        }
    }
    emit loginFinished(true);
}

void TFormmain::applyRights(const QStringList &grantedNames)
{
    // Every catalogue action, top-level menus included, is set by whether its name is in the new
    // set, so a second call fully replaces the earlier rights.
    m_granted = enabledCommands(grantedNames);
    for (const CommandEntry &e : commandCatalogue())
        if (QAction *a = m_actions.value(e.name))
            a->setEnabled(m_granted.contains(e.name));
}

bool TFormmain::isCommandEnabled(const QString &name) const
{
    return m_granted.contains(name);
}

QWidget *TFormmain::openWindow(const QString &windowClass) const
{
    const auto it = m_windows.constFind(windowClass);
    // A class whose frame was deleted or is closing yields null: the QPointer becomes null on
    // deletion, and isOpen rejects hidden frames.
    return it != m_windows.constEnd() && isOpen(*it) ? (*it)->widget() : nullptr;
}

void TFormmain::runCommand(const QString &name)
{
    const CommandEntry *e = findCommand(name);
    // Unknown names, top-level menu names and commands without rights do nothing, so a disabled
    // action triggered from code still opens no window.
    if (!e || e->isTopLevel() || !isCommandEnabled(name))
        return;
    openCommandWindow(e->window, e->keeps);
}

void TFormmain::runToolButton(const QString &name)
{
    for (const ToolButtonEntry &b : toolPanel()) {
        if (b.name != name)
            continue;
        // An empty rightsItem means the button needs no right. A name that matches no button does
        // nothing.
        if (!b.rightsItem.isEmpty() && !isCommandEnabled(b.rightsItem)) {
            Messages::instance().message(noRightMessage());
            return;
        }
        openCommandWindow(b.window, b.keeps);
        return;
    }
}

void TFormmain::openCommandWindow(const QString &windowClass, CloseKind keeps)
{
    // Every window reads the database; before the login there is none.
    if (!m_loggedIn || !m_database)
        return;
    const auto &factories = windowFactories();
    const auto factory = factories.constFind(windowClass);
    if (factory == factories.constEnd())
        return;
    // operator[] inserts an empty QPointer for a class not seen before, so the reference can be
    // assigned below.
    QPointer<QMdiSubWindow> &slot = m_windows[windowClass];
    // An open window stays as it is; the others close.
    closeChildren(keeps == CloseKind::KeepBoard, isOpen(slot) ? slot.data() : nullptr);
    if (isOpen(slot)) {
        m_area->setActiveSubWindow(slot);
        return;
    }
    // A factory that returns null ends the command silently and leaves the slot empty.
    QWidget *w = (*factory)(context());
    if (!w)
        return;
    // Both the window and its frame delete themselves on close. The QPointer in m_windows then
    // becomes null, and the next run of the command builds a fresh window.
    w->setAttribute(Qt::WA_DeleteOnClose);
    slot = m_area->addSubWindow(w);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    // closeChildren reads this property to recognise the board frame.
    slot->setProperty("windowClass", windowClass);
    slot->show();
}

bool TFormmain::isOpen(const QMdiSubWindow *frame)
{
    // A closed frame hides at once and is deleted later; a frame whose window
    // is gone is no open window either.
    return frame && !frame->isHidden() && frame->widget();
}

void TFormmain::closeChildren(bool keepBoard, const QMdiSubWindow *keep)
{
    for (QMdiSubWindow *sub : m_area->subWindowList()) {
        // Skips the frame being reused and, when keepBoard is set, every TFormftgl frame.
        if (sub == keep || (keepBoard && sub->property("windowClass").toString() == kBoardWindow))
            continue;
        sub->close();
    }
}

void TFormmain::CloseChildForms()
{
    // Closes every child window, the board included.
    closeChildren(false);
}

void TFormmain::CloseChildFormsKeepRental()
{
    // Closes every child window except the TFormftgl board.
    closeChildren(true);
}

} // namespace quorvel
