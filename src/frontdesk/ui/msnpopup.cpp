/*
 * A frameless, always-on-top tool window that slides a bold title and word-wrapped text up into
 * the bottom-right corner of the screen. showPopUp sets the text, places the window just below the
 * available area and animates its position up into the corner, while a single-shot timer later
 * calls closePopUp. closePopUp stops both the timer and the animation before hiding, so a repeated
 * showPopUp starts cleanly.
 */
#include "frontdesk/ui/msnpopup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace quorvel {

namespace {
constexpr int kWidth = 200;
constexpr int kHeight = 250;
constexpr int kSlideMs = 300;
} // namespace

MsnPopUp::MsnPopUp(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MSNPopUp"));
    // Showing the pop-up does not take focus from the window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("text"));
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setWordWrap(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(m_title);
    layout->addWidget(m_text, 1);

    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &MsnPopUp::closePopUp);
    // Animates this widget's own pos property; showPopUp sets the start and end values on each
    // call.
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
}

void MsnPopUp::showPopUp(const QString &title, const QString &text, int timeoutSeconds)
{
    m_title->setText(title);
    m_text->setText(text);
    m_timeoutSeconds = timeoutSeconds;

    // Prefers the owner's screen, then the primary screen, and uses an 800x600 area only when
    // there is no screen at all.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // QRect::right() and bottom() are the last pixels inside the area, hence the +1. With a
    // 1920x1040 area the shown corner is (1720, 790), and the hidden start is y 1040, just below
    // the area.
    const QPoint shown(area.right() - kWidth + 1, area.bottom() - kHeight + 1);
    const QPoint hidden(shown.x(), area.bottom() + 1);
    // Stopping first lets a second call restart the slide from the hidden point instead of
    // continuing a running animation.
    m_slide->stop();
    move(hidden);
    show();
    raise();
    m_slide->setStartValue(hidden);
    m_slide->setEndValue(shown);
    m_slide->start();
    // Seconds become milliseconds, so 5 gives 5000 ms; restarting the timer replaces any earlier
    // countdown.
    m_timeout->start(timeoutSeconds * 1000);
}

void MsnPopUp::closePopUp()
{
    m_timeout->stop();
    m_slide->stop();
    hide();
}

QString MsnPopUp::title() const
{
    return m_title->text();
}

QString MsnPopUp::text() const
{
    return m_text->text();
}

void MsnPopUp::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // Any press on the pop-up dismisses it at once.
    closePopUp();
}

void MsnPopUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A vertical gradient runs from light blue at the top to white at the bottom; adjusted(0, 0,
    // -1, -1) keeps the one-pixel border's right and bottom edges inside the widget.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(222, 234, 252));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(rect(), g);
    p.setPen(QColor(90, 120, 170));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorvel
