#pragma once

#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"
#include "hoops/hc.h"
#include "kavlocore/RenderId.h"

#include <array>
#include <string>
#include <vector>

namespace KavloHoops {
namespace Testing {

// Small scenes for the highlight, hide, picking and box tests, built straight in the graphics database
// through the segment manager: node segments renumbered to their ids below the picture, holding short
// polylines renumbered to item ids, as node construction and geometry items leave them.

// Opens the picture and, below it, the node segments of nodePath (created where needed), each
// renumbered to its id.
void OpenNodePath(SegmentManager& segments, const std::vector<unsigned long long>& nodePath);
// Closes everything OpenNodePath opened, the picture last.
void CloseNodePath(SegmentManager& segments);

// Opens (creating where needed) the node segments of nodePath below the picture, inserts a polyline
// around (x, y) renumbered to itemId in the last one, and closes everything again. Returns the
// polyline's native key.
HC_KEY AddPolyline(SegmentManager& segments, const std::vector<unsigned long long>& nodePath,
                   unsigned long long itemId, float x, float y);

// Opens (creating where needed) the node segments of nodePath below the picture and closes them again.
void AddNodeSegments(SegmentManager& segments, const std::vector<unsigned long long>& nodePath);

// The key path of an item: its node path followed by its id.
KavloCore::RenderId ItemPath(const std::vector<unsigned long long>& nodePath, unsigned long long itemId);

// How one part of an item is drawn when reached through the segment at pathname.
struct DrawnPart {
    bool found = false;
    bool visible = false;
    std::array<float, 3> rgb{{0.0f, 0.0f, 0.0f}};
};
DrawnPart InspectPart(const std::string& ownerPathname, HC_KEY item, const char* part);

// Picks through the adapter at the pixel where the world point (x, y, 0) shows in the picture.
bool PickAt(View3DAdapterHoops& adapter, const char* picture, float x, float y, KavloCore::RenderId& picked);

// The native key of the segment that owns an object, or -1.
HC_KEY OwnerOf(HC_KEY native);

// Journal entries whose text begins with prefix, in call order.
std::vector<std::string> JournalEntries(const std::string& prefix);

} // namespace Testing
} // namespace KavloHoops
