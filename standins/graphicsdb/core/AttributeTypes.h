#pragma once

#include <array>
#include <cstdint>

namespace graphicsdb {

struct Rgb {
    float r = 0, g = 0, b = 0;
    bool operator==(const Rgb &o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb &o) const { return !(*this == o); }
};

// Colour channels: which geometry a colour applies to.
enum Channel : int { kFaces = 0, kEdges, kLines, kMarkers, kText, kChannelCount };

// Visibility leaves.
enum Leaf : int {
    kLeafFaces = 0,
    kLeafEdges,
    kLeafLines,
    kLeafPolygons,
    kLeafMarkersOnly,
    kLeafVertices,
    kLeafText,
    kLeafLights,
    kLeafCuttingPlanes,
    kLeafCutGeometry,
    kLeafCount
};

// Bit sets over the 10 leaves, and over the 15 lockable settings (5 channels, then 10 leaves).
using LeafMask = std::uint16_t;
using LockMask = std::uint16_t;
constexpr LeafMask kAllLeaves = (1u << kLeafCount) - 1;
// "geometry" covers every leaf except lights and cutting planes.
constexpr LeafMask kGeometryLeaves = kAllLeaves & ~((1u << kLeafLights) | (1u << kLeafCuttingPlanes));
// "markers" covers marker items and vertices.
constexpr LeafMask kMarkersLeaves = (1u << kLeafMarkersOnly) | (1u << kLeafVertices);
constexpr LockMask kAllColorLocks = (1u << kChannelCount) - 1;
constexpr LockMask kAllVisibilityLocks = static_cast<LockMask>(kAllLeaves << kChannelCount);
constexpr LockMask kAllLocks = kAllColorLocks | kAllVisibilityLocks;

constexpr LockMask colorLockBit(int channel) { return static_cast<LockMask>(1u << channel); }
constexpr LockMask leafLockBit(int leaf) { return static_cast<LockMask>(1u << (kChannelCount + leaf)); }
constexpr LockMask leavesToLocks(LeafMask leaves) { return static_cast<LockMask>(leaves << kChannelCount); }

const char *channelName(int channel);
const char *leafName(int leaf);

using Matrix = std::array<float, 16>;
using MatrixD = std::array<double, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr MatrixD kIdentityD = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
// a × b for row vectors: a point goes through a first, then b.
MatrixD multiply(const MatrixD &a, const MatrixD &b);
MatrixD widen(const Matrix &m);

} // namespace graphicsdb
