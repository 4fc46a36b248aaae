#pragma once

#include <functional>

#include "cards/points.h"
#include "widgets/maximizedmdichild.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

namespace quorvel {

class RowSetModel;

// The points queries: the exchange log with its reversal (TFormjfdhcx) and
// the points settled bills earned, with the export (TFormjfsc).
class PointsQueryWindow : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PointsQueryWindow)
public:
    enum class Kind { Exchanges, Earned };
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;

    PointsQueryWindow(Kind kind, const AppContext &context, QWidget *parent = nullptr);

    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    RowSetModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    QString total() const;

    void runQuery();
    void preview(); // the exchanges listed, in their print layout
    void reverseSelected();
    void exportRows();

private:
    bool fetch(bool quiet); // false when the dates are missing or bad

    Kind m_kind;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLineEdit *m_card = nullptr;
    QRadioButton *m_reversed = nullptr;
    Rows m_rows; // as read: the print layout reads them
    RowSetModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_total = nullptr;
    SaveDialog m_saveDialog;
};

class TFormjfdhcx final : public PointsQueryWindow {
    Q_OBJECT
public:
    explicit TFormjfdhcx(const AppContext &context, QWidget *parent = nullptr)
        : PointsQueryWindow(Kind::Exchanges, context, parent)
    {
    }
};

class TFormjfsc final : public PointsQueryWindow {
    Q_OBJECT
public:
    explicit TFormjfsc(const AppContext &context, QWidget *parent = nullptr)
        : PointsQueryWindow(Kind::Earned, context, parent)
    {
    }
};

} // namespace quorvel
