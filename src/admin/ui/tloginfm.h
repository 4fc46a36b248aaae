#pragma once

#include <functional>
#include <memory>

#include <QDialog>
#include <QStringList>

#include "admin/login.h"

namespace Ui {
class Tloginfm;
}

class QRadioButton;

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;

// The login dialog: connects to the database at the server typed, checks the
// operator's code and password and prepares the working day.
class Tloginfm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tloginfm)
public:
    // Opens the database for the server typed in Edit3; throws DbError.
    using Connector = std::function<std::unique_ptr<Tdbhouse>(const QString &server)>;

    Tloginfm(Session &session, TGlobal &settings, Connector connector, std::unique_ptr<Tdbhouse> &database,
        QWidget *parent = nullptr);
    ~Tloginfm() override;

    bool connectionFailed() const { return m_connectionFailed; }
    bool attemptedLookUp() const { return m_service.attemptedLookUp(); }
    QStringList grantedRights() const { return m_granted; }

private:
    void login();
    void exitProgram();
    void chooseVenue(QRadioButton *chosen);
    void saveSettings();

    Session &m_session;
    TGlobal &m_settings;
    Connector m_connector;
    std::unique_ptr<Tdbhouse> &m_database;
    QString m_connectedServer;
    LoginService m_service;
    QStringList m_granted;
    bool m_connectionFailed = false;

    std::unique_ptr<Ui::Tloginfm> m_ui;
    QRadioButton *m_venue[3];
};

} // namespace quorvel
