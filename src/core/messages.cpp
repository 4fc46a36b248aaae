/*
 * Holds the process-wide Messages sink. Until install is called, a console fallback logs every
 * text through Qt and answers each question and input prompt negatively.
 */
#include "core/messages.h"

#include <QDebug>

namespace quorvel {

namespace {
// Used before the application installs its boxes: says everything on stderr, answers no.
class ConsoleMessages : public Messages {
public:
    void info(const QString &text) override { qInfo().noquote() << text; }
    void message(const QString &text) override { qInfo().noquote() << text; }
    bool question(const QString &text) override
    {
        qInfo().noquote() << text;
        return false;
    }
    void error(const QString &text) override { qWarning().noquote() << text; }
    bool input(const QString &, const QString &, QString &) override { return false; }
};

ConsoleMessages g_console;
Messages *g_current = &g_console;
} // namespace

Messages &Messages::instance()
{
    return *g_current;
}

void Messages::install(Messages *messages)
{
    // The pointer is not owned, so an installed object must outlive its use; nullptr returns to
    // the console fallback.
    g_current = messages ? messages : &g_console;
}

} // namespace quorvel
