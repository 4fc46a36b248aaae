#pragma once

#include <memory>

#include <QWidget>

class QPropertyAnimation;
class QTimer;

namespace Ui {
class MsnPopUp;
}

namespace quorvel {

// A small frameless box that slides up at the bottom right of the screen with
// a title and a few lines, and goes away after its time-out or on a click.
class MsnPopUp : public QWidget {
    Q_OBJECT
public:
    explicit MsnPopUp(QWidget *owner = nullptr);
    ~MsnPopUp() override;

    void showPopUp(const QString &title, const QString &text, int timeoutSeconds);
    void closePopUp();

    QString title() const;
    QString text() const;
    bool isShowing() const { return isVisible(); }
    int timeoutSeconds() const { return m_timeoutSeconds; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<Ui::MsnPopUp> m_ui;
    QTimer *m_timeout = nullptr;
    QPropertyAnimation *m_slide = nullptr;
    int m_timeoutSeconds = 0;
};

} // namespace quorvel
