/*
 * Runs the operator window as a small state machine over Mode. Browse mirrors the grid's current
 * row into the three edit boxes, while Insert and Edit disable the grid until save or cancel
 * returns to Browse. m_rows holds the operators last read from OperatorService and feeds both the
 * grid model and currentRow. Typing into a box switches to editing, saving asks for a password
 * through the replaceable dialog, and each database call is wrapped in showingDbErrors. Codes that
 * OperatorService::isBuiltIn accepts keep the code box read-only.
 */
#include "admin/ui/tuserfm.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "admin/ui/tdialogfm.h"
#include "core/columnwidth.h"
#include "core/messages.h"
#include "core/tdbhouse.h"
#include "ui_tuserfm.h"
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
    , m_ui(std::make_unique<Ui::Tuserfm>())
{
    m_ui->setupUi(this);

    // The column names must match the keys reload writes into each row map.
    m_model = new RowSetModel({{
                                  {.name = QStringLiteral("dm"), .caption = QStringLiteral("用户代码")},
                                  {.name = QStringLiteral("loginuser"), .caption = QStringLiteral("用户姓名")},
                                  {.name = QStringLiteral("userid"), .caption = QStringLiteral("用户ID")},
                              }},
        this);
    m_ui->DBGrid1->setModel(m_model);
    // A new current row is copied into the boxes, but only while in Browse mode.
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { rowChosen(current.row()); });

    const QString users = QStringLiteral("userk");
    m_ui->editCode->setMaxLength(columnWidth(users, QStringLiteral("dm")));
    m_ui->editName->setMaxLength(columnWidth(users, QStringLiteral("loginuser")));
    m_ui->editId->setMaxLength(columnWidth(users, QStringLiteral("userid")));
    for (QLineEdit *e : {m_ui->editCode, m_ui->editName, m_ui->editId}) {
        // Through this filter, Return moves focus between the boxes, and focus changes recheck the
        // code box lock (see eventFilter).
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this, &Tuserfm::startEditOnTyping);
    }
    connect(m_ui->editCode, &QLineEdit::textChanged, this, &Tuserfm::guardCodeBox);
    NumericKeyFilter::install(m_ui->editId);

    connect(m_ui->btnAdd, &QPushButton::clicked, this, &Tuserfm::addNew);
    connect(m_ui->btnEdit, &QPushButton::clicked, this, &Tuserfm::edit);
    connect(m_ui->btnDelete, &QPushButton::clicked, this, &Tuserfm::remove);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &Tuserfm::cancel);
    connect(m_ui->btnSave, &QPushButton::clicked, this, &Tuserfm::save);
    connect(m_ui->btnPassword, &QPushButton::clicked, this, &Tuserfm::changePassword);
    connect(m_ui->btnReturn, &QPushButton::clicked, this, &QWidget::close);

    auto *menuPassword = new QAction(QStringLiteral("密码修改"), this);
    menuPassword->setObjectName(QStringLiteral("N1"));
    connect(menuPassword, &QAction::triggered, this, &Tuserfm::changePassword);
    addAction(menuPassword);
    // The password change is also offered on the window's right-click menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    // After loading, cancel sets Browse mode and the read-only state of the boxes for the first
    // row.
    showingDbErrors([this] { reload(); });
    cancel();
}

Tuserfm::~Tuserfm() = default;

const OperatorRow *Tuserfm::currentRow() const
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    // Returns null when there is no current row or it lies past m_rows, e.g. row -1 in an empty
    // list.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

void Tuserfm::reload(const QString &currentCode)
{
    m_rows = m_service.operators();
    // Selection signals are blocked while the model and current index are replaced; rowChosen is
    // then called once, explicitly, with the final row.
    const QSignalBlocker block(m_ui->DBGrid1->selectionModel());
    QList<QVariantMap> rows;
    // The first row is current unless currentCode equals an operator's dm exactly. With no rows
    // the value is -1, and the boxes are cleared.
    int current = m_rows.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        const OperatorRow &r = m_rows.at(i);
        rows.append({{QStringLiteral("dm"), r.dm}, {QStringLiteral("loginuser"), r.loginuser},
            {QStringLiteral("userid"), r.userid}});
        if (!currentCode.isEmpty() && r.dm == currentCode)
            current = i;
    }
    m_model->setRows(std::move(rows));
    m_ui->DBGrid1->setCurrentIndex(m_model->index(current, 0));
    rowChosen(current);
}

void Tuserfm::showRow(int row)
{
    const bool valid = row >= 0 && row < m_rows.size();
    m_ui->editCode->setText(valid ? m_rows.at(row).dm : QString());
    m_ui->editName->setText(valid ? m_rows.at(row).loginuser : QString());
    m_ui->editId->setText(valid ? m_rows.at(row).userid : QString());
}

void Tuserfm::rowChosen(int row)
{
    if (m_mode != Mode::Browse)
        return;
    showRow(row);
    // The code is cleared first, so an invalid row leaves no stale code behind for the edit and
    // delete checks.
    m_selectedCode.clear();
    if (row < 0 || row >= m_rows.size())
        return;
    m_selectedCode = m_rows.at(row).dm.trimmed().toUpper();
    // A built-in code locks the code box. Other codes leave the read-only state as it was.
    if (OperatorService::isBuiltIn(m_selectedCode))
        m_ui->editCode->setReadOnly(true);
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
    // This runs on each text change and on focus changes, so a built-in code that is typed or
    // pasted locks the box at once.
    m_ui->editCode->setReadOnly(OperatorService::isBuiltIn(m_ui->editCode->text()));
}

