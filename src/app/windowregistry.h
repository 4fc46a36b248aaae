#pragma once

#include <functional>

#include <QHash>
#include <QString>

#include "core/appcontext.h"

class QWidget;

namespace quorvel {

// Makes the window a menu command opens, by the window's class name.
using WindowFactory = std::function<QWidget *(const AppContext &)>;

// The windows built so far; a command whose window is missing stays hidden.
// Tests may add their own before the main window is made.
QHash<QString, WindowFactory> &windowFactories();

} // namespace quorvel
