/*
 * Runs the login dialog. The constructor fills the boxes from the TGlobal settings. login checks
 * that code and password are filled, then connects through the Connector when no database is open
 * or the server text has changed. It then saves the server and hands the check to LoginService.
 * The database pointer is a reference to the caller's, so a connection opened here stays with the
 * caller after the dialog. The dialog accepts with the granted rights on success, and rejects on
 * Exit, on a connection failure that ends it, or when the attempt says so.
 */
#include "admin/ui/tloginfm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
#include "ui_tloginfm.h"
#include "widgets/formhelpers.h"

namespace quorvel {

Tloginfm::Tloginfm(
    Session &session, TGlobal &settings, Connector connector, std::unique_ptr<Tdbhouse> &database, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_settings(settings)
    , m_connector(std::move(connector))
    , m_database(database)
    , m_service(session, settings)
    , m_ui(std::make_unique<Ui::Tloginfm>())
{
    m_ui->setupUi(this);
    // The code box is capped at the width of the dm column of userk.
    m_ui->Edit1->setMaxLength(columnWidth(QStringLiteral("userk"), QStringLiteral("dm")));
    // The venue choice is kept in the settings but not offered.
    m_venue[0] = m_ui->rb1;
    m_venue[1] = m_ui->rb2;
    m_venue[2] = m_ui->rb3;

    connect(m_ui->btnLogin, &QPushButton::clicked, this, &Tloginfm::login);
    connect(m_ui->btnExit, &QPushButton::clicked, this, &Tloginfm::exitProgram);
    connect(m_ui->Edit1, &QLineEdit::returnPressed, this, [this] {
        if (!m_ui->Edit1->text().isEmpty())
            m_ui->Edit2->setFocus();
    });
    // Return in the password box logs in only when both boxes hold text; otherwise nothing
    // happens.
    connect(m_ui->Edit2, &QLineEdit::returnPressed, this, [this] {
        if (!m_ui->Edit1->text().isEmpty() && !m_ui->Edit2->text().isEmpty())
            login();
    });
    for (QRadioButton *r : m_venue)
        connect(r, &QRadioButton::clicked, this, [this, r] { chooseVenue(r); });

    // Showing the dialog.
    m_ui->rrb2->setChecked(m_settings.strsfjr == u"是");
    m_ui->Edit3->setText(m_settings.str_server);
    // exitProgram and a connection failure that ends the dialog clear this flag again.
    m_session.LoginDialogActive = true;
    // strtq takes precedence over strwq, and any other state falls back to the third button.
    if (m_settings.strtq == u"1")
        m_venue[0]->setChecked(true);
    else if (m_settings.strwq == u"1")
        m_venue[1]->setChecked(true);
    else
        m_venue[2]->setChecked(true);
    m_ui->Edit1->setText(m_settings.strjczy);
    m_ui->Edit1->setFocus();
    // Focus is set again half a second later, so the code box still has it once the dialog is on
    // screen.
    QTimer::singleShot(500, m_ui->Edit1, [this] { m_ui->Edit1->setFocus(); });
}

Tloginfm::~Tloginfm() = default;

void Tloginfm::saveSettings()
{
    try {
        m_settings.Save();
    } catch (const std::exception &e) {
        Messages::instance().error(QString::fromStdString(e.what()));
    }
}

void Tloginfm::chooseVenue(QRadioButton *chosen)
{
    // The chosen button's setting becomes "1" and the other two "0", and the settings are written
    // at once.
    QString *keys[] = {&m_settings.strtq, &m_settings.strwq, &m_settings.strmj};
    for (int i = 0; i < 3; ++i)
        *keys[i] = m_venue[i] == chosen ? QStringLiteral("1") : QStringLiteral("0");
    saveSettings();
}

void Tloginfm::login()
{
    const QString code = m_ui->Edit1->text();
    const QString password = m_ui->Edit2->text();
    const QString missing = LoginService::checkFilled(code, password);
    if (!missing.isEmpty()) {
        Messages::instance().message(missing);
        m_ui->Edit1->setFocus();
        return;
    }

    const QString server = m_ui->Edit3->text().trimmed();
    // The old database is released before reconnecting. If the connection fails, m_database stays
    // empty, so the next press tries again even when the server text is unchanged.
    if (!m_database || server != m_connectedServer) {
        try {
            m_database.reset();
            m_database = m_connector(server);
            m_connectedServer = server;
        } catch (const DbError &e) {
            Messages::instance().message(LoginService::connectionFailureText(e));
            if (!LoginService::connectionFailureEnds(e))
                return; // the next press connects again
            // connectionFailed() lets the caller tell this rejection apart from pressing Exit.
            m_connectionFailed = true;
            m_session.LoginDialogActive = false;
            reject();
            return;
        }
    }
    m_settings.str_server = server;
    saveSettings();

    LoginAttempt result;
    // If showingDbErrors returns false, login stops and the dialog stays open.
    if (!showingDbErrors([&] { result = m_service.attempt(*m_database, code, password, m_ui->rrb2->isChecked()); }))
        return;
    // A non-numeric answer sends focus back to the password box and skips the second settings
    // save.
    if (result.result == LoginAttempt::Result::NotNumeric) {
        Messages::instance().message(result.message);
        m_ui->Edit2->setFocus();
        return;
    }
    saveSettings();
    if (!result.message.isEmpty())
        Messages::instance().message(result.message);
    // Results other than success leave the dialog open unless the attempt set endsDialog.
    if (result.result == LoginAttempt::Result::Success) {
        m_granted = result.grantedRights;
        accept();
    } else if (result.endsDialog) {
        reject();
    }
}

void Tloginfm::exitProgram()
{
    m_session.LoginDialogActive = false;
    reject();
}

} // namespace quorvel
