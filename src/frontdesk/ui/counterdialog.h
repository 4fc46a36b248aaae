#pragma once

#include <functional>

#include <QDialog>
#include <QList>

#include "core/appcontext.h"

class QLayout;

namespace quorvel {

// A small modal dialog of the counter: its fields over "确定" and "返回".
class CounterDialog : public QDialog {
    Q_OBJECT
protected:
    CounterDialog(const AppContext &context, const QString &name, const QString &title, QWidget *parent);

    const AppContext &context() const { return m_context; }

    // Puts the fields, the widgets under them and the button row into the
    // dialog. "确定" is the default button and calls onOk; "返回" rejects.
    void layOut(QLayout *fields, const QList<QWidget *> &below, const QString &okName, const QString &backName,
        std::function<void()> onOk);

private:
    AppContext m_context;
};

} // namespace quorvel
