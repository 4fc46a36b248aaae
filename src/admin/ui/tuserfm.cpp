#include "admin/ui/tuserfm.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/ui/tdialogfm.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tdbhouse.h"
#include "widgets/formhelpers.h"
#include "widgets/numerickeyfilter.h"
#include "widgets/rowsetmodel.h"
#include "widgets/showoutcome.h"

namespace quorvel {

Tuserfm::Tuserfm(const AppContext &context, QWidget *parent)
    : MdiChild(context, parent)
    , m_service(*context.db)
    , m_passwordDialog([](QWidget *p) { return TDialogfm::ask(p); })
    , m_passwordChangeDialog([](QWidget *p) { return Tmmlr1_fm::ask(p); })
{
    setObjectName(QStringLiteral("userfm"));
    setWindowTitle(QStringLiteral("用户管理"));

    m_model = new RowSetModel({{
                                  {.name = QStringLiteral("dm"), .caption = QStringLiteral("用户代码")},
                                  {.name = QStringLiteral("loginuser"), .caption = QStringLiteral("用户姓名")},
                                  {.name = QStringLiteral("userid"), .caption = QStringLiteral("用户ID")},
                              }},
        this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { rowChosen(current.row()); });

    const QString users = QStringLiteral("userk");
    m_code = makeLineEdit(this, operatorbox::code(), columnWidth(users, QStringLiteral("dm")));
    m_name = makeLineEdit(this, operatorbox::name(), columnWidth(users, QStringLiteral("loginuser")));
    m_id = makeLineEdit(this, operatorbox::id(), columnWidth(users, QStringLiteral("userid")));
    for (QLineEdit *e : {m_code, m_name, m_id}) {
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, &Tuserfm::startEditOnTyping);
    }
    connect(m_code, &QLineEdit::textChanged, this, &Tuserfm::guardCodeBox);
    NumericKeyFilter::install(m_id);

    auto *form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("用户代号:"), this), 0, 0);
    form->addWidget(m_code, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("用户姓名:"), this), 1, 0);
    form->addWidget(m_name, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("用户ID"), this), 2, 0);
    form->addWidget(m_id, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("注：用户ID号不能有重复！"), this), 3, 0, 1, 2);
    form->addWidget(
        new QLabel(QStringLiteral("admin用户是系统默认用户不能删除和更改，可以修改密码！"), this), 4, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("输入用户ID后请直接回车或点击上面的“保存”按钮"), this), 5, 0, 1, 2);

    auto *add = makeButton(this, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    auto *change = makeButton(this, QStringLiteral("btnEdit"), QStringLiteral("修改"));
    auto *del = makeButton(this, QStringLiteral("btnDelete"), QStringLiteral("删除"));
    auto *undo = makeButton(this, QStringLiteral("btnCancel"), QStringLiteral("取消"));
    m_save = makeButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    auto *password = makeButton(this, QStringLiteral("btnPassword"), QStringLiteral("密码修改"));
    auto *back = makeButton(this, QStringLiteral("btnReturn"), QStringLiteral("返回"));
    connect(add, &QPushButton::clicked, this, &Tuserfm::addNew);
    connect(change, &QPushButton::clicked, this, &Tuserfm::edit);
    connect(del, &QPushButton::clicked, this, &Tuserfm::remove);
    connect(undo, &QPushButton::clicked, this, &Tuserfm::cancel);
    connect(m_save, &QPushButton::clicked, this, &Tuserfm::save);
    connect(password, &QPushButton::clicked, this, &Tuserfm::changePassword);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto *tools = new QHBoxLayout;
    for (QPushButton *b : {add, change, del, undo, m_save, password, back})
        tools->addWidget(b);
    tools->addStretch();

    auto *menuPassword = new QAction(QStringLiteral("密码修改"), this);
    menuPassword->setObjectName(QStringLiteral("N1"));
    connect(menuPassword, &QAction::triggered, this, &Tuserfm::changePassword);
    addAction(menuPassword);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);

    showingDbErrors([this] { reload(); });
    cancel();
}

const OperatorRow *Tuserfm::currentRow() const
{
    const int row = m_grid->currentIndex().row();
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void Tuserfm::reload(const QString &currentCode)
{
    m_rows = m_service.operators();
    const QSignalBlocker block(m_grid->selectionModel());
    QList<QVariantMap> rows;
    int current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const OperatorRow &r = m_rows.at(i);
        rows.append({{QStringLiteral("dm"), r.dm}, {QStringLiteral("loginuser"), r.loginuser},
            {QStringLiteral("userid"), r.userid}});
        if (!currentCode.isEmpty() && r.dm == currentCode)
            current = i;
    }
    m_model->setRows(std::move(rows));
    m_grid->setCurrentIndex(m_model->index(current, 0));
    rowChosen(current);
}

