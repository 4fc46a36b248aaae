#pragma once

#include <functional>

#include <QDialog>

#include "core/appcontext.h"

class QPushButton;

namespace quorvel {

// A small modal dialog of the counter: its fields over "确定" and "返回", laid out in its form.
class CounterDialog : public QDialog {
    Q_OBJECT
protected:
    CounterDialog(const AppContext &context, QWidget *parent);

    const AppContext &context() const { return m_context; }

    // "确定" (the dialog's default button) calls onOk; "返回" rejects.
    void connectButtons(QPushButton *ok, QPushButton *back, std::function<void()> onOk);

private:
    AppContext m_context;
};

} // namespace quorvel
