#pragma once

#include <memory>
#include <optional>

#include "frontdesk/rental/mergechange.h"
#include "widgets/maximizedmdichild.h"

class QComboBox;
class QTableView;

namespace Ui {
class MergeChangeWindow;
}

namespace quorvel {

class RowSetModel;

// The layout both boat corrections share: a source list of occupied boats, a
// target list, the source's open lines with their total, and the button that
// moves them. After a move both lists are read again, so the boats show as
// they now are and a second press finds nothing chosen.
class MergeChangeWindow : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MergeChangeWindow)
public:
    enum class Kind { Merge, Change };
    MergeChangeWindow(const AppContext &context, Kind kind, QWidget *parent = nullptr);
    ~MergeChangeWindow() override;

    QComboBox *sourceBox() const;
    QComboBox *targetBox() const;
    QTableView *grid() const { return m_grid; }

    void reload(); // both lists filled, choices, grid and total emptied
    void move(); // "合并" or "换船号"

private:
    void sourceChosen();
    void targetChosen();

    Kind m_kind;
    std::unique_ptr<Ui::MergeChangeWindow> m_ui;
    RowSetModel *m_lines = nullptr;
    QTableView *m_grid = nullptr;
    std::optional<ChosenBoat> m_source;
    std::optional<ChosenBoat> m_target;
};

} // namespace quorvel
