#pragma once

#include <QObject>

class QWidget;

namespace quorvel {

// Lets only digits, "." and the edit keys into a numeric box; other typed
// characters are swallowed with a beep.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    // Filters the box's keys for as long as it lives.
    static void install(QWidget *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit NumericKeyFilter(QObject *parent);
};

} // namespace quorvel
