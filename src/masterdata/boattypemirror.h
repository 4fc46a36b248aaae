#pragma once

namespace quorvel {

class Tdbhouse;

// Gives every boat type that has no charge item of its name one of class
// "计时费用" priced at the type's hourly price. Safe when two PCs run it at once.
void mirrorBoatTypesAsItems(Tdbhouse &db);

} // namespace quorvel
