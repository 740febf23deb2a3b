// Drawing calls of a shell kept for later, with copies of what they read, so that row bands of the image
// can replay them side by side: every pixel then sees the same calls in the same order as drawing them
// at once would give it.
#pragma once

#include "graphicsdb/render/Headlight.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/render/ScreenVertex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace graphicsdb {

class LinePairs;

// Where a stamp's pixels lie in a list: from `first` in its offsets, sorted by row, with the start of
// each row's run from `rowStarts` in its row starts, for rows lowestRow .. highestRow + 1.
struct KeptStamp {
    std::size_t first = 0;
    std::size_t rowStarts = 0;
    int lowestRow = 0;
    int highestRow = -1;
};

struct DrawCommand {
    enum class Kind { Triangles, Lines, Stamps };

    Kind kind = Kind::Triangles;
    // The command's points (and their valid flags) start here in the list's points.
    std::size_t points = 0;
    // Triangles: three corner indices each, from here in the list's indices. Lines: the caller's pairs.
    std::size_t first = 0;
    std::size_t count = 0;
    const LinePairs *pairs = nullptr;
    std::size_t pointCount = 0;
    // Triangles: every point with an image has the same colour; every point has an image.
    bool sameColor = false;
    bool allValid = false;
    // Stamps: one colour a point from here in the list's colours, or `color` for all.
    bool ownColors = false;
    std::size_t colors = 0;
    std::size_t offsetCount = 0;
    int reach = 0;   // stamps: rows the stamp reaches above and below its point
    KeptStamp stamp; // stamps: its pixels (offsetCount of them)
    Rgb color;
    Paint paint;
    // No pixel the command writes lies outside these rows.
    int rowFirst = 0;
    int rowLast = 0;
};

// How the points of a kept triangles call are coloured by the threads that replay its list, before they
// replay it, rather than by the caller: each point its own colour (colors[i] where colorSet[i], else
// `color`) shaded by the light on its normal, which every point has.
struct PointShading {
    const float *normals = nullptr;          // three a point
    const unsigned char *normalSet = nullptr; // all set
    const float *colors = nullptr;           // three a point, or null for `color` at every point
    const unsigned char *colorSet = nullptr;
    Rgb color;
    Headlight light;
};

// A kept triangles call whose points wait for their colours.
struct ShadedCall {
    std::size_t command = 0;   // in the list's commands
    PointShading shading;
};

struct DrawList {
    // Kept calls are replayed once this many points wait.
    static constexpr std::size_t kFlushPoints = 1u << 15;

    bool empty() const { return commands.empty(); }
    bool full() const { return points.size() >= kFlushPoints; }
    // Room for a full list of a mesh of triangles, so that keeping calls copies their data only once.
    void reserve()
    {
        const std::size_t points = kFlushPoints + kFlushPoints / 8;
        this->points.reserve(points);
        valid.reserve(points);
        indices.reserve(6 * points);
        colors.reserve(points);
    }
    void clear()
    {
        commands.clear();
        points.clear();
        valid.clear();
        indices.clear();
        colors.clear();
        offsets.clear();
        offsetRowStarts.clear();
        shaded.clear();
        hasLastStamp = false;
    }

    std::vector<DrawCommand> commands;
    std::vector<ScreenVertex> points;
    std::vector<unsigned char> valid;
    std::vector<std::uint32_t> indices;
    std::vector<Rgb> colors;
    // Stamp pixels: byte offsets (RenderTarget::byteOffset) sorted by row, and where each row starts.
    std::vector<std::ptrdiff_t> offsets;
    std::vector<std::uint32_t> offsetRowStarts;
    std::vector<ShadedCall> shaded;
    // The stamp pixels kept last, as the caller gave them, which a stamp with the same pixels shares.
    bool hasLastStamp = false;
    KeptStamp lastStamp;
    std::vector<int> lastDx;
    std::vector<int> lastDy;
};

} // namespace graphicsdb