void Tuserfm::setEditing(Mode mode)
{
    m_mode = mode;
    // The list stays put while a row is being edited.
    m_ui->DBGrid1->setEnabled(mode == Mode::Browse);
}

void Tuserfm::addNew()
{
    setEditing(Mode::Insert);
    // showRow(-1) clears all three boxes for the new operator.
    showRow(-1);
    m_ui->editCode->setReadOnly(false);
    m_ui->editName->setReadOnly(false);
    m_ui->editName->setFocus();
}

void Tuserfm::edit()
{
    // If checkEdit refuses, the code box is locked and the mode stays as it was.
    if (!outcome::show(m_service.checkEdit(m_ui->editCode->text(), m_selectedCode), this)) {
        m_ui->editCode->setReadOnly(true);
        return;
    }
    m_ui->editCode->setReadOnly(false);
    m_ui->editName->setReadOnly(false);
    // From Browse, edit starts an Edit of the current row, or an Insert when the list is empty. An
    // edit already under way keeps its mode.
    if (m_mode == Mode::Browse)
        setEditing(currentRow() ? Mode::Edit : Mode::Insert);
}

void Tuserfm::cancel()
{
    setEditing(Mode::Browse);
    // rowChosen does nothing outside Browse, so it must run after the mode is reset. It refills
    // the boxes from the grid's current row.
    rowChosen(m_ui->DBGrid1->currentIndex().row());
    m_ui->editCode->setReadOnly(true);
    m_ui->editName->setReadOnly(true);
    // Empty boxes stay writable, so an operator can be typed straight into an empty list.
    if (m_ui->editCode->text().isEmpty())
        m_ui->editCode->setReadOnly(false);
    if (m_ui->editName->text().isEmpty())
        m_ui->editName->setReadOnly(false);
}

void Tuserfm::save()
{
    showingDbErrors([this] { saveRow(); });
}

void Tuserfm::saveRow()
{
    std::optional<QString> editing;
    const OperatorRow *row = currentRow();
    // editing holds the dm of the row being changed and stays unset for an insert. A save straight
    // from Browse with a current row counts as an edit of that row.
    if (m_mode == Mode::Edit || (m_mode == Mode::Browse && row))
        editing = row ? row->dm : QString();
    const OperatorInput input {m_ui->editCode->text(), m_ui->editName->text(), m_ui->editId->text()};

    if (!outcome::show(m_service.checkSave(input, editing), this))
        return;
    // The password dialog opens only after checkSave passes, and its answer, set or not, goes to
    // save.
    const std::optional<QString> password = m_passwordDialog(this);
    const Result<SaveRefusal> saved = m_service.save(input, password, editing);
    if (!outcome::show(saved, this)) {
        // Only a failed write discards the typed values through cancel. Other refusals keep them
        // so they can be corrected.
        if (saved.value.writeFailed)
            cancel();
        return;
    }
    setEditing(Mode::Browse);
    // Reloading with the saved code makes that row current, e.g. saving " ab " selects the row
    // whose dm is "ab".
    reload(input.dm.trimmed());
    m_ui->editCode->setReadOnly(true);
    m_ui->editName->setReadOnly(true);
}

void Tuserfm::remove()
{
    showingDbErrors([this] { removeRow(); });
}

void Tuserfm::removeRow()
{
    // The check uses the code of the row last chosen in Browse, not the text in the code box.
    const Outcome checked = m_service.checkDelete(m_selectedCode);
    if (!checked.ok()) {
        if (OperatorService::isBuiltIn(m_selectedCode))
            m_ui->editCode->setReadOnly(true);
        outcome::show(checked, this);
        return;
    }
    const OperatorRow *row = currentRow();
    // Nothing is deleted without a current row or when the operator declines.
    if (!row || !Messages::instance().question(OperatorService::deleteQuestion()))
        return;
    // The list is reloaded whatever deleteOperator reported.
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
    // A cancelled dialog, or an empty old or new password, ends without a message.
    if (!typed || typed->oldPassword.isEmpty() || typed->newPassword.isEmpty())
        return;
    // The change applies to the code in the box, which can differ from the chosen row while
    // editing.
    outcome::show(m_service.changePassword(m_ui->editCode->text(), typed->oldPassword, typed->newPassword), this);
}

bool Tuserfm::eventFilter(QObject *watched, QEvent *event)
{
    // Focus changes on the code box recheck its lock before any other handling.
    if (watched == m_ui->editCode && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        guardCodeBox();
    if (event->type() != QEvent::KeyPress)
        return MdiChild::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Return and Enter step from code to name to ID, and then press Save. The key is consumed in
    // each case.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == m_ui->editCode)
            m_ui->editName->setFocus();
        else if (watched == m_ui->editName)
            m_ui->editId->setFocus();
        else if (watched == m_ui->editId)
            m_ui->btnSave->click();
        return true;
    }
    return MdiChild::eventFilter(watched, event);
}

} // namespace quorvel