void Tuserfm::showRow(int row)
{
    const bool valid = row >= 0 && row < m_rows.size();
    m_code->setText(valid ? m_rows.at(row).dm : QString());
    m_name->setText(valid ? m_rows.at(row).loginuser : QString());
    m_id->setText(valid ? m_rows.at(row).userid : QString());
}

void Tuserfm::rowChosen(int row)
{
    if (m_mode != Mode::Browse)
        return;
    showRow(row);
    m_selectedCode.clear();
    if (row < 0 || row >= m_rows.size())
        return;
    m_selectedCode = m_rows.at(row).dm.trimmed().toUpper();
    if (OperatorService::isBuiltIn(m_selectedCode))
        m_code->setReadOnly(true);
}

// Typing into a box of the resting row edits that row (or starts a new one in an empty list).
void Tuserfm::startEditOnTyping()
{
    if (m_mode != Mode::Browse)
        return;
    setEditing(currentRow() ? Mode::Edit : Mode::Insert);
}

void Tuserfm::guardCodeBox()
{
    m_code->setReadOnly(OperatorService::isBuiltIn(m_code->text()));
}

void Tuserfm::setEditing(Mode mode)
{
    m_mode = mode;
    // The list stays put while a row is being edited.
    m_grid->setEnabled(mode == Mode::Browse);
}

void Tuserfm::addNew()
{
    setEditing(Mode::Insert);
    showRow(-1);
    m_code->setReadOnly(false);
    m_name->setReadOnly(false);
    m_name->setFocus();
}

void Tuserfm::edit()
{
    if (!outcome::show(m_service.checkEdit(m_code->text(), m_selectedCode), this)) {
        m_code->setReadOnly(true);
        return;
    }
    m_code->setReadOnly(false);
    m_name->setReadOnly(false);
    if (m_mode == Mode::Browse)
        setEditing(currentRow() ? Mode::Edit : Mode::Insert);
}

void Tuserfm::cancel()
{
    setEditing(Mode::Browse);
    rowChosen(m_grid->currentIndex().row());
    m_code->setReadOnly(true);
    m_name->setReadOnly(true);
    if (m_code->text().isEmpty())
        m_code->setReadOnly(false);
    if (m_name->text().isEmpty())
        m_name->setReadOnly(false);
}

void Tuserfm::save()
{
    showingDbErrors([this] { saveRow(); });
}

void Tuserfm::saveRow()
{
    std::optional<QString> editing;
    const OperatorRow *row = currentRow();
    if (m_mode == Mode::Edit || (m_mode == Mode::Browse && row))
        editing = row ? row->dm : QString();
    const OperatorInput input {m_code->text(), m_name->text(), m_id->text()};

    if (!outcome::show(m_service.checkSave(input, editing), this))
        return;
    const std::optional<QString> password = m_passwordDialog(this);
    const Result<SaveRefusal> saved = m_service.save(input, password, editing);
    if (!outcome::show(saved, this)) {
        if (saved.value.writeFailed)
            cancel();
        return;
    }
    setEditing(Mode::Browse);
    reload(input.dm.trimmed());
    m_code->setReadOnly(true);
    m_name->setReadOnly(true);
}

void Tuserfm::remove()
{
    showingDbErrors([this] { removeRow(); });
}

void Tuserfm::removeRow()
{
    const Outcome checked = m_service.checkDelete(m_selectedCode);
    if (!checked.ok()) {
        if (OperatorService::isBuiltIn(m_selectedCode))
            m_code->setReadOnly(true);
        outcome::show(checked, this);
        return;
    }
    const OperatorRow *row = currentRow();
    if (!row || !Messages::instance().question(OperatorService::deleteQuestion()))
        return;
    outcome::show(m_service.deleteOperator(row->dm), this);
    setEditing(Mode::Browse);
    showingDbErrors([this] { reload(); });
    cancel();
}

void Tuserfm::changePassword()
{
    showingDbErrors([this] { changePasswordOfCode(); });
}

void Tuserfm::changePasswordOfCode()
{
    const std::optional<PasswordChange> typed = m_passwordChangeDialog(this);
    if (!typed || typed->oldPassword.isEmpty() || typed->newPassword.isEmpty())
        return;
    outcome::show(m_service.changePassword(m_code->text(), typed->oldPassword, typed->newPassword), this);
}

bool Tuserfm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_code && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        guardCodeBox();
    if (event->type() != QEvent::KeyPress)
        return MdiChild::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == m_code)
            m_name->setFocus();
        else if (watched == m_name)
            m_id->setFocus();
        else if (watched == m_id)
            m_save->click();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
