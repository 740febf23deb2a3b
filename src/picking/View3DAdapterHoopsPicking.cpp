// Screen and ray picks: one area selection around a pixel of the picture, every selected item turned
// into a host Pick, then ranked by entity type (screen picks) or taken first (ray picks).
#include "bridge/View3DAdapterHoops.h"

#include "bridge/SegmentManager.h"
#include "hoops/hc.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/Pick.h"
#include "kavlocore/Ray.h"
#include "kavlocore/RenderId.h"

#include <cmath>
#include <utility>
#include <vector>

using KavloCore::EntityId;
using KavloCore::EntityType;
using KavloCore::Pick;
using KavloCore::RenderId;

namespace KavloHoops {
namespace {

constexpr const char* kLocalPixels = "local pixels";
constexpr const char* kLocalWindow = "local window";
constexpr const char* kWorld = "world";
constexpr const char* kVisibleAction = "v";

// Half the side of the pick window, in pixels.
constexpr long long kPickReach = 4;
// The fixed key buffer of one selected item; longer key lists are read into a buffer sized to them.
constexpr int kKeyBufferSize = HC_SELECTION_KEYS_MAX;
// Key lists shorter than this cannot hold an item, a node and the picture's ancestors.
constexpr int kMinimumKeyCount = 5;
// Pixel coordinates beyond this are nowhere on any window and cannot be narrowed to int safely.
constexpr double kLargestPixel = 1.0e9;

// Reads the current selection's key list whole into keys, never past the buffer it is read into. The
// vector is reused from item to item, so that reading allocates only for the longest list.
void selectionKeys(std::vector<HC_KEY>& keys)
{
    int total = 0;
    HC_Show_Selection_Keys_Count(&total);
    if (total <= kKeyBufferSize) {
        HC_KEY buffer[kKeyBufferSize] = {};
        int count = 0;
        HC_Show_Selection_Keys(&count, buffer);
        if (count < 0 || count > kKeyBufferSize) {
            keys.clear();
            return;
        }
        keys.assign(buffer, buffer + count);
        return;
    }
    keys.assign(static_cast<std::size_t>(total), 0);
    int count = 0;
    HC_Show_Selection_Keys_Sized(total, &count, keys.data());
    keys.resize(count >= 0 && count <= total ? static_cast<std::size_t>(count) : 0);
}

// The key path from the picture's child down to the item, top first; false when the item is not
// reachable as a picked object below the picture.
bool keyPathBelowPicture(const std::vector<HC_KEY>& keys, HC_KEY pictureKey, std::vector<unsigned long long>& path)
{
    const int count = static_cast<int>(keys.size());
    if (count < kMinimumKeyCount) {
        return false;
    }
    int p = 0;
    while (p < count && keys[static_cast<std::size_t>(p)] != pictureKey) {
        ++p;
    }
    if (p == count) {
        return false;
    }
    const int t = p - 1;
    // A negative key under the picture's child was never renumbered to an identifier.
    if (t > 0 && keys[static_cast<std::size_t>(t - 1)] < 0) {
        return false;
    }
    path.clear();
    path.reserve(static_cast<std::size_t>(t) + 1);
    for (int i = t; i >= 0; --i) {
        path.push_back(static_cast<unsigned long long>(keys[static_cast<std::size_t>(i)]));
    }
    return true;
}

bool isPmiType(EntityType type)
{
    return type >= KavloCore::EntityTypePMI1 && type <= KavloCore::EntityTypePMI6;
}

} // namespace

void View3DAdapterHoops::normalize(float& value)
{
    if (value < -1.0f) {
        value = -1.0f;
    } else if (value > 1.0f) {
        value = 1.0f;
    }
}

void View3DAdapterHoops::getArea(int x, int y, float& left, float& right, float& bottom, float& top)
{
    // Sums in 64 bits: a pixel near the int limits must not overflow.
    const float a[3] = {static_cast<float>(static_cast<long long>(x) - kPickReach),
                        static_cast<float>(static_cast<long long>(y) - kPickReach), 0.0f};
    const float b[3] = {static_cast<float>(static_cast<long long>(x) + kPickReach),
                        static_cast<float>(static_cast<long long>(y) + kPickReach), 0.0f};
    float windowA[3] = {0.0f, 0.0f, 0.0f};
    float windowB[3] = {0.0f, 0.0f, 0.0f};
    const char* picture = segmentManager_->GetPictureName();
    HC_Compute_Coordinates(picture, kLocalPixels, a, kLocalWindow, windowA);
    HC_Compute_Coordinates(picture, kLocalPixels, b, kLocalWindow, windowB);
    left = windowA[0];
    right = windowB[0];
    bottom = windowB[1];
    top = windowA[1];
    normalize(left);
    normalize(right);
    normalize(bottom);
    normalize(top);
}

void View3DAdapterHoops::getAllPicks(int x, int y, std::vector<Pick>& picks)
{
    picks.clear();
    const HC_KEY pictureKey = segmentManager_->GetPictureKey();
    // Without a picture there is nothing to pick, and the close that pairs the open would close a
    // segment of the caller's.
    if (!segmentManager_->IsSegmentKey(pictureKey)) {
        return;
    }
    HC_Open_Segment_By_Key(pictureKey);
    float left = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float top = 0.0f;
    getArea(x, y, left, right, bottom, top);
    const int count = HC_Compute_Selection_By_Area(segmentManager_->GetPictureName(), nullptr, kVisibleAction, left,
                                                   right, bottom, top);
    // A single selected item is a pick like any other.
    if (count >= 1) {
        picks.reserve(static_cast<std::size_t>(count));
        std::vector<HC_KEY> keys;
        std::vector<unsigned long long> path;
        do {
            selectionKeys(keys);
            if (!keyPathBelowPicture(keys, pictureKey, path)) {
                continue;
            }
            Pick pick(0, 0.0f, 0.0f);
            // Moved in: the path is copied once, not again by a setter.
            pick.renderId = RenderId(path, RenderId::OriginVisual);
            float windowX = 0.0f;
            float windowY = 0.0f;
            float windowZ = 0.0f;
            float worldX = 0.0f;
            float worldY = 0.0f;
            float worldZ = 0.0f;
            HC_Show_Selection_Position(&windowX, &windowY, &windowZ, &worldX, &worldY, &worldZ);
            double* position = pick.GetPosition();
            position[0] = worldX;
            position[1] = worldY;
            position[2] = worldZ;
            picks.push_back(std::move(pick));
        } while (HC_Find_Related_Selection());
    }
    HC_Close_Segment();
}

int View3DAdapterHoops::getBestPick(std::vector<Pick>& picks)
{
    if (picks.empty()) {
        return -1;
    }
    int bestType = KavloCore::EntityTypeNone;
    int bestIndex = -1;
    for (std::size_t i = 0; i < picks.size(); ++i) {
        EntityId entity;
        Convert(picks[i].GetRenderId(), entity);
        const EntityType type = entity.type;
        const int index = static_cast<int>(i);
        if (bestType == KavloCore::EntityTypeNone) {
            bestType = type;
            bestIndex = index;
        } else if (isPmiType(type)) {
            bestType = type;
            bestIndex = index;
            break;
        } else if (type == KavloCore::EntityTypeVertex || type <= bestType) {
            bestType = type;
            bestIndex = index;
        }
    }
    return bestIndex;
}

bool View3DAdapterHoops::PickVisual(const int& x, const int& y, RenderId& renderId)
{
    if (segmentManager_ == nullptr) {
        return false;
    }
    std::vector<Pick> picks;
    getAllPicks(x, y, picks);
    const int best = getBestPick(picks);
    if (best < 0) {
        return false;
    }
    renderId = picks[static_cast<std::size_t>(best)].GetRenderId();
    return true;
}

bool View3DAdapterHoops::PickPointOnModel(int x, int y, float& outX, float& outY, float& outZ)
{
    if (segmentManager_ == nullptr) {
        return false;
    }
    std::vector<Pick> picks;
    getAllPicks(x, y, picks);
    const int best = getBestPick(picks);
    if (best < 0) {
        return false;
    }
    const Pick pick(picks[static_cast<std::size_t>(best)]);
    const double* position = pick.GetPosition();
    outX = static_cast<float>(position[0]);
    outY = static_cast<float>(position[1]);
    outZ = static_cast<float>(position[2]);
    return true;
}

bool View3DAdapterHoops::PickVisual(const KavloCore::Ray& ray, RenderId& renderId)
{
    if (segmentManager_ == nullptr || !segmentManager_->IsSegmentKey(segmentManager_->GetPictureKey())) {
        return false;
    }
    float pixel[3] = {0.0f, 0.0f, 0.0f};
    HC_Open_Segment_By_Key(segmentManager_->GetPictureKey());
    const HC_BOOL shown = HC_Compute_Coordinates(segmentManager_->GetPictureName(), kWorld, ray.origin, kLocalPixels,
                                                 pixel);
    HC_Close_Segment();
    // A start point that does not show in the picture (behind a perspective camera, say) has no pixel;
    // picking at the untouched (0, 0) would report whatever lies in the corner.
    if (!shown || !std::isfinite(pixel[0]) || !std::isfinite(pixel[1]) || std::fabs(pixel[0]) > kLargestPixel ||
        std::fabs(pixel[1]) > kLargestPixel) {
        return false;
    }
    const int x = static_cast<int>(pixel[0]);
    const int y = static_cast<int>(pixel[1]);
    std::vector<Pick> picks;
    getAllPicks(x, y, picks);
    if (picks.empty()) {
        return false;
    }
    renderId = picks.front().GetRenderId();
    return true;
}

} // namespace KavloHoops
