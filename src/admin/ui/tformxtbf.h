#pragma once

#include <functional>
#include <memory>

#include "widgets/mdichild.h"

namespace Ui {
class TFormxtbf;
}

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvel {

// Backup and restore of the database file in use. On PostgreSQL the server's
// own tools apply, and the window says so.
class TFormxtbf final : public MdiChild {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormxtbf)
public:
    explicit TFormxtbf(const AppContext &context, QWidget *parent = nullptr);
    ~TFormxtbf() override;

    // The platform's folder and file dialogs; replaced in tests. Empty: cancelled.
    using Chooser = std::function<QString(QWidget *parent)>;
    void setFolderChooser(Chooser chooser) { m_chooseFolder = std::move(chooser); }
    void setFileChooser(Chooser chooser) { m_chooseFile = std::move(chooser); }

    QLineEdit *pathBox() const;
    QLineEdit *sourceBox() const;
    QRadioButton *radio(int n) const; // 1: default folder, 2: chosen folder, 3: restore source
    QPushButton *restoreButton() const;

    void runBackup(); // "备份"
    void runRestore(); // "恢复"
    void chooseFolder(); // the folder button "..."
    void chooseSource(); // the source box's "..."

protected:
    void showEvent(QShowEvent *event) override;

private:
    void modeChanged();

    std::unique_ptr<Ui::TFormxtbf> m_ui;
    Chooser m_chooseFolder;
    Chooser m_chooseFile;
};

} // namespace quorvel
