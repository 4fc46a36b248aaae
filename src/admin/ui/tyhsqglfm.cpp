/*
 * Runs the rights window with three caption lists. DBGrid1 holds the main functions, DBGrid2 the
 * sub functions of the chosen main one, and DBGrid3 the rights of the operator picked in
 * ComboBox1. Focus entering a list makes it the active pane; this colours its title and enables
 * either the grant or the revoke buttons, so the buttons act on whichever list last had focus.
 * Each change goes through RightsService and is followed by loadRights, which rereads the rights
 * and keeps the cursor near its old row. The application's tool-tip palette is changed while the
 * window is open and restored on close.
 */
#include "admin/ui/tyhsqglfm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#include "core/messages.h"
#include "core/tdbhouse.h"

#include "admin/texts.h"
#include "ui_tyhsqglfm.h"
#include "widgets/formhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

// A one-column list of function captions.
void setCaptionModel(QTableView *view)
{
    // The model is parented to the view, so it is destroyed with it. setCaptions relies on each
    // view here holding a RowSetModel.
    view->setModel(new RowSetModel(GridDef {{{.name = QStringLiteral("caption"), .caption = {}}}}, view));
}

void setCaptions(QTableView *view, const QStringList &captions)
{
    QList<QVariantMap> rows;
    for (const QString &c : captions)
        rows << QVariantMap {{QStringLiteral("caption"), c}};
    // The cast is only valid for views prepared by setCaptionModel.
    static_cast<RowSetModel *>(view->model())->setRows(rows);
}

int currentRow(const QTableView *view)
{
    // An invalid index gives -1, which the bounds checks elsewhere treat as no row.
    return view->currentIndex().isValid() ? view->currentIndex().row() : -1;
}

void setCurrentRow(QTableView *view, int row)
{
    view->setCurrentIndex(view->model()->index(row, 0));
}

void setTitleActive(QLabel *title, bool active)
{
    title->setStyleSheet(active ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

} // namespace

Tyhsqglfm::Tyhsqglfm(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_service(*context.db)
    , m_ui(std::make_unique<Ui::Tyhsqglfm>())
{
    m_ui->setupUi(this);

    // The tool-tip palette is application-wide, so the previous one is kept here and put back in
    // closeEvent.
    m_savedHintPalette = QToolTip::palette();
    QPalette hint = m_savedHintPalette;
    hint.setColor(QPalette::ToolTipBase, QColor(0xDD, 0x1A, 0x63)); // 6494941 as a BGR value
    QToolTip::setPalette(hint);

    m_ui->ComboBox1->installEventFilter(this);
    for (QTableView *l : {m_ui->DBGrid1, m_ui->DBGrid2, m_ui->DBGrid3}) {
        setCaptionModel(l);
        l->installEventFilter(this);
    }
    // Moving along the main list reloads the sub list for the new main function.
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tyhsqglfm::loadSubs);
    connect(m_ui->DBGrid1, &QTableView::doubleClicked, this, [this] { grantFromList(Pane::Main); });
    connect(m_ui->DBGrid2, &QTableView::doubleClicked, this, [this] { grantFromList(Pane::Sub); });
    connect(m_ui->ComboBox1, &QComboBox::currentTextChanged, this, &Tyhsqglfm::codeChosen);

    // The buttons take no focus: the lists keep it, so the buttons act on the list last chosen.
    connect(m_ui->btnGrant, &QPushButton::clicked, this, &Tyhsqglfm::grant);
    connect(m_ui->btnGrantAll, &QPushButton::clicked, this, &Tyhsqglfm::grantAll);
    connect(m_ui->btnRevoke, &QPushButton::clicked, this, &Tyhsqglfm::revoke);
    connect(m_ui->btnRevokeAll, &QPushButton::clicked, this, &Tyhsqglfm::revokeAll);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QWidget::close);

    showingDbErrors([this] {
        // Signals are blocked while the combo is filled, so codeChosen does not run during
        // construction. Index -1 leaves no operator chosen.
        const QSignalBlocker block(m_ui->ComboBox1);
        m_ui->ComboBox1->addItems(m_service.operatorCodes());
        m_ui->ComboBox1->setCurrentIndex(-1);
    });
    // If reading the main functions fails, m_mains stays empty and the lists start blank.
    showingDbErrors([this] { m_mains = m_service.mainFunctions(); });
    QStringList mains;
    for (const MainFunction &f : m_mains)
        mains << f.ownercname;
    setCaptions(m_ui->DBGrid1, mains);
    // Making the first row current emits currentRowChanged, and through it loadSubs fills the sub
    // list.
    if (!m_mains.isEmpty())
        setCurrentRow(m_ui->DBGrid1, 0);
    m_ui->ComboBox1->setFocus();
}

Tyhsqglfm::~Tyhsqglfm() = default;

void Tyhsqglfm::closeEvent(QCloseEvent *event)
{
    QToolTip::setPalette(m_savedHintPalette);
    MdiChild::closeEvent(event);
}

QString Tyhsqglfm::code() const
{
    return m_ui->ComboBox1->currentText().trimmed();
}

void Tyhsqglfm::codeChosen()
{
    showingDbErrors([&] {
        // A blank code, such as one of only spaces, loads nothing and leaves the earlier rights
        // and name on screen.
        if (code().isEmpty())
            return;
        loadRights();
        m_ui->Edit1->setText(m_service.operatorName(code()));
    });
}

void Tyhsqglfm::loadSubs()
{
    showingDbErrors([&] {
        const int row = currentRow(m_ui->DBGrid1);
        // A main row outside m_mains gives an empty sub list.
        m_subs = row >= 0 && row < m_mains.size() ? m_service.subFunctions(m_mains.at(row).ownerename)
                                                  : QList<SubFunction>();
        QStringList subs;
        for (const SubFunction &s : m_subs)
            subs << s.funccname;
        setCaptions(m_ui->DBGrid2, subs);
        if (!m_subs.isEmpty())
            setCurrentRow(m_ui->DBGrid2, 0);
    });
}

void Tyhsqglfm::loadRights()
{
    showingDbErrors([&] {
        // The old cursor row is clamped into the new list, e.g. row 5 in a list now holding 3 rows
        // becomes row 2.
        const int keep = currentRow(m_ui->DBGrid3);
        m_rightRows = code().isEmpty() ? QList<RightRow>() : m_service.rights(code());
        QStringList rights;
        for (const RightRow &r : m_rightRows)
            rights << r.funccname;
        setCaptions(m_ui->DBGrid3, rights);
        if (!m_rightRows.isEmpty())
            setCurrentRow(m_ui->DBGrid3, qBound(0, keep, int(m_rightRows.size()) - 1));
    });
}

void Tyhsqglfm::activate(Pane pane)
{
    m_active = pane;
    setTitleActive(m_ui->lbMain, pane == Pane::Main);
    setTitleActive(m_ui->lbSub, pane == Pane::Sub);
    setTitleActive(m_ui->lbRights, pane == Pane::Rights);
    // With no code chosen and a function list active, the four buttons keep the state they had.
    if (pane == Pane::Rights) {
        m_ui->btnGrant->setEnabled(false);
        m_ui->btnGrantAll->setEnabled(false);
        m_ui->btnRevoke->setEnabled(true);
        m_ui->btnRevokeAll->setEnabled(true);
    } else if (!code().isEmpty()) {
        m_ui->btnGrant->setEnabled(true);
        m_ui->btnGrantAll->setEnabled(true);
        m_ui->btnRevoke->setEnabled(false);
        m_ui->btnRevokeAll->setEnabled(false);
    }
}

void Tyhsqglfm::report(const Outcome &result)
{
    outcome::show(result, this);
}

void Tyhsqglfm::grant()
{
    showingDbErrors([&] {
        // An empty code is still passed to grantMain, and its outcome is shown.
        if (code().isEmpty()) {
            report(m_service.grantMain(code(), {}));
            return;
        }
        const int mainRow = currentRow(m_ui->DBGrid1);
        // Granting needs btnGrant enabled and a valid main row. With the Rights pane or Pane::None
        // active nothing is granted, but the rights list is still reloaded.
        if (m_ui->btnGrant->isEnabled() && mainRow >= 0 && mainRow < m_mains.size()) {
            const QString mainName = m_mains.at(mainRow).ownerename;
            if (m_active == Pane::Main) {
                report(m_service.grantMain(code(), mainName));
            } else if (m_active == Pane::Sub) {
                const int subRow = currentRow(m_ui->DBGrid2);
                // A missing sub row sends an empty function name to grantSub.
                report(m_service.grantSub(
                    code(), mainName, subRow >= 0 && subRow < m_subs.size() ? m_subs.at(subRow).funcename : QString()));
            }
        }
        loadRights();
    });
}

void Tyhsqglfm::grantFromList(Pane pane)
{
    showingDbErrors([&] { grantFromListNow(pane); });
}

void Tyhsqglfm::grantFromListNow(Pane pane)
{
    // The pane is activated first, because a double-clicked list may not have had focus yet. With
    // a code chosen, that also enables btnGrant for the check below.
    activate(pane);
    if (code().isEmpty()) {
        report(m_service.grantMain(code(), {}));
        return;
    }
    const int mainRow = currentRow(m_ui->DBGrid1);
    // Unlike grant, a missing main row is reported here as an error.
    if (m_mains.isEmpty() || !m_ui->btnGrant->isEnabled() || mainRow < 0 || mainRow >= m_mains.size()) {
        Messages::instance().error(righttext::noLevel());
    } else if (pane == Pane::Main) {
        report(m_service.grantMain(code(), m_mains.at(mainRow).ownerename));
    } else {
        const int subRow = currentRow(m_ui->DBGrid2);
        report(m_service.grantSub(code(), m_mains.at(mainRow).ownerename,
            subRow >= 0 && subRow < m_subs.size() ? m_subs.at(subRow).funcename : QString()));
    }
    loadRights();
}

void Tyhsqglfm::grantAll()
{
    showingDbErrors([&] {
        report(m_service.grantAll(code()));
        loadRights();
    });
}

void Tyhsqglfm::revoke()
{
    showingDbErrors([&] {
        const int row = currentRow(m_ui->DBGrid3);
        // Without a valid row in the rights list, revoke receives an empty function name.
        report(
            m_service.revoke(code(), row >= 0 && row < m_rightRows.size() ? m_rightRows.at(row).funcename : QString()));
        loadRights();
    });
}

void Tyhsqglfm::revokeAll()
{
    showingDbErrors([&] {
        report(m_service.revokeAll(code()));
        loadRights();
    });
}

bool Tyhsqglfm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_ui->DBGrid1)
            activate(Pane::Main);
        else if (watched == m_ui->DBGrid2)
            activate(Pane::Sub);
        else if (watched == m_ui->DBGrid3)
            activate(Pane::Rights);
    } else if (event->type() == QEvent::FocusOut && watched == m_ui->ComboBox1 && !code().isEmpty()) {
        // Leaving the operator box with a code in it rereads that operator's rights.
        loadRights();
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
