#pragma once

#include <string>

namespace graphicsdb {

class Database;

// Cross-checks the tree against its indexes: native table, name and local-key maps, global keys,
// reverse indexes of includes and styles, item lists and counts, pathname lengths, open frames, and
// that no cycle runs through ownership and includes.
class ConsistencyCheck {
public:
    // True when consistent; otherwise report holds the first problems found.
    static bool run(const Database &db, std::string &report);
};

} // namespace graphicsdb
