/*
 * A modal dialog that takes two entries. Enter moves the focus from the first box to the second,
 * then to the OK button. confirm first checks the entries, shows the result and asks for
 * confirmation, and only then records; the dialog closes with accept when recording succeeds.
 */
#include "frontdesk/rental/ui/tformjscs.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include "frontdesk/rental/timereduction.h"
#include "ui_tformjscs.h"
#include "widgets/formhelpers.h"
#include "widgets/showoutcome.h"

namespace quorvel {

TFormjscs::TFormjscs(const AppContext &context, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TFormjscs>())
    , m_context(context)
{
    m_ui->setupUi(this);
    setObjectName(QStringLiteral("Formjscs"));
    // Only digits and minus signs are accepted, in any order, so a text such as "1-2" passes and
    // checkTimeReduction judges the number.
    m_ui->Edit2->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), m_ui->Edit2));
    m_ui->Edit1->installEventFilter(this);
    m_ui->Edit2->installEventFilter(this);
    connect(m_ui->BitBtn1, &QPushButton::clicked, this, &TFormjscs::confirm);
    connect(m_ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFormjscs::~TFormjscs() = default;

void TFormjscs::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_ui->Edit1->setFocus();
}

bool TFormjscs::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            (watched == m_ui->Edit1 ? static_cast<QWidget *>(m_ui->Edit2) : m_ui->BitBtn1)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormjscs::confirm()
{
    const TimeReductionInput input {m_ui->Edit1->text(), m_ui->Edit2->text()};
    showingDbErrors([&] {
        const Outcome check = checkTimeReduction(*m_context.db, input);
        // A refusal or a declined confirmation stops before anything is recorded.
        if (!outcome::show(check, this) || !outcome::confirm(check))
            return;
        // When recording is refused, the dialog stays open with its entries.
        if (outcome::show(recordTimeReduction(*m_context.db, *m_context.session, input), this))
            accept();
    });
}

} // namespace quorvel
