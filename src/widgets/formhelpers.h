#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include "core/dberror.h"
#include "core/messages.h"

namespace quorvel {

// A named push button that Enter in an edit box does not press by itself.
inline QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

inline QLineEdit *makeLineEdit(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

// Runs a window's action; a database failure other than the refusals the
// action reports itself is shown to the operator instead of escaping.
template<typename F> bool showingDbErrors(F &&action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        Messages::instance().error(e.text());
        return false;
    }
}

} // namespace quorvel
