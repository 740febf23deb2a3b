/*
 * Builds nested node segments holding short polylines, and reads back how items are drawn, picked,
 * owned and journaled. OpenNodePath and CloseNodePath bracket each insertion, because a polyline
 * goes into whichever segment is open at the time. AddPolyline returns the native key, which
 * OwnerOf takes, whereas ItemPath builds its path from the ids given to the nodes and the item.
 */
#include "support/MarkingScene.h"

#include "graphicsdb/testing/inspect.h"

#include <gtest/gtest.h>

namespace KavloHoops {
namespace Testing {

namespace {

const char* const kNodeName = "node";
const char* const kLocalScope = "local";
const float kHalfLength = 0.05f;

} // namespace

void OpenNodePath(SegmentManager& segments, const std::vector<unsigned long long>& nodePath)
{
    segments.OpenPicture();
    // Each segment opens inside the one before it, so {1, 5} leaves 5 open within 1. An empty path
    // leaves just the picture open.
    for (unsigned long long id : nodePath) {
        segments.OpenSegmentAndRenumber(kNodeName, id);
    }
}

void CloseNodePath(SegmentManager& segments)
{
    segments.CloseAllOpenSegments();
    segments.ClosePicture();
}

HC_KEY AddPolyline(SegmentManager& segments, const std::vector<unsigned long long>& nodePath,
                   unsigned long long itemId, float x, float y)
{
    OpenNodePath(segments, nodePath);
    // Two points, 0.1 apart and centred on x: for x = 0.5 the line runs from 0.45 to 0.55 at
    // height y, with z = 0.
    const float points[6] = {x - kHalfLength, y, 0.0f, x + kHalfLength, y, 0.0f};
    const HC_KEY native = HC_Insert_Polyline(2, points);
    // Done before the path is closed, while the segment holding the polyline is still the open one
    // that the local scope refers to.
    EXPECT_EQ(HC_Renumber_Key(native, static_cast<HC_KEY>(itemId), kLocalScope), static_cast<HC_KEY>(itemId));
    CloseNodePath(segments);
    return native;
}

void AddNodeSegments(SegmentManager& segments, const std::vector<unsigned long long>& nodePath)
{
    OpenNodePath(segments, nodePath);
    CloseNodePath(segments);
}

KavloCore::RenderId ItemPath(const std::vector<unsigned long long>& nodePath, unsigned long long itemId)
{
    std::vector<unsigned long long> values(nodePath);
    values.push_back(itemId);
    return KavloCore::RenderId(values, KavloCore::RenderId::OriginDefault);
}

DrawnPart InspectPart(const std::string& ownerPathname, HC_KEY item, const char* part)
{
    DrawnPart drawn;
    HC_KEY path[256] = {};
    const int length = GraphicsDb_Drawn_Path(ownerPathname.c_str(), path, 256);
    // Without a drawn path the defaults are returned, so callers must test found before relying on
    // visible or rgb.
    if (length == 0) {
        return drawn;
    }
    int visible = 0;
    float rgb[3] = {};
    drawn.found = GraphicsDb_Inspect_Item_Part(length, path, item, part, &visible, rgb) == 1;
    drawn.visible = visible != 0;
    drawn.rgb = {{rgb[0], rgb[1], rgb[2]}};
    return drawn;
}

bool PickAt(View3DAdapterHoops& adapter, const char* picture, float x, float y, KavloCore::RenderId& picked)
{
    const float world[3] = {x, y, 0.0f};
    float pixel[3] = {};
    // On failure this returns before the adapter is asked, leaving picked unchanged. The casts
    // below drop the fraction, so 320.7 picks pixel 320.
    if (!HC_Compute_Coordinates(picture, "world", world, "local pixels", pixel)) {
        return false;
    }
    return adapter.PickVisual(static_cast<int>(pixel[0]), static_cast<int>(pixel[1]), picked);
}

HC_KEY OwnerOf(HC_KEY native)
{
    GraphicsDb_Object object{};
    return GraphicsDb_Inspect_Object(native, &object) == 1 ? object.owner : -1;
}

std::vector<std::string> JournalEntries(const std::string& prefix)
{
    std::vector<std::string> entries;
    char text[HC_TEXT_MAX] = {};
    const long long size = GraphicsDb_Journal_Size();
    for (long long i = 0; i < size; ++i) {
        // rfind with position 0 can match only at the start, which makes this a begins-with test;
        // an empty prefix accepts each entry that can be read.
        if (GraphicsDb_Journal_Entry(i, text, sizeof text) == 1 && std::string(text).rfind(prefix, 0) == 0) {
            entries.emplace_back(text);
        }
    }
    return entries;
}

} // namespace Testing
} // namespace KavloHoops
