/*
 * Drives a backup-and-restore window. Three radio buttons choose the default folder, a chosen
 * folder or a restore source, and modeChanged enables the boxes that go with the choice. The
 * buttons run backupDatabase or restoreDatabase on the open database while a waiting message
 * shows. Each show that the application itself triggers resets the mode to the default folder, and
 * the restore controls are shown only to the operator coded ADMIN. The folder and file pickers are
 * stored as replaceable functions, so chooseFolder and chooseSource only go through those.
 */
#include "admin/ui/tformxtbf.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QShowEvent>

#include "admin/maintenance.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/tdbhouse.h"
#include "ui_tformxtbf.h"
#include "widgets/showoutcome.h"
#include "widgets/ttsfm.h"

namespace quorvel {

namespace {
// The default target is a folder named backup beside the executable, e.g. <application
// dir>/backup.
QString defaultBackupFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("backup"));
}
} // namespace

TFormxtbf::TFormxtbf(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_ui(std::make_unique<Ui::TFormxtbf>())
    , m_chooseFolder(
          [](QWidget *owner) { return QFileDialog::getExistingDirectory(owner, QStringLiteral("确定路径")); })
    , m_chooseFile([](QWidget *owner) {
        return QFileDialog::getOpenFileName(
            owner, QString(), QString(), QStringLiteral("数据库文件 (*.db *.sqlite);;所有文件 (*)"));
    })
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formxtbf"));
    // Only the button being switched on reacts. toggled fires for both the old and the new button,
    // so without the check modeChanged would run twice for each change.
    for (QRadioButton *r : {m_ui->RadioButton1, m_ui->RadioButton2, m_ui->RadioButton3})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                modeChanged();
        });
    connect(m_ui->SpeedButton1, &QPushButton::clicked, this, &TFormxtbf::chooseFolder);
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, &TFormxtbf::chooseSource);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormxtbf::runBackup);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &TFormxtbf::runRestore);
    connect(m_ui->BitBtn3, &QPushButton::clicked, this, &QWidget::close);
}

TFormxtbf::~TFormxtbf() = default;

QLineEdit *TFormxtbf::pathBox() const
{
    return m_ui->Edit1;
}

QLineEdit *TFormxtbf::sourceBox() const
{
    return m_ui->Edit2;
}

QRadioButton *TFormxtbf::radio(int n) const
{
    return n == 1 ? m_ui->RadioButton1 : n == 2 ? m_ui->RadioButton2 : m_ui->RadioButton3;
}

QPushButton *TFormxtbf::restoreButton() const
{
    return m_ui->BitBtn2;
}

void TFormxtbf::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Spontaneous shows come from the window system, for example restoring a minimised window.
    // They leave the operator's current choices alone; only shows the application triggers reset
    // the form.
    if (event->spontaneous())
        return;
    // The code is compared trimmed and upper-cased, so " admin " also counts. Any other operator
    // loses the restore radio, the source box, its picker and the restore button.
    const bool admin = context().session->CurrentUserCode.trimmed().toUpper() == u"ADMIN";
    for (QWidget *w :
        std::initializer_list<QWidget *> {m_ui->BitBtn2, m_ui->RadioButton3, m_ui->Edit2, m_ui->SpeedButton2})
        w->setVisible(admin);
    // On PostgreSQL, Label2 shows the server-backup notice; otherwise it is hidden and emptied.
    const bool server = context().db->isPostgres();
    m_ui->Label2->setVisible(server);
    m_ui->Label2->setText(server ? maintenancetext::serverBackup() : QString());
    // If RadioButton1 was already checked, setChecked causes no toggle and so no modeChanged. The
    // explicit call below sets the boxes right in either case.
    m_ui->RadioButton1->setChecked(true);
    modeChanged();
}

void TFormxtbf::modeChanged()
{
    const bool chosen = m_ui->RadioButton2->isChecked();
    const bool restore = m_ui->RadioButton3->isChecked();
    // Choosing the default folder overwrites any path typed before. The other two modes keep
    // Edit1's text as it is.
    if (m_ui->RadioButton1->isChecked())
        m_ui->Edit1->setText(defaultBackupFolder());
    m_ui->Edit1->setEnabled(chosen);
    m_ui->SpeedButton1->setEnabled(chosen);
    m_ui->Edit2->setEnabled(restore);
    m_ui->SpeedButton2->setEnabled(restore);
    if (chosen)
        m_ui->Edit1->setFocus();
    if (restore)
        m_ui->Edit2->setFocus();
}

void TFormxtbf::chooseFolder()
{
    // An empty answer means the dialog was cancelled, and the box keeps its path.
    const QString folder = m_chooseFolder(this);
    if (!folder.isEmpty())
        m_ui->Edit1->setText(QDir::toNativeSeparators(folder));
}

void TFormxtbf::chooseSource()
{
    const QString file = m_chooseFile(this);
    if (!file.isEmpty())
        m_ui->Edit2->setText(QDir::toNativeSeparators(file));
}

void TFormxtbf::runBackup()
{
    // Backup runs only in one of the two folder modes. In restore mode it tells the operator to
    // choose a backup path instead.
    if (m_ui->RadioButton3->isChecked()) {
        Messages::instance().info(maintenancetext::chooseBackupPath());
        return;
    }
    Outcome done;
    // The lambda writes into done by reference, so done holds the result once whileWaiting
    // returns. The window closes only when outcome::show returns true.
    whileWaiting(
        this, maintenancetext::backupWaiting(), [&] { done = backupDatabase(*context().db, m_ui->Edit1->text()); });
    if (outcome::show(done, this))
        close();
}

void TFormxtbf::runRestore()
{
    // Outside restore mode, or with a blank source, the operator is told to choose a source before
    // any confirmation is asked.
    if (!m_ui->RadioButton3->isChecked() || m_ui->Edit2->text().trimmed().isEmpty()) {
        Messages::instance().info(maintenancetext::chooseRestoreSource());
        return;
    }
    if (!Messages::instance().question(maintenancetext::restoreQuestion()))
        return;
    Outcome done;
    whileWaiting(
        this, maintenancetext::restoreWaiting(), [&] { done = restoreDatabase(*context().db, m_ui->Edit2->text()); });
    if (outcome::show(done, this))
        close();
}

} // namespace quorvel
