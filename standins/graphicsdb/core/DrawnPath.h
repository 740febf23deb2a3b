#pragma once

#include "hoops/hc.h"
#include "core/NetState.h"

#include <vector>

namespace graphicsdb {

class Database;
class Segment;

// A path along which something is drawn: native keys from the root down, each step an ownership child
// or an include followed by its target. Evaluates to the effective state at its end.
class DrawnPath {
public:
    // Checks the path and computes the state at its end; false for a path that is not a drawn path.
    static bool evaluate(Database &db, int length, const HC_KEY *keys, NetState &state, Segment *&last);
    // The ownership chain of a segment, root first.
    static std::vector<HC_KEY> ownership(const Segment &segment);
};

} // namespace graphicsdb
