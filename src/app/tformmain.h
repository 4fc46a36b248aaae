#pragma once

#include <functional>
#include <memory>

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>

#include "admin/ui/tloginfm.h"
#include "core/appcontext.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QRadioButton;
class QToolButton;

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;
enum class CloseKind;

// The main window: the parent of every working window, with the menu, the
// tool panel on the left and the status bar; it runs the login one second
// after it shows.
class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    TFormmain(TGlobal &settings, Session &session, Tloginfm::Connector connector, QWidget *parent = nullptr);
    ~TFormmain() override;

    Tdbhouse *database() const { return m_database.get(); }
    AppContext context() const;
    QMdiArea *mdiArea() const { return m_area; }

    // A menu command: closes the other windows, then opens its own once;
    // nothing opens before a successful login.
    void runCommand(const QString &name);
    // A tool-panel button: refused without the right of its menu item.
    void runToolButton(const QString &name);
    void applyRights(const QStringList &grantedNames);
    bool isCommandEnabled(const QString &name) const;
    QWidget *openWindow(const QString &windowClass) const;

    void CloseChildForms();
    void CloseChildFormsKeepRental();

    // Tests shorten or replace the login's one-second delay.
    void setLoginDelay(int milliseconds) { m_loginDelay = milliseconds; }

signals:
    void loginFinished(bool succeeded);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildMenu();
    void buildToolPanel();
    void buildStatusBar();
    void runLogin();
    void openCommandWindow(const QString &windowClass, CloseKind keeps);
    void closeChildren(bool keepBoard, const QMdiSubWindow *keep = nullptr);
    static bool isOpen(const QMdiSubWindow *frame);
    void saveSettings();

    TGlobal &m_settings;
    Session &m_session;
    Tloginfm::Connector m_connector;
    std::unique_ptr<Tdbhouse> m_database;
    QMdiArea *m_area = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QPointer<QMdiSubWindow>> m_windows;
    QSet<QString> m_granted;
    QList<QToolButton *> m_toolButtons;
    QRadioButton *m_weekday = nullptr;
    QRadioButton *m_holiday = nullptr;
    QLabel *m_operatorPanel = nullptr;
    QLabel *m_datePanel = nullptr;
    int m_loginDelay = 1000;
    bool m_shown = false;
    bool m_loggedIn = false;
};

} // namespace quorvel
