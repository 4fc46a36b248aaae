#pragma once

#include <memory>

#include <QDialog>

namespace Ui {
class TFormzxbz;
}

namespace quorvel {

// The online support box of the help menu.
class TFormzxbz final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFormzxbz)
public:
    explicit TFormzxbz(QWidget *parent = nullptr);
    ~TFormzxbz() override;

private:
    std::unique_ptr<Ui::TFormzxbz> m_ui;
};

} // namespace quorvel
