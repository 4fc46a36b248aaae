#pragma once

#include "widgets/maximizedmdichild.h"

class QHBoxLayout;
class QPushButton;

namespace quorvel {

class MasterDataGrid;
class TableRows;

// A master-data window: "新增", "删除", "保存", "返回" and "帮助&H" over one
// grid of a table. Windows add their own commands and describe the table.
class MasterDataWindow : public MaximizedMdiChild {
    Q_OBJECT
public:
    MasterDataWindow(
        const AppContext &context, const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    MasterDataGrid *grid() const { return m_grid; }

    void addNew();
    void save();
    void remove();

protected:
    void setTable(TableRows *table); // not owned
    // A command placed before "返回".
    QPushButton *addCommand(const QString &name, const QString &caption);

private:
    MasterDataGrid *m_grid = nullptr;
    QHBoxLayout *m_tools = nullptr;
    QPushButton *m_back = nullptr;
};

} // namespace quorvel
