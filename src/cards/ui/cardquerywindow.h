#pragma once

#include <functional>

#include <QList>

#include "cards/cardqueries.h"
#include "widgets/mdichild.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTableView;

namespace quorvel {

class RowSetModel;

// One window for every card query: its boxes, grid, status bar and export
// come from the query's row of the query table.
class CardQueryWindow final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardQueryWindow)
public:
    // Asks for the file to write, proposing a name; empty when cancelled.
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;

    CardQueryWindow(CardQueryKind kind, const AppContext &context, QWidget *parent = nullptr);

    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    QLineEdit *box(CardCriterion criterion) const;
    RowSetModel *model() const { return m_model; }
    QStringList totals() const; // the status-bar values

    // Rows read at once; the rest as the grid scrolls.
    void setPageRows(int rows) { m_pageRows = rows; }

    void runQuery();
    void preview(); // the list on screen in its print layout; nothing without rows
    void exportRows();

protected:
    void showEvent(QShowEvent *event) override;

private:
    CardQueryCriteria criteria() const;
    void setTotals(const QStringList &values);
    void enterPressed(int boxIndex);
    bool birthdayLeft();
    void showWholeGrid();

    const CardQueryDef &m_query;
    QList<QLineEdit *> m_boxes; // in the order of the query's boxes
    QButtonGroup *m_order = nullptr;
    Rows m_rows; // the first page as read
    bool m_complete = false; // m_rows are every row with every column: the print layout reads them
    CardQueryCriteria m_shown; // the criteria of the rows shown: a preview of a paged list reads them again
    int m_pageRows = 200;
    RowSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QList<QLabel *> m_totalValues;
    SaveDialog m_saveDialog;
    bool m_maximised = false;
    bool m_warningBirthday = false;
};

} // namespace quorvel
