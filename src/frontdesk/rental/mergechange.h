#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "core/outcome.h"
#include "core/tdbhouse.h"
#include "frontdesk/texts.h"

namespace quorvel {

// A boat offered in the merge and change lists.
struct ListedBoat {
    QString fjh;
    QString fjmc;
};

// The boats in one state, in entry order: the occupied ones are the sources
// (and the merge targets), the free ones the change targets.
QList<ListedBoat> boatsInState(Tdbhouse &db, const QString &state);

// A boat as it was when the operator chose it from a list.
struct ChosenBoat {
    QString boatNumber; // fjh
    QString billNumber; // zdlsh of its rental then: one settled or opened again since is another rental
    int guests = 0; // xhrs
};
// Looks up a listed name; nothing when the boat is gone.
std::optional<ChosenBoat> chooseBoat(Tdbhouse &db, const QString &boatName);

// The source's open lines in entry order, for the grid.
Rows sourceLines(Tdbhouse &db, const QString &boatNumber);

// The choices of the window when its button is pressed: the names chosen in
// the two lists (empty: none) and the boats they were looked up as.
struct MoveChoice {
    QString sourceName;
    QString targetName;
    std::optional<ChosenBoat> source;
    std::optional<ChosenBoat> target;
};

// Before the question: silent without choices, refused when the source is
// missing (or, merging, is the target); else the question to ask.
Outcome checkMerge(const MoveChoice &choice);
Outcome checkChange(const MoveChoice &choice);

// Moves every open line of the source rental onto the target rental and frees
// the source; the target takes the source's guests and adds its deposit. Both
// boats are locked and re-checked inside the transaction: a boat staged at a
// cashier desk, or a rental settled or changed since it was chosen, is refused
// and nothing is written.
Outcome performMerge(Tdbhouse &db, const ChosenBoat &source, const ChosenBoat &target);

// Moves the whole source rental (its row values and open lines) onto a free
// boat and frees the source, under the same locks and checks; a target another
// PC opened meanwhile is refused. Done carries "换台成功！" when the rental had
// no open lines, else "换船成功！".
Outcome performChange(Tdbhouse &db, const ChosenBoat &source, const ChosenBoat &target);

} // namespace quorvel
