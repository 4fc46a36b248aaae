#pragma once

#include <functional>
#include <memory>

#include "cards/points.h"
#include "widgets/maximizedmdichild.h"

class QLabel;
class QLineEdit;
class QTableView;

namespace Ui {
class TFormjfdhcx;
class TFormjfsc;
} // namespace Ui

namespace quorvel {

class RowSetModel;
struct GridDef;

// The points queries: the exchange log with its reversal (TFormjfdhcx) and
// the points settled bills earned, with the export (TFormjfsc). Each has its
// own form; both read a period and a card into one grid and its total.
class PointsQueryWindow : public MaximizedMdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PointsQueryWindow)
public:
    ~PointsQueryWindow() override;

    RowSetModel *model() const { return m_model; }
    QTableView *grid() const;
    QString total() const;

    void runQuery();

protected:
    // The boxes both forms have under the same names.
    struct Form {
        QLineEdit *from = nullptr; // Edit1
        QLineEdit *to = nullptr; // Edit2
        QLineEdit *card = nullptr; // Edit3
        QTableView *grid = nullptr; // DBGrid1
        QLabel *total = nullptr; // Total1
    };

    PointsQueryWindow(const AppContext &context, QWidget *parent);
    // Sets up a window's form and what both forms share.
    template<typename Ui> void setUpForm(Ui &ui, const GridDef &columns);

    bool fetch(bool quiet); // false when the dates are missing or bad
    const Rows &rows() const { return m_rows; }

private:
    virtual PointsList query(const QDate &from, const QDate &to, const QString &card) const = 0;
    virtual QString nothingFound() const = 0;

    Form m_form;
    Rows m_rows; // as read: the print layout reads them
    RowSetModel *m_model = nullptr;
};

class TFormjfdhcx final : public PointsQueryWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjfdhcx)
public:
    explicit TFormjfdhcx(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjfdhcx() override;

    void preview(); // the exchanges listed, in their print layout
    void reverseSelected();

private:
    PointsList query(const QDate &from, const QDate &to, const QString &card) const override;
    QString nothingFound() const override;

    std::unique_ptr<Ui::TFormjfdhcx> m_ui;
};

class TFormjfsc final : public PointsQueryWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormjfsc)
public:
    using SaveDialog = std::function<QString(QWidget *parent, const QString &proposed)>;

    explicit TFormjfsc(const AppContext &context, QWidget *parent = nullptr);
    ~TFormjfsc() override;

    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }
    void exportRows();

private:
    PointsList query(const QDate &from, const QDate &to, const QString &card) const override;
    QString nothingFound() const override;

    std::unique_ptr<Ui::TFormjfsc> m_ui;
    SaveDialog m_saveDialog;
};

} // namespace quorvel
