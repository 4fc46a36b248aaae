#pragma once

namespace quorvel {

class Tdbhouse;
class TGlobal;
struct Session;

// What a window of the program works with: the data module (null until the
// login connected it), the session of this PC and its settings.
struct AppContext {
    Tdbhouse *db = nullptr;
    Session *session = nullptr;
    TGlobal *settings = nullptr;
};

} // namespace quorvel
