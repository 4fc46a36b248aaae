#pragma once

#include <memory>

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include "core/messages.h"

namespace quorvel {

// The program's message boxes.
class QtMessages : public Messages {
public:
    void setParentWidget(QWidget *parent) { m_parent = parent; }
    void info(const QString &text) override;
    void message(const QString &text) override;
    bool question(const QString &text) override;
    void error(const QString &text) override;
    bool input(const QString &caption, const QString &prompt, QString &value) override;

    // The caption a box with this text gets, shown over the widget that has the focus.
    static QString captionFor(const QString &text, const QString &boxCaption);
    // How wide a box must be for the desktop to show its caption whole: the caption
    // with the program's name the desktop adds, beside the title bar's buttons.
    static int titleWidth(const QString &caption);
    // A box as the program shows it, wide enough for its caption.
    static std::unique_ptr<QMessageBox> makeBox(QWidget *parent, QMessageBox::Icon icon, const QString &caption,
        const QString &text, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

private:
    int run(QMessageBox::Icon icon, const QString &caption, const QString &text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

    QPointer<QWidget> m_parent;
};

} // namespace quorvel
