#pragma once

#include <functional>

#include <QDialog>

class QLabel;
class QProgressBar;

namespace quorvel {

// The wait box shown during long operations: a line of text and a busy bar.
class Ttsfm : public QDialog {
    Q_OBJECT
public:
    explicit Ttsfm(QWidget *parent = nullptr);

    QLabel *label() const { return m_label; } // Label1
    QProgressBar *indicator() const { return m_indicator; } // Animate1, busy while shown

    // Shows the box (not modal) with the text and paints it at once.
    void start(const QString &text);
    // Stops the indicator and closes the box.
    void stop();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QProgressBar *m_indicator = nullptr;
};

// Runs work while a wait box over parent shows text; the box is painted before the work starts
// and closed when it ends, also when it throws.
void whileWaiting(QWidget *parent, const QString &text, const std::function<void()> &work);

} // namespace quorvel
