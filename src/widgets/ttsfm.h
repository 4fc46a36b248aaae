#pragma once

#include <functional>
#include <memory>

#include <QDialog>

class QLabel;
class QProgressBar;

namespace Ui {
class Ttsfm;
}

namespace quorvel {

// The wait box shown during long operations: a line of text and a busy bar.
class Ttsfm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ttsfm)
public:
    explicit Ttsfm(QWidget *parent = nullptr);
    ~Ttsfm() override;

    QLabel *label() const; // Label1
    QProgressBar *indicator() const; // Animate1, busy while shown

    // Shows the box (not modal) with the text and paints it at once.
    void start(const QString &text);
    // Stops the indicator and closes the box.
    void stop();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::Ttsfm> m_ui;
};

// Runs work while a wait box over parent shows text; the box is painted before the work starts
// and closed when it ends, also when it throws.
void whileWaiting(QWidget *parent, const QString &text, const std::function<void()> &work);

} // namespace quorvel
