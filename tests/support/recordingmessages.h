/*
 * Stands in as the installed message handler for its lifetime, recording what would be shown or
 * asked and answering from scripted queues.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/messages.h"

namespace quorvel::test {

// Records every message and answers questions from a script (default: no).
class RecordingMessages : public Messages {
public:
    RecordingMessages() { Messages::install(this); }
    ~RecordingMessages() override { Messages::install(nullptr); }

    void info(const QString &text) override { shown << text; }
    void message(const QString &text) override { shown << text; }
    bool question(const QString &text) override
    {
        asked << text;
        // Answers are consumed in order, one per question; once they run out, every question is
        // answered no.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    void error(const QString &text) override { shown << text; }
    bool input(const QString &, const QString &prompt, QString &value) override
    {
        asked << prompt;
        // With no input left, the prompt counts as cancelled and value is left unchanged.
        if (inputs.isEmpty())
            return false;
        value = inputs.takeFirst();
        return true;
    }

    QStringList shown;
    QStringList asked;
    QList<bool> answers;
    QStringList inputs;
};

} // namespace quorvel::test
