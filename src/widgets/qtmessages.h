#pragma once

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

private:
    QPointer<QWidget> m_parent;
};

} // namespace quorvel
