#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <stdexcept>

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

// A box that shows a value the operator cannot change.
inline QLineEdit *makeReadOnlyEdit(QWidget *parent, const QString &name, const QString &text = QString())
{
    QLineEdit *e = makeLineEdit(parent, name);
    e->setText(text);
    e->setReadOnly(true);
    return e;
}

// A list the operator may also type into; what is typed is not added to the list.
inline QComboBox *makeEditableCombo(QWidget *parent, const QString &name, int maxLength = 0)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (maxLength > 0)
        c->lineEdit()->setMaxLength(maxLength);
    return c;
}

// Runs a window's action; a database failure other than the refusals the
// action reports itself is shown to the operator instead of escaping. A busy
// or lost database gets its one plain text: trying again is the remedy.
template<typename F> bool showingDbErrors(F &&action)
{
    try {
        action();
        return true;
    } catch (const DbError &e) {
        if (e.kind() == DbError::Kind::Other)
            Messages::instance().error(e.text());
        else
            Messages::instance().message(e.operatorText({}));
        return false;
    } catch (const std::exception &e) {
        // Nothing may escape into the event loop (amounts past the range, say).
        Messages::instance().error(QString::fromStdString(e.what()));
        return false;
    }
}

// A named group box of a window's form.
inline QGroupBox *makeGroupBox(QWidget *parent, const QString &name, const QString &caption)
{
    auto *g = new QGroupBox(caption, parent);
    g->setObjectName(name);
    return g;
}

} // namespace quorvel
