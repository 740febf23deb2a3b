// World-space boxes of rendered objects and the entity type of the item a render identifier ends with.
#include "bridge/View3DAdapterHoops.h"

#include "appearance/HighlightStrategyHoopsBridge.h"
#include "bridge/KeyPathParts.h"
#include "bridge/SegmentManager.h"
#include "bridge/SegmentScope.h"
#include "hoops/hc.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/VizBox.h"

#include <cstring>

using KavloCore::EntityType;
using KavloCore::RenderId;
using KavloCore::VizBox;

namespace KavloHoops {
namespace {

constexpr const char* kCurrentSegment = ".";
constexpr const char* kObject = "object";
constexpr const char* kWorld = "world";

constexpr const char* kShellType = "shell";
constexpr const char* kPolylineType = "polyline";
constexpr const char* kMarkerType = "marker";

// The box of the current segment (whole = true) or of one item in it, mapped corner by corner from the
// current segment's object coordinates to world coordinates. False when there is nothing to bound.
bool worldBox(bool whole, HC_KEY item, VizBox& box)
{
    float min[3] = {0.0f, 0.0f, 0.0f};
    float max[3] = {0.0f, 0.0f, 0.0f};
    const HC_BOOL bounded =
        whole ? HC_Compute_Circumcuboid(kCurrentSegment, min, max) : HC_Compute_Circumcuboid_By_Key(item, min, max);
    if (!bounded) {
        return false;
    }
    float matrix[16] = {};
    if (!HC_Compute_Transform(kCurrentSegment, kObject, kWorld, matrix)) {
        return false;
    }
    HC_Compute_Transformed_Points(1, min, matrix, min);
    HC_Compute_Transformed_Points(1, max, matrix, max);
    const double first[3] = {min[0], min[1], min[2]};
    const double second[3] = {max[0], max[1], max[2]};
    box = VizBox(first, second);
    return true;
}

bool entityTypeOfKeyType(const char* keyType, EntityType& type)
{
    const struct {
        const char* keyType;
        EntityType type;
    } kTypes[] = {{kShellType, KavloCore::EntityTypeFace},
                  {kPolylineType, KavloCore::EntityTypeEdge},
                  {kMarkerType, KavloCore::EntityTypeVertex}};
    for (const auto& entry : kTypes) {
        if (std::strcmp(keyType, entry.keyType) == 0) {
            type = entry.type;
            return true;
        }
    }
    return false;
}

} // namespace

bool View3DAdapterHoops::GetBox(const KavloCore::EntityId&, VizBox&)
{
    return false;
}

bool View3DAdapterHoops::GetBox(const RenderId& renderId, VizBox& box)
{
    if (segmentManager_ == nullptr) {
        return false;
    }
    SegmentManager& segments = *segmentManager_;
    // Whatever happens below, the open-segment stack ends as it was found.
    SegmentScope scope(segments);
    if (!segments.OpenSegment(segments.GetPictureKey())) {
        return false;
    }
    if (segments.TryOpenSegment(renderId)) {
        return worldBox(true, 0, box);
    }
    // Picked identifiers end with a geometry item, which is bounded by its key inside its owner.
    if (renderId.IsEmpty()) {
        return false;
    }
    const long long item = LastKey(renderId);
    if (!segments.TryOpenSegment(OwnerPath(renderId)) || !segments.IsGeometryKey(item)) {
        return false;
    }
    return worldBox(false, item, box);
}

bool View3DAdapterHoops::QueryEntityType(const RenderId& renderId, EntityType& type)
{
    // An empty path names no item.
    if (segmentManager_ == nullptr || renderId.IsEmpty()) {
        return true;
    }
    SegmentManager& segments = *segmentManager_;
    SegmentScope scope(segments);
    segments.OpenSegment(segments.GetPictureKey());
    if (!segments.TryOpenSegment(OwnerPath(renderId))) {
        return true;
    }
    const long long key = LastKey(renderId);
    // A highlighted item has moved into the highlight segment of its home segment.
    if (!segments.IsValidKey(key)) {
        if (auto* highlight = dynamic_cast<HighlightStrategyHoopsBridge*>(highlightStrategy)) {
            segments.OpenSegment(highlight->GetHighlightKey());
        }
    }
    if (segments.IsValidKey(key)) {
        char keyType[HC_KEY_TYPE_MAX] = {};
        HC_Show_Key_Type(key, keyType);
        entityTypeOfKeyType(keyType, type);
    }
    return true;
}

} // namespace KavloHoops
