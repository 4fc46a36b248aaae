/*
 * Builds a window with a tool row of the five standard buttons above one grid. Add, delete and
 * save are wired to the grid's appendRow, removeCurrent and saveCurrent, and back is wired to
 * close. Buttons left out of the commands are still created and laid out, only hidden, so
 * findChild and orderCommands still reach them by name. Commands added by a subclass go in just
 * before the back button.
 */
#include "widgets/masterdatawindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "widgets/formhelpers.h"
#include "widgets/helpbutton.h"
#include "widgets/masterdatagrid.h"

namespace quorvel {

MasterDataWindow::MasterDataWindow(
    const AppContext &context, const QString &objectName, const QString &caption, Commands commands, QWidget *parent)
    : MaximizedMdiChild(context, parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);

    m_grid = new MasterDataGrid(this);

    auto *add = makeButton(this, QStringLiteral("btnAdd"), QStringLiteral("新增"));
    auto *del = makeButton(this, QStringLiteral("btnDelete"), QStringLiteral("删除"));
    auto *keep = makeButton(this, QStringLiteral("btnSave"), QStringLiteral("保存"));
    m_back = makeButton(this, QStringLiteral("btnReturn"), QStringLiteral("返回"));
    auto *helpButton = makeHelpButton(this);
    connect(add, &QPushButton::clicked, this, &MasterDataWindow::addNew);
    connect(del, &QPushButton::clicked, this, &MasterDataWindow::remove);
    connect(keep, &QPushButton::clicked, this, &MasterDataWindow::save);
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);

    m_tools = new QHBoxLayout;
    // Each button is added whether it was chosen or not; the flag decides only whether it is
    // hidden.
    const std::pair<QPushButton *, Command> standard[] {{add, Command::Add}, {del, Command::Delete},
        {keep, Command::Save}, {m_back, Command::Back}, {helpButton, Command::Help}};
    for (const auto &[b, command] : standard) {
        m_tools->addWidget(b);
        if (!commands.testFlag(command))
            b->hide();
    }
    // The stretch keeps the buttons packed to the left, and later commands are inserted before the
    // back button, so they stay left of it.
    m_tools->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_tools);
    layout->addWidget(m_grid, 1);
}

void MasterDataWindow::setTable(TableRows *table)
{
    m_grid->setTable(table);
}

QPushButton *MasterDataWindow::addCommand(const QString &name, const QString &caption)
{
    auto *b = makeButton(this, name, caption);
    // The new button is inserted at the back button's current index, so it lands just before it
    // even after orderCommands has moved things.
    m_tools->insertWidget(m_tools->indexOf(m_back), b);
    return b;
}

QPushButton *MasterDataWindow::addHiddenCommand(const QString &name, const QString &caption)
{
    QPushButton *b = addCommand(name, caption);
    b->hide();
    return b;
}

void MasterDataWindow::orderCommands(const QStringList &names)
{
    int at = 0;
    for (const QString &name : names) {
        auto *b = findChild<QPushButton *>(name);
        // Names with no button, or whose button is not in the tool row, are skipped without using
        // a position. For example, {"btnSave", "x", "btnAdd"} puts save at 0 and add at 1.
        if (!b || m_tools->indexOf(b) < 0)
            continue;
        m_tools->removeWidget(b);
        m_tools->insertWidget(at++, b);
    }
}

void MasterDataWindow::addNew()
{
    // The result is dropped; the grid itself shows any refusal.
    m_grid->appendRow();
}

void MasterDataWindow::save()
{
    m_grid->saveCurrent();
}

void MasterDataWindow::remove()
{
    m_grid->removeCurrent();
}

} // namespace quorvel
