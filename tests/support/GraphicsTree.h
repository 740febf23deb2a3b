#pragma once

#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

// Reading the graphics database back in tests, through its inspection API. Keys are native unless a
// function says otherwise; nothing here creates or changes anything.

// The native key of the segment a pathname names ("?Picture/1/5"), or -1.
HC_KEY LookupSegment(const std::string& pathname);
bool ObjectExists(HC_KEY native);
// Adds a test failure when there is no such object.
GraphicsDb_Object InspectObject(HC_KEY native);
// The items of a segment in item order, subsegments included.
std::vector<GraphicsDb_Object> ItemsOf(HC_KEY segment);
// The subsegment names of a segment in item order.
std::vector<std::string> SubsegmentNames(HC_KEY segment);
// The includes among a segment's items, in item order.
std::vector<GraphicsDb_Object> IncludesOf(HC_KEY segment);
// What key (local or native) names while segment is the current one: a native key, or -1.
HC_KEY ResolveIn(HC_KEY segment, HC_KEY key);
// A local attribute as canonical text ("" when unset).
std::string LocalAttribute(HC_KEY segment, const std::string& name);
// The 8-byte value at a user-data index, read without removing it; false when there is none.
bool ReadUserData(HC_KEY object, long long index, long long& value);
// The database's change counter; adds a test failure when the statistics cannot be read.
long long ChangeCounter();
// "" when the database is consistent, otherwise the report of its first problems.
std::string ConsistencyReport();

} // namespace Testing
} // namespace KavloHoops
