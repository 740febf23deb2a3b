#pragma once

#include "graphicsdb/testing/inspect.h"

namespace graphicsdb {

class Database;

// Counts objects and bytes per category over the whole tree.
class StatisticsCollector {
public:
    static void collect(Database &db, GraphicsDb_Stats &out);
};

} // namespace graphicsdb
