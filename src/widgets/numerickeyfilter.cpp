/*
 * Each filter is parented to the edit it watches, so it is deleted together with that edit. A key
 * press whose first character is printable and is rejected by FilterNumericKey is swallowed with a
 * beep.
 */
#include "widgets/numerickeyfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "core/routines.h"

namespace quorvel {

NumericKeyFilter::NumericKeyFilter(QObject *parent)
    : QObject(parent)
{
}

void NumericKeyFilter::install(QWidget *edit)
{
    edit->installEventFilter(new NumericKeyFilter(edit));
}

bool NumericKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Keys without a printable character (arrows, Delete, shortcuts) keep working.
        if (!text.isEmpty() && text.at(0).isPrint() && FilterNumericKey(text.at(0)).isNull()) {
            QApplication::beep();
            // Returning true stops the key from ever reaching the edit.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorvel
