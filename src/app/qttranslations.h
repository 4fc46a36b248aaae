#pragma once

class QCoreApplication;
class QTranslator;

namespace quorvel {

// Installs Qt's own Chinese texts (standard buttons, print and file dialogs)
// into the application, so they read as the rest of the program does.
// Returns the installed translator (owned by the application), or nullptr when
// the translation files are not installed; Qt's English texts stay then.
QTranslator *installQtTranslations(QCoreApplication &app);

} // namespace quorvel
