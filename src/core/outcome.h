#pragma once

#include <utility>

#include <QString>
#include <QStringList>

namespace quorvel {

// What an operation reports back to its window: done (with notes to show),
// refused (with the refusal and the box it points at) or refused without a
// word. A done check may carry questions, all to be answered yes before the
// operation is performed.
struct Outcome {
    enum class Status { Done, Refused, Silent };
    Status status = Status::Done;
    QStringList texts; // the refusal, or the notes of a done operation, in showing order
    QStringList questions;
    QString focus; // objectName of the box a refusal points at; empty: none

    bool ok() const { return status == Status::Done; }
    // The first text; empty when there is none.
    QString text() const { return texts.value(0); }

    static Outcome done(QStringList notes = {}) { return {Status::Done, std::move(notes), {}, {}}; }
    static Outcome done(const QString &note) { return done(note.isEmpty() ? QStringList() : QStringList {note}); }
    static Outcome refused(const QString &text, const QString &focus = {})
    {
        return {Status::Refused, text.isEmpty() ? QStringList() : QStringList {text}, {}, focus};
    }
    static Outcome silent() { return {Status::Silent, {}, {}, {}}; }
    static Outcome ask(QStringList questions) { return {Status::Done, {}, std::move(questions), {}}; }
    static Outcome ask(const QString &question) { return ask(QStringList {question}); }
};

// An outcome that carries the values a done operation produced.
template<typename T> struct Result : Outcome {
    T value {};

    Result() = default;
    Result(Outcome outcome, T v = {})
        : Outcome(std::move(outcome))
        , value(std::move(v))
    {
    }
};

} // namespace quorvel
