#pragma once

#include <functional>

#include <QString>

class QPushButton;
class QUrl;
class QWidget;

namespace quorvel {

// Where the operator's guide is looked for and how it is opened; tests point
// both elsewhere so that no browser starts.
struct HelpOpener {
    QString programDir; // empty: the folder of the executable
    std::function<bool(const QUrl &)> openUrl; // the desktop's default program
};
HelpOpener &helpOpener();

// The guide's first page: help/index.html beside the program.
QString helpIndexFile();

// "帮助", F1 and every "帮助&H": opens the guide, or tells the operator why not.
void showHelp();

// The "帮助&H" button of a window's tool row.
QPushButton *makeHelpButton(QWidget *window);

} // namespace quorvel
