/*
 * Turns the status codes, output structs and text buffers of the database's inspection calls into
 * C++ values. ItemsOf does the walking; SubsegmentNames and IncludesOf filter its list and so keep
 * its order. Where a result is required, a failed read is recorded as a test failure and the test
 * goes on with the value returned.
 */
#include "support/GraphicsTree.h"

#include <gtest/gtest.h>

namespace KavloHoops {
namespace Testing {

HC_KEY LookupSegment(const std::string& pathname)
{
    return GraphicsDb_Lookup(pathname.c_str());
}

bool ObjectExists(HC_KEY native)
{
    GraphicsDb_Object object{};
    return GraphicsDb_Inspect_Object(native, &object) == 1;
}

GraphicsDb_Object InspectObject(HC_KEY native)
{
    GraphicsDb_Object object{};
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failure the caller still receives the object, so its fields prove nothing by themselves.
    EXPECT_EQ(GraphicsDb_Inspect_Object(native, &object), 1) << "no object with key " << native;
    return object;
}

std::vector<GraphicsDb_Object> ItemsOf(HC_KEY segment)
{
    std::vector<GraphicsDb_Object> items;
    GraphicsDb_Object item{};
    // The walk ends at the first index that yields -1, so no item count is needed up front.
    for (int i = 0; GraphicsDb_Inspect_Item(segment, i, &item) != -1; ++i) {
        items.push_back(item);
        // Cleared so that a field the next call does not write cannot keep the previous item's
        // value.
        item = GraphicsDb_Object{};
    }
    return items;
}

std::vector<std::string> SubsegmentNames(HC_KEY segment)
{
    std::vector<std::string> names;
    for (const GraphicsDb_Object& item : ItemsOf(segment)) {
        if (item.kind == GRAPHICSDB_KIND_SEGMENT) {
            names.emplace_back(item.name);
        }
    }
    return names;
}

std::vector<GraphicsDb_Object> IncludesOf(HC_KEY segment)
{
    std::vector<GraphicsDb_Object> includes;
    for (const GraphicsDb_Object& item : ItemsOf(segment)) {
        if (item.kind == GRAPHICSDB_KIND_INCLUDE) {
            includes.push_back(item);
        }
    }
    return includes;
}

HC_KEY ResolveIn(HC_KEY segment, HC_KEY key)
{
    return GraphicsDb_Resolve(segment, key);
}

std::string LocalAttribute(HC_KEY segment, const std::string& name)
{
    char text[HC_TEXT_MAX] = {};
    EXPECT_EQ(GraphicsDb_Inspect_Attribute(segment, name.c_str(), text, sizeof text), 1)
        << "attribute " << name << " of " << segment;
    return text;
}

bool ReadUserData(HC_KEY object, long long index, long long& value)
{
    long long data = 0;
    const long long size = GraphicsDb_Inspect_User_Data(object, index, &data, sizeof data);
    // Only a value of exactly 8 bytes counts. With any other size the caller's value stays
    // untouched, because the bytes were read into a local first.
    if (size != static_cast<long long>(sizeof data)) {
        return false;
    }
    value = data;
    return true;
}

long long ChangeCounter()
{
    GraphicsDb_Stats stats{};
    EXPECT_EQ(GraphicsDb_Statistics(&stats), 1);
    return stats.change_counter;
}

std::string ConsistencyReport()
{
    char report[HC_TEXT_MAX] = {};
    return GraphicsDb_Check_Consistency(report, sizeof report) == 1 ? std::string() : std::string(report);
}

} // namespace Testing
} // namespace KavloHoops
