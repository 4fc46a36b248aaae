#pragma once

#include <QStringList>

#include "widgets/maximizedmdichild.h"

class QHBoxLayout;
class QPushButton;

namespace quorvel {

class MasterDataGrid;
class TableRows;

// A master-data window: the chosen of "新增", "删除", "保存", "返回" and "帮助&H"
// over one grid of a table. Windows add their own commands and describe the table.
class MasterDataWindow : public MaximizedMdiChild {
    Q_OBJECT
public:
    enum class Command {
        Add = 0x1, // "btnAdd"
        Delete = 0x2, // "btnDelete"
        Save = 0x4, // "btnSave"
        Back = 0x8, // "btnReturn"
        Help = 0x10, // "btnHelp"
    };
    Q_DECLARE_FLAGS(Commands, Command)
    static constexpr Commands AllCommands {0x1f};

    // A command left out is still there, hidden, under its name.
    MasterDataWindow(const AppContext &context, const QString &objectName, const QString &caption,
        Commands commands = AllCommands, QWidget *parent = nullptr);

    MasterDataGrid *grid() const { return m_grid; }

    void addNew();
    void save();
    void remove();

protected:
    void setTable(TableRows *table); // not owned
    // A command placed before "返回".
    QPushButton *addCommand(const QString &name, const QString &caption);
    // A command reached from elsewhere only, never shown in the window.
    QPushButton *addHiddenCommand(const QString &name, const QString &caption);
    // Puts the named commands first in the tool row, in this order.
    void orderCommands(const QStringList &names);

private:
    MasterDataGrid *m_grid = nullptr;
    QHBoxLayout *m_tools = nullptr;
    QPushButton *m_back = nullptr;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(MasterDataWindow::Commands)

} // namespace quorvel
