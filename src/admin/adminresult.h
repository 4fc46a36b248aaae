#pragma once

#include <QString>

namespace quorvel {

// What an operation of the operator and rights windows reports back: done or
// refused, and the text to show (a refusal, or the note of a done operation;
// empty: nothing to show).
struct AdminResult {
    bool ok = true;
    QString message;

    static AdminResult done(const QString &message = {}) { return {true, message}; }
    static AdminResult refused(const QString &message) { return {false, message}; }
};

} // namespace quorvel
