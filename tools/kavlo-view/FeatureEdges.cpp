/*
 * Welds the mesh's corners by position, records for each undirected edge how many triangles use it
 * and how the first two are angled, and keeps the open, sharply folded and crowded edges. Find
 * hands these to Chain as sorted pairs of welded point indices, and Chain joins them into
 * polylines stored as flat x, y, z lists. Welding has to come first: with corners split for their
 * normals, a shared edge would look like two open ones.
 */
#include "FeatureEdges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace KavloView {
namespace {

// Compares bit patterns, without a tolerance: corners that differ in the last bit of one
// coordinate stay separate points.
struct PositionKey {
    std::uint32_t bits[3];
    bool operator==(const PositionKey& o) const
    {
        return bits[0] == o.bits[0] && bits[1] == o.bits[1] && bits[2] == o.bits[2];
    }
};

struct PositionHash {
    std::size_t operator()(const PositionKey& k) const
    {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint32_t b : k.bits) {
            h = (h ^ b) * 1099511628211ull;
        }
        return static_cast<std::size_t>(h);
    }
};

PositionKey KeyOf(const float* p)
{
    PositionKey key{};
    for (int i = 0; i < 3; ++i) {
        // -0 and +0 are one position.
        const float v = p[i] == 0.0f ? 0.0f : p[i];
        std::memcpy(&key.bits[i], &v, sizeof v);
    }
    return key;
}

// What is known of an edge so far: the number of triangles using it, the normal of the first one
// (zero if that has no area), and whether it must be drawn although it is not open.
struct EdgeUse {
    int count = 0;
    float normal[3] = {0, 0, 0};
    bool sharp = false;
};

} // namespace

std::vector<std::vector<float>> FeatureEdges::Find(const std::vector<float>& positions, const std::vector<int>& triangles)
{
    const int vertexCount = static_cast<int>(positions.size() / 3);
    // Weld corners by position.
    std::unordered_map<PositionKey, int, PositionHash> welded;
    welded.reserve(static_cast<std::size_t>(vertexCount));
    std::vector<int> weldOf(static_cast<std::size_t>(vertexCount));
    std::vector<float> points;
    for (int v = 0; v < vertexCount; ++v) {
        const float* p = &positions[3 * static_cast<std::size_t>(v)];
        // emplace leaves an existing entry alone, so it->second is the index given to the first
        // corner at this position. The proposed index is the next free one and is used only when
        // the point is new.
        auto [it, added] = welded.emplace(KeyOf(p), static_cast<int>(points.size() / 3));
        if (added) {
            points.insert(points.end(), p, p + 3);
        }
        weldOf[static_cast<std::size_t>(v)] = it->second;
    }
    // A larger angle has a smaller cosine, so a fold counts as sharp below this limit, about 0.866
    // for 30 degrees. Sides of a box meet with a dot product of 0 and give an edge; two coplanar
    // triangles wound the same way give 1 and do not.
    const double cosLimit = std::cos(kFeatureAngleDegrees * 3.14159265358979323846 / 180.0);
    std::unordered_map<std::uint64_t, EdgeUse> edges;
    edges.reserve(triangles.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        int w[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            const int index = triangles[t + static_cast<std::size_t>(k)];
            valid = valid && index >= 0 && index < vertexCount;
            // After a bad index the remaining corners get 0 without a lookup, since weldOf may not
            // be read out of range; the triangle is then skipped.
            w[k] = valid ? weldOf[static_cast<std::size_t>(index)] : 0;
        }
        // A triangle with two corners welded together would add an edge from a point to itself and
        // count another edge twice.
        if (!valid || w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
            continue;
        }
        const float* a = &points[3 * static_cast<std::size_t>(w[0])];
        const float* b = &points[3 * static_cast<std::size_t>(w[1])];
        const float* c = &points[3 * static_cast<std::size_t>(w[2])];
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 0.0) {
            for (double& x : n) {
                x /= length;
            }
        }
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t p = static_cast<std::uint32_t>(std::min(w[k], w[(k + 1) % 3]));
            const std::uint32_t q = static_cast<std::uint32_t>(std::max(w[k], w[(k + 1) % 3]));
            // The smaller index goes into the upper half of the key, so both directions of travel
            // meet in one entry: 7 to 3 and 3 to 7 both become (3, 7).
            EdgeUse& use = edges[(static_cast<std::uint64_t>(p) << 32) | q];
            if (use.count == 0) {
                for (int i = 0; i < 3; ++i) {
                    use.normal[i] = static_cast<float>(n[i]);
                }
            } else if (use.count == 1) {
                const double d = use.normal[0] * n[0] + use.normal[1] * n[1] + use.normal[2] * n[2];
                // A triangle without area has no direction. Its zero normal would give a dot
                // product of 0 and pass for a right-angled fold, so such a pair never counts as
                // sharp.
                const bool degenerate = length == 0.0 ||
                                        (use.normal[0] == 0.0f && use.normal[1] == 0.0f && use.normal[2] == 0.0f);
                use.sharp = !degenerate && d < cosLimit;
            } else {
                // From the third triangle on the edge is kept whatever the angles are.
                use.sharp = true;
            }
            ++use.count;
        }
    }
    std::vector<std::pair<int, int>> segments;
    for (const auto& [key, use] : edges) {
        if (use.count == 1 || use.sharp) {
            segments.emplace_back(static_cast<int>(key >> 32), static_cast<int>(key & 0xFFFFFFFFu));
        }
    }
    // The hash map's order is not stable between runs; sort so that the same model gives the same ids.
    std::sort(segments.begin(), segments.end());
    return Chain(points, segments);
}

// Walks from segment to segment through points that exactly two segments share and marks each
// segment used, so each ends up in one polyline. Points where chains end or branch are repeated in
// every line that reaches them.
std::vector<std::vector<float>> FeatureEdges::Chain(const std::vector<float>& points,
                                                    const std::vector<std::pair<int, int>>& segments)
{
    // Adjacency over the segments' points.
    std::unordered_map<int, std::vector<std::size_t>> touching;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        touching[segments[s].first].push_back(s);
        touching[segments[s].second].push_back(s);
    }
    std::vector<unsigned char> used(segments.size(), 0);
    std::vector<std::vector<float>> lines;
    auto walk = [&](std::size_t first, int from) {
        std::vector<float> line;
        auto addPoint = [&](int p) {
            const float* xyz = &points[3 * static_cast<std::size_t>(p)];
            line.insert(line.end(), xyz, xyz + 3);
        };
        addPoint(from);
        std::size_t s = first;
        int at = from;
        while (true) {
            // Marked before moving on, so that a walk round a closed loop stops when it comes back
            // to its first segment.
            used[s] = 1;
            at = segments[s].first == at ? segments[s].second : segments[s].first;
            addPoint(at);
            const std::vector<std::size_t>& next = touching[at];
            // Chains go on only through points where exactly two edges meet.
            if (next.size() != 2) {
                break;
            }
            const std::size_t other = next[0] == s ? next[1] : next[0];
            if (used[other]) {
                break;
            }
            s = other;
        }
        lines.push_back(std::move(line));
    };
    // Open chains start at their ends or branch points; what is left are closed loops.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        for (int end : {segments[s].first, segments[s].second}) {
            // The used check is repeated for the second end because the walk from the first may
            // have taken the segment. On a box three edges meet at each corner, so its 12 edges
            // become 12 lines of two points.
            if (!used[s] && touching[end].size() != 2) {
                walk(s, end);
            }
        }
    }
    // This pass must come second: started earlier, it could begin in the middle of an open chain
    // and split it. A square of points 0 to 3 gives 0, 1, 2, 3, 0, with the start repeated to
    // close the line.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (!used[s]) {
            walk(s, segments[s].first);
        }
    }
    return lines;
}

} // namespace KavloView
