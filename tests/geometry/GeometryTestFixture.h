/*
 * Provides the base for the geometry tests: each one starts on a reset graphics database with one
 * node segment open and ends with a consistency check of that database. Tests make items with the
 * factory, take the native key from an item with keyOf and pass it to the inspecting helpers.
 * Helpers that return a value record a failed lookup with EXPECT and go on, so a test may continue
 * with an empty result.
 */
#pragma once

#include "geometry/GeometryItemFactoryHoops.h"
#include "geometry/GeometryItemHoops.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFilledPolyline.h"
#include "kavlocore/AGeometryItemPointCloud.h"
#include "kavlocore/AGeometryItemPolyline.h"
#include "kavlocore/AGeometryItemText.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AGeometryItemVertex.h"
#include "kavlocore/Debug.h"
#include "kavlocore/testing/DebugCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

using ItemPtr = std::unique_ptr<KavloCore::AGeometryItem>;

// A fresh graphics database with a node segment open below the picture (where the host creates its
// items), a factory, and the debug stream captured.
class GeometryTest : public ::testing::Test {
protected:
    static constexpr const char* kNodePath = "?Picture/1";

    void SetUp() override
    {
        ASSERT_EQ(GraphicsDb_Reset(), 1);
        ASSERT_NE(HC_Open_Segment(kNodePath), -1);
        segment_ = GraphicsDb_Lookup(kNodePath);
        ASSERT_NE(segment_, -1);
        openDepth_ = GraphicsDb_Open_Depth();
        // Errors are cleared last, so a test that expects an error count of 0 judges its own calls
        // and not the setup.
        GraphicsDb_Clear_Errors();
    }

    void TearDown() override
    {
        // Injected failures are dropped first, so one that never fired cannot carry over into the
        // check.
        GraphicsDb_Clear_Injections();
        char report[1024] = {};
        EXPECT_EQ(GraphicsDb_Check_Consistency(report, sizeof report), 1) << report;
    }

    // The native key of the geometry an item inserted; 0 when it has none or carries no key.
    static long long keyOf(const KavloCore::AGeometryItem* item)
    {
        // A null item also ends up as 0, since dynamic_cast of a null pointer gives null.
        const auto* withKey = dynamic_cast<const GeometryItemHoops*>(item);
        return withKey != nullptr ? withKey->GetKey() : 0;
    }

    static GraphicsDb_Object objectOf(HC_KEY native)
    {
        GraphicsDb_Object object{};
        EXPECT_EQ(GraphicsDb_Inspect_Object(native, &object), 1) << "no object with key " << native;
        return object;
    }

    // Unlike objectOf, this records no failure for a missing object, so tests can ask about
    // geometry that should be gone.
    static bool exists(HC_KEY native)
    {
        GraphicsDb_Object object{};
        return GraphicsDb_Inspect_Object(native, &object) == 1;
    }

    static GraphicsDb_Geometry geometryOf(HC_KEY native)
    {
        GraphicsDb_Geometry geometry{};
        EXPECT_EQ(GraphicsDb_Inspect_Geometry(native, &geometry), 1) << "no geometry with key " << native;
        return geometry;
    }

    // The list is copied, so the result stays usable after the geometry is changed or deleted.
    // Geometry without a face list gives an empty vector.
    static std::vector<int> faceListOf(HC_KEY native)
    {
        const GraphicsDb_Geometry geometry = geometryOf(native);
        if (geometry.face_list == nullptr) {
            return {};
        }
        return std::vector<int>(geometry.face_list, geometry.face_list + geometry.face_list_length);
    }

    // An unset attribute comes back as an empty string and still counts as a successful read.
    static std::string attributeOf(HC_KEY segment, const char* name)
    {
        char text[1024] = {};
        EXPECT_EQ(GraphicsDb_Inspect_Attribute(segment, name, text, sizeof text), 1) << name;
        return text;
    }

    std::string attribute(const char* name) const { return attributeOf(segment_, name); }

    // The items of the open node segment, in item order.
    std::vector<HC_KEY> itemsOfSegment(HC_KEY segment) const
    {
        std::vector<HC_KEY> items;
        // There is no count to ask for, so the loop runs until an index past the end gives -1:
        // with two items, indices 0 and 1 give keys and index 2 stops it.
        for (int i = 0;; ++i) {
            const HC_KEY item = GraphicsDb_Inspect_Item(segment, i, nullptr);
            if (item == -1) {
                return items;
            }
            items.push_back(item);
        }
    }

    std::vector<HC_KEY> items() const { return itemsOfSegment(segment_); }

    // Gives GRAPHICSDB_OK when no error is on record.
    static int lastErrorCode()
    {
        GraphicsDb_Error error{};
        return GraphicsDb_Last_Error(&error) == 1 ? error.code : GRAPHICSDB_OK;
    }

    std::string debugText() const { return debug_.Text(); }

    GeometryItemFactoryHoops factory_;
    // Holds -1, the value for no segment, until SetUp has looked up the node.
    HC_KEY segment_ = -1;
    // Frames open while the test runs: the node segment.
    int openDepth_ = 0;

private:
    KavloCore::Testing::DebugCapture debug_;
};

} // namespace Testing
} // namespace KavloHoops
