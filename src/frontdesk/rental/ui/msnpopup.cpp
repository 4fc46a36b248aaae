/*
 * A pop-up note: showPopUp sets the title and text and places the box just below the bottom-right
 * corner of the screen's available area. It then slides the box up into that corner and starts a
 * single-shot time-out. The time-out or a click calls closePopUp, which stops both and hides the
 * box.
 */
#include "frontdesk/rental/ui/msnpopup.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>

#include "ui_msnpopup.h"

namespace quorvel {

namespace {
constexpr int kSlideMs = 300;
} // namespace

MsnPopUp::MsnPopUp(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::MsnPopUp>())
{
    m_ui->setupUi(this);
    // Shown without taking focus from the active window.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &MsnPopUp::closePopUp);
    m_slide = new QPropertyAnimation(this, "pos", this);
    m_slide->setDuration(kSlideMs);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
}

MsnPopUp::~MsnPopUp() = default;

void MsnPopUp::showPopUp(const QString &title, const QString &text, int timeoutSeconds)
{
    m_ui->title->setText(title);
    m_ui->text->setText(text);
    m_timeoutSeconds = timeoutSeconds;

    // The owner's screen, else the primary screen, else a fixed 800×600 area.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // +1 because QRect right and bottom are inclusive: with a right edge of 1919 and width 300, x
    // is 1620 and the box ends at 1919.
    const QPoint shown(area.right() - width() + 1, area.bottom() - height() + 1);
    const QPoint hidden(shown.x(), area.bottom() + 1);
    // Stopped first, so a call during a slide restarts from the hidden position.
    m_slide->stop();
    move(hidden);
    show();
    raise();
    m_slide->setStartValue(hidden);
    m_slide->setEndValue(shown);
    m_slide->start();
    // Each call restarts the time-out; 0 seconds hides the box as soon as the event loop runs.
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
    return m_ui->title->text();
}

QString MsnPopUp::text() const
{
    return m_ui->text->text();
}

void MsnPopUp::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    closePopUp();
}

void MsnPopUp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A vertical gradient from light blue at the top to white at the bottom, with a 1-pixel
    // border.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(222, 234, 252));
    g.setColorAt(1, QColor(255, 255, 255));
    p.fillRect(rect(), g);
    p.setPen(QColor(90, 120, 170));
    // Shrunk by one pixel so the right and bottom edges of the border fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace quorvel
