#include "admin/ui/tyhsqglfm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include "core/messages.h"
#include "core/tdbhouse.h"

#include "admin/texts.h"
#include "widgets/formhelpers.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

namespace {

QPushButton *button(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = makeButton(parent, name, caption);
    // The lists keep the focus, so the buttons act on the list last chosen.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A one-column list of function captions.
QTableView *list(QWidget *parent, const QString &name)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(new RowSetModel(GridDef {{{.name = QStringLiteral("caption"), .caption = {}}}}, view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->hide();
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    return view;
}

void setCaptions(QTableView *view, const QStringList &captions)
{
    QList<QVariantMap> rows;
    for (const QString &c : captions)
        rows << QVariantMap {{QStringLiteral("caption"), c}};
    static_cast<RowSetModel *>(view->model())->setRows(rows);
}

int currentRow(const QTableView *view)
{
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
{
    setObjectName(QStringLiteral("yhsqglfm"));
    setWindowTitle(QStringLiteral("用户授权管理"));

    m_savedHintPalette = QToolTip::palette();
    QPalette hint = m_savedHintPalette;
    hint.setColor(QPalette::ToolTipBase, QColor(0xDD, 0x1A, 0x63)); // 6494941 as a BGR value
    QToolTip::setPalette(hint);

    m_code = new QComboBox(this);
    m_code->setObjectName(QStringLiteral("ComboBox1"));
    m_code->setMinimumContentsLength(8);
    m_code->installEventFilter(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Edit1"));
    m_name->setReadOnly(true);

    m_main = list(this, QStringLiteral("DBGrid1"));
    m_sub = list(this, QStringLiteral("DBGrid2"));
    m_rights = list(this, QStringLiteral("DBGrid3"));
    m_mainTitle = new QLabel(QStringLiteral("主要功能"), this);
    m_subTitle = new QLabel(QStringLiteral("相关子功能"), this);
    m_rightsTitle = new QLabel(QStringLiteral("当前使用功能"), this);
    for (QTableView *l : {m_main, m_sub, m_rights})
        l->installEventFilter(this);
    connect(m_main->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &Tyhsqglfm::loadSubs);
    connect(m_main, &QTableView::doubleClicked, this, [this] { grantFromList(Pane::Main); });
    connect(m_sub, &QTableView::doubleClicked, this, [this] { grantFromList(Pane::Sub); });
    connect(m_code, &QComboBox::currentTextChanged, this, &Tyhsqglfm::codeChosen);

    m_grant = button(this, QStringLiteral("btnGrant"), QStringLiteral("&S  授 权 "));
    m_grantAll = button(this, QStringLiteral("btnGrantAll"), QStringLiteral("&A 全部授权"));
    m_revoke = button(this, QStringLiteral("btnRevoke"), QStringLiteral(" 撤 消   &Q"));
    m_revokeAll = button(this, QStringLiteral("btnRevokeAll"), QStringLiteral("全部撤消 &N"));
    auto *closeButton = button(this, QStringLiteral("btnClose"), QStringLiteral("关闭[&C]"));
    for (QPushButton *b : {m_grant, m_grantAll, m_revoke, m_revokeAll})
        b->setEnabled(false);
    connect(m_grant, &QPushButton::clicked, this, &Tyhsqglfm::grant);
    connect(m_grantAll, &QPushButton::clicked, this, &Tyhsqglfm::grantAll);
    connect(m_revoke, &QPushButton::clicked, this, &Tyhsqglfm::revoke);
    connect(m_revokeAll, &QPushButton::clicked, this, &Tyhsqglfm::revokeAll);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("代号"), this));
    top->addWidget(m_code);
    top->addWidget(new QLabel(QStringLiteral("姓名"), this));
    top->addWidget(m_name);
    top->addStretch();

    auto *lists = new QGridLayout;
    lists->addWidget(m_mainTitle, 0, 0);
    lists->addWidget(m_subTitle, 0, 1);
    lists->addWidget(m_rightsTitle, 0, 3);
    lists->addWidget(m_main, 1, 0);
    lists->addWidget(m_sub, 1, 1);
    auto *buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {m_grant, m_grantAll, m_revoke, m_revokeAll})
        buttons->addWidget(b);
    buttons->addStretch();
    lists->addLayout(buttons, 1, 2);
    lists->addWidget(m_rights, 1, 3);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("注：权限设置好后，请重新登录系统！"), this));
    bottom->addStretch();
    bottom->addWidget(closeButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    showingDbErrors([this] {
        const QSignalBlocker block(m_code);
        m_code->addItems(m_service.operatorCodes());
        m_code->setCurrentIndex(-1);
    });
    showingDbErrors([this] { m_mains = m_service.mainFunctions(); });
    QStringList mains;
    for (const MainFunction &f : m_mains)
        mains << f.ownercname;
    setCaptions(m_main, mains);
    if (!m_mains.isEmpty())
        setCurrentRow(m_main, 0);
    m_code->setFocus();
}

void Tyhsqglfm::closeEvent(QCloseEvent *event)
{
    QToolTip::setPalette(m_savedHintPalette);
    MdiChild::closeEvent(event);
}

QString Tyhsqglfm::code() const
{
    return m_code->currentText().trimmed();
}

void Tyhsqglfm::codeChosen()
{
    showingDbErrors([&] {
        if (code().isEmpty())
            return;
        loadRights();
        m_name->setText(m_service.operatorName(code()));
    });
}

void Tyhsqglfm::loadSubs()
{
    showingDbErrors([&] {
        const int row = currentRow(m_main);
        m_subs = row >= 0 && row < m_mains.size() ? m_service.subFunctions(m_mains.at(row).ownerename)
                                                  : QList<SubFunction>();
        QStringList subs;
        for (const SubFunction &s : m_subs)
            subs << s.funccname;
        setCaptions(m_sub, subs);
        if (!m_subs.isEmpty())
            setCurrentRow(m_sub, 0);
    });
}

void Tyhsqglfm::loadRights()
{
    showingDbErrors([&] {
        const int keep = currentRow(m_rights);
        m_rightRows = code().isEmpty() ? QList<RightRow>() : m_service.rights(code());
        QStringList rights;
        for (const RightRow &r : m_rightRows)
            rights << r.funccname;
        setCaptions(m_rights, rights);
        if (!m_rightRows.isEmpty())
            setCurrentRow(m_rights, qBound(0, keep, int(m_rightRows.size()) - 1));
    });
}

void Tyhsqglfm::activate(Pane pane)
{
    m_active = pane;
    setTitleActive(m_mainTitle, pane == Pane::Main);
    setTitleActive(m_subTitle, pane == Pane::Sub);
    setTitleActive(m_rightsTitle, pane == Pane::Rights);
    if (pane == Pane::Rights) {
        m_grant->setEnabled(false);
        m_grantAll->setEnabled(false);
        m_revoke->setEnabled(true);
        m_revokeAll->setEnabled(true);
    } else if (!code().isEmpty()) {
        m_grant->setEnabled(true);
        m_grantAll->setEnabled(true);
        m_revoke->setEnabled(false);
        m_revokeAll->setEnabled(false);
    }
}

void Tyhsqglfm::report(const Outcome &result)
{
    outcome::show(result, this);
}

void Tyhsqglfm::grant()
{
    showingDbErrors([&] {
        if (code().isEmpty()) {
            report(m_service.grantMain(code(), {}));
            return;
        }
        const int mainRow = currentRow(m_main);
        if (m_grant->isEnabled() && mainRow >= 0 && mainRow < m_mains.size()) {
            const QString mainName = m_mains.at(mainRow).ownerename;
            if (m_active == Pane::Main) {
                report(m_service.grantMain(code(), mainName));
            } else if (m_active == Pane::Sub) {
                const int subRow = currentRow(m_sub);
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
    activate(pane);
    if (code().isEmpty()) {
        report(m_service.grantMain(code(), {}));
        return;
    }
    const int mainRow = currentRow(m_main);
    if (m_mains.isEmpty() || !m_grant->isEnabled() || mainRow < 0 || mainRow >= m_mains.size()) {
        Messages::instance().error(righttext::noLevel());
    } else if (pane == Pane::Main) {
        report(m_service.grantMain(code(), m_mains.at(mainRow).ownerename));
    } else {
        const int subRow = currentRow(m_sub);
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
        const int row = currentRow(m_rights);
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
        if (watched == m_main)
            activate(Pane::Main);
        else if (watched == m_sub)
            activate(Pane::Sub);
        else if (watched == m_rights)
            activate(Pane::Rights);
    } else if (event->type() == QEvent::FocusOut && watched == m_code && !code().isEmpty()) {
        loadRights();
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
