/*
 * Shows an Outcome's texts through the program's message boxes and moves the focus to the widget
 * named by the outcome, or asks a check's questions in order and stops at the first refusal.
 */
#include "widgets/showoutcome.h"

#include <QWidget>

#include "core/messages.h"

namespace quorvel::outcome {

bool show(const Outcome &o, QWidget *window, Box box)
{
    Messages &messages = Messages::instance();
    for (const QString &text : o.texts) {
        if (box == Box::Info)
            messages.info(text);
        else
            messages.message(text);
    }
    // A focus name with no matching child under window leaves the focus where it is.
    if (!o.focus.isEmpty() && window) {
        if (auto *target = window->findChild<QWidget *>(o.focus))
            target->setFocus();
    }
    return o.ok();
}

bool confirm(const Outcome &check)
{
    for (const QString &question : check.questions) {
        if (!Messages::instance().question(question))
            return false;
    }
    return true;
}

} // namespace quorvel::outcome
