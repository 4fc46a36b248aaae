#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QString>

#include "admin/operators.h"
#include "cards/ui/tmmlr1_fm.h"
#include "widgets/mdichild.h"

namespace Ui {
class Tuserfm;
}

namespace quorvel {

class RowSetModel;

// The operator window: the list of operators, adding, editing and deleting
// them, and their password changes.
class Tuserfm final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tuserfm)
public:
    using PasswordDialog = std::function<std::optional<QString>(QWidget *parent)>;
    using PasswordChangeDialog = std::function<std::optional<PasswordChange>(QWidget *parent)>;

    explicit Tuserfm(const AppContext &context, QWidget *parent = nullptr);
    ~Tuserfm() override;

    // The modal boxes this window opens; tests put scripted answers in their place.
    void setPasswordDialog(PasswordDialog dialog) { m_passwordDialog = std::move(dialog); }
    void setPasswordChangeDialog(PasswordChangeDialog dialog) { m_passwordChangeDialog = std::move(dialog); }

    void addNew();
    void edit();
    void cancel();
    void save();
    void remove();
    void changePassword();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Mode { Browse, Insert, Edit };

    void saveRow();
    void removeRow();
    void changePasswordOfCode();
    void reload(const QString &currentCode = {});
    void showRow(int row);
    void rowChosen(int row);
    void startEditOnTyping();
    void guardCodeBox();
    void setEditing(Mode mode);
    const OperatorRow *currentRow() const;

    OperatorService m_service;
    PasswordDialog m_passwordDialog;
    PasswordChangeDialog m_passwordChangeDialog;

    std::unique_ptr<Ui::Tuserfm> m_ui;
    RowSetModel *m_model = nullptr;

    QList<OperatorRow> m_rows;
    Mode m_mode = Mode::Browse;
    QString m_selectedCode; // trimmed and upper case
};

} // namespace quorvel
