#pragma once

#include "core/outcome.h"

class QWidget;

namespace quorvel::outcome {

// The box the texts of an outcome are shown in.
enum class Box { Info, Plain }; // caption "提示"; plain message window

// Shows the texts in order and puts the focus on the box the outcome names
// (found by objectName under window). Returns ok().
bool show(const Outcome &o, QWidget *window, Box box = Box::Info);
// Asks the questions of a check in order; false at the first "no".
bool confirm(const Outcome &check);

} // namespace quorvel::outcome
