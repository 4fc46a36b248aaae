#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quorvel {

// Which windows a command closes before it opens its own.
enum class CloseKind {
    KeepBoard, // every child window but the boat board
    CloseAll, // every child window
};

// One item of the main menu. Top-level menus have an empty parent.
struct CommandEntry {
    QString name; // the menu item's objectName; the key of the operators' rights
    QString caption;
    QString parent; // the top-level item's name
    QString window; // the window class the command opens
    CloseKind keeps = CloseKind::CloseAll;
    bool enabledAtStart = false; // before any login
    bool hidden = false;
    bool separatorBefore = false;

    bool isTopLevel() const { return parent.isEmpty(); }
};

// One button of the tool panel on the left of the main window.
struct ToolButtonEntry {
    QString name;
    QString caption;
    QString rightsItem; // the menu item whose state the button tests; empty: no test
    QString window;
    CloseKind keeps = CloseKind::KeepBoard;
    bool visible = true;
};

// The main menu in menu order: the seven governed top-level menus with their
// items (the help menu is built by the main window itself).
const QList<CommandEntry> &commandCatalogue();
const QList<ToolButtonEntry> &toolPanel();
const CommandEntry *findCommand(const QString &name);

// The items an operator may use, from the names his rights rows grant: every
// governed item starts disabled and only the granted ones are enabled; the
// top-level menus stay enabled.
QSet<QString> enabledCommands(const QStringList &grantedNames);
// The items enabled before anyone logged in.
QSet<QString> commandsEnabledAtStart();

// The message of a tool button whose menu item is disabled.
inline QString noRightMessage()
{
    return QStringLiteral("您没有此操作权限");
}

} // namespace quorvel
