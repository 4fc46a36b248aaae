#include "admin/ui/tloginfm.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "core/tglobal.h"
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
{
    setObjectName(QStringLiteral("loginfm"));
    setWindowTitle(QStringLiteral("用户登录"));
    setModal(true);

    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("Edit1"));
    m_code->setMaxLength(columnWidth(QStringLiteral("userk"), QStringLiteral("dm")));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Edit2"));
    m_password->setEchoMode(QLineEdit::Password);
    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("Edit3"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("用户代码："), m_code);
    form->addRow(QStringLiteral("口    令:"), m_password);
    form->addRow(QStringLiteral("服务器名称或IP："), m_server);

    auto *rates = new QGroupBox(this);
    m_weekday = new QRadioButton(QStringLiteral("平日收费"), rates);
    m_weekday->setObjectName(QStringLiteral("rrb1"));
    m_holiday = new QRadioButton(QStringLiteral("节假日收费"), rates);
    m_holiday->setObjectName(QStringLiteral("rrb2"));
    m_weekday->setChecked(true);
    auto *ratesLayout = new QHBoxLayout(rates);
    ratesLayout->addWidget(m_weekday);
    ratesLayout->addWidget(m_holiday);

    // The venue choice is kept in the settings but not offered.
    auto *venues = new QGroupBox(QStringLiteral("场所选择"), this);
    venues->setVisible(false);
    const char *venueNames[] = {"rb1", "rb2", "rb3"};
    const char *venueCaptions[] = {"台球馆", "网球/羽毛/乒乓球馆", "麻将馆"};
    auto *venueLayout = new QHBoxLayout(venues);
    for (int i = 0; i < 3; ++i) {
        m_venue[i] = new QRadioButton(QString::fromUtf8(venueCaptions[i]), venues);
        m_venue[i]->setObjectName(QString::fromLatin1(venueNames[i]));
        venueLayout->addWidget(m_venue[i]);
    }

    auto *loginButton = new QPushButton(QStringLiteral("登录"), this);
    loginButton->setObjectName(QStringLiteral("btnLogin"));
    loginButton->setAutoDefault(false);
    auto *exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setObjectName(QStringLiteral("btnExit"));
    exitButton->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(loginButton);
    buttons->addWidget(exitButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rates);
    layout->addWidget(venues);
    layout->addWidget(new QLabel(QStringLiteral("提示：请先开启数据库程序"), this));
    layout->addWidget(new QLabel(QStringLiteral("默认IP是：127.0.0.1"), this));
    layout->addWidget(
        new QLabel(QStringLiteral("如果是多台电脑用，先在主机电脑上添加好操作员，每台电脑用各自设置好的"), this));
    layout->addWidget(new QLabel(QStringLiteral("操作员登录。"), this));
    layout->addWidget(new QLabel(QStringLiteral("系统默认操作员：admin，初始密码见说明书，登录后请修改。"), this));
    layout->addLayout(buttons);

    connect(loginButton, &QPushButton::clicked, this, &Tloginfm::login);
    connect(exitButton, &QPushButton::clicked, this, &Tloginfm::exitProgram);
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        if (!m_code->text().isEmpty())
            m_password->setFocus();
    });
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!m_code->text().isEmpty() && !m_password->text().isEmpty())
            login();
    });
    for (QRadioButton *r : m_venue)
        connect(r, &QRadioButton::clicked, this, [this, r] { chooseVenue(r); });

    // Showing the dialog.
    m_holiday->setChecked(m_settings.strsfjr == u"是");
    m_server->setText(m_settings.str_server);
    m_session.LoginDialogActive = true;
    if (m_settings.strtq == u"1")
        m_venue[0]->setChecked(true);
    else if (m_settings.strwq == u"1")
        m_venue[1]->setChecked(true);
    else
        m_venue[2]->setChecked(true);
    m_code->setText(m_settings.strjczy);
    m_code->setFocus();
    QTimer::singleShot(500, m_code, [this] { m_code->setFocus(); });
}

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
    QString *keys[] = {&m_settings.strtq, &m_settings.strwq, &m_settings.strmj};
    for (int i = 0; i < 3; ++i)
        *keys[i] = m_venue[i] == chosen ? QStringLiteral("1") : QStringLiteral("0");
    saveSettings();
}

void Tloginfm::login()
{
    const QString code = m_code->text();
    const QString password = m_password->text();
    const QString missing = LoginService::checkFilled(code, password);
    if (!missing.isEmpty()) {
        Messages::instance().message(missing);
        m_code->setFocus();
        return;
    }

    const QString server = m_server->text().trimmed();
    if (!m_database || server != m_connectedServer) {
        try {
            m_database.reset();
            m_database = m_connector(server);
            m_connectedServer = server;
        } catch (const DbError &e) {
            Messages::instance().message(LoginService::connectionFailureText(e));
            if (!LoginService::connectionFailureEnds(e))
                return; // the next press connects again
            m_connectionFailed = true;
            m_session.LoginDialogActive = false;
            reject();
            return;
        }
    }
    m_settings.str_server = server;
    saveSettings();

    LoginAttempt result;
    if (!showingDbErrors([&] { result = m_service.attempt(*m_database, code, password, m_holiday->isChecked()); }))
        return;
    if (result.result == LoginAttempt::Result::NotNumeric) {
        Messages::instance().message(result.message);
        m_password->setFocus();
        return;
    }
    saveSettings();
    if (!result.message.isEmpty())
        Messages::instance().message(result.message);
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
