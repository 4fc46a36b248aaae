#pragma once

#include <QString>

namespace quorvel {

// How the program talks to the operator; the application installs the
// message-box implementation, tests install a recorder with scripted answers.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void info(const QString &text) = 0; // caption "提示" unless one is named for the text
    virtual void message(const QString &text) = 0; // plain message window
    virtual bool question(const QString &text) = 0; // yes/no, caption "询问"
    virtual void error(const QString &text) = 0;
    // Returns false when the operator cancelled; value holds the typed text.
    virtual bool input(const QString &caption, const QString &prompt, QString &value) = 0;

    static Messages &instance();
    static void install(Messages *messages); // not owned; nullptr restores the silent default
};

// Convenience for the information box of the whole program.
inline void ShowInfoBox(const QString &text)
{
    Messages::instance().info(text);
}

} // namespace quorvel
