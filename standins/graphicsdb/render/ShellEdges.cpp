#include "graphicsdb/render/ShellEdges.h"

#include "core/Shell.h"

#include <algorithm>

namespace graphicsdb {
namespace {

// Shells with at most this many points find repeated edges in a bit matrix of point pairs.
constexpr std::size_t kMatrixPoints = 256;

// A point with more edges than this has its edges sorted to find repeats, rather than compared pairwise.
constexpr std::size_t kPairwiseLimit = 16;

struct EdgeEntry {
    std::uint32_t other;   // the larger point index of the edge
    std::uint32_t order;   // position of the edge in face order
};

} // namespace

const ShellEdges &ShellEdges::of(Shell &shell)
{
    std::unique_ptr<Extension> &slot = shell.drawCache();
    const auto *cached = dynamic_cast<const ShellEdges *>(slot.get());
    if (cached == nullptr || !cached->matches(shell)) {
        slot = std::make_unique<ShellEdges>(shell);
        cached = static_cast<const ShellEdges *>(slot.get());
    }
    return *cached;
}

bool ShellEdges::matches(const Shell &shell) const
{
    // Faces are only ever added to a shell, so the same sizes mean the same faces.
    return pointCount_ == shell.pointCount() && faceListLength_ == shell.faceListLength() &&
           faceCount_ == shell.faceCount();
}

ShellEdges::ShellEdges(const Shell &shell)
    : shell_(shell), pointCount_(shell.pointCount()), faceListLength_(shell.faceListLength()),
      faceCount_(shell.faceCount())
{
}

const std::uint32_t *ShellEdges::pairs(std::size_t &count) const
{
    std::call_once(collected_, [this] { collect(); });
    count = pairs_.size() / 2;
    return pairs_.data();
}

void ShellEdges::collect() const
{
    if (static_cast<std::size_t>(pointCount_) <= kMatrixPoints) {
        collectByMatrix();
    } else {
        collectByGroups();
    }
}

void ShellEdges::collectByMatrix() const
{
    // One bit for every pair of points: most meshes a shell holds have few points.
    const std::size_t points = static_cast<std::size_t>(pointCount_);
    std::uint64_t seen[kMatrixPoints * kMatrixPoints / 64];
    std::fill(seen, seen + (points * points + 63) / 64, std::uint64_t{0});
    pairs_.reserve(static_cast<std::size_t>(std::max(0, faceListLength_ - faceCount_)) + 2);
    for (int offset = 0; offset < faceListLength_;) {
        const int count = shell_.faceSize(offset);
        const std::uint32_t first = static_cast<std::uint32_t>(shell_.faceIndex(offset, 0));
        std::uint32_t from = first;
        for (int k = 0; k < count; ++k) {
            const std::uint32_t to = k + 1 < count ? static_cast<std::uint32_t>(shell_.faceIndex(offset, k + 1)) : first;
            const std::size_t bit = std::min(from, to) * points + std::max(from, to);
            const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
            if (!(seen[bit / 64] & mask)) {
                seen[bit / 64] |= mask;
                pairs_.push_back(from);
                pairs_.push_back(to);
            }
            from = to;
        }
        offset += 1 + count;
    }
    pairs_.shrink_to_fit();
}

void ShellEdges::collectByGroups() const
{
    // Every face edge in face order, as (from, to).
    std::vector<std::uint32_t> all;
    all.reserve(2 * static_cast<std::size_t>(std::max(0, faceListLength_ - faceCount_)));
    for (int offset = 0; offset < faceListLength_;) {
        const int count = shell_.faceSize(offset);
        for (int k = 0; k < count; ++k) {
            all.push_back(static_cast<std::uint32_t>(shell_.faceIndex(offset, k)));
            all.push_back(static_cast<std::uint32_t>(shell_.faceIndex(offset, (k + 1) % count)));
        }
        offset += 1 + count;
    }
    const std::size_t edges = all.size() / 2;
    // Edges grouped by their smaller point (a counting sort keeps face order within a group), so that
    // repeats of an edge meet in one small group.
    std::vector<std::uint32_t> start(static_cast<std::size_t>(pointCount_) + 1, 0);
    for (std::size_t e = 0; e < edges; ++e) {
        ++start[std::min(all[2 * e], all[2 * e + 1]) + 1];
    }
    for (std::size_t p = 1; p < start.size(); ++p) {
        start[p] += start[p - 1];
    }
    std::vector<EdgeEntry> grouped(edges);
    std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
    for (std::size_t e = 0; e < edges; ++e) {
        const std::uint32_t from = all[2 * e];
        const std::uint32_t to = all[2 * e + 1];
        grouped[fill[std::min(from, to)]++] = EdgeEntry{std::max(from, to), static_cast<std::uint32_t>(e)};
    }
    std::vector<unsigned char> repeat(edges, 0);
    for (std::size_t p = 0; p + 1 < start.size(); ++p) {
        EdgeEntry *first = grouped.data() + start[p];
        EdgeEntry *last = grouped.data() + start[p + 1];
        const std::size_t size = static_cast<std::size_t>(last - first);
        if (size <= kPairwiseLimit) {
            for (EdgeEntry *e = first + 1; e < last; ++e) {
                for (const EdgeEntry *before = first; before < e; ++before) {
                    if (before->other == e->other) {
                        repeat[e->order] = 1;
                        break;
                    }
                }
            }
            continue;
        }
        std::sort(first, last, [](const EdgeEntry &x, const EdgeEntry &y) {
            return x.other != y.other ? x.other < y.other : x.order < y.order;
        });
        for (EdgeEntry *e = first + 1; e < last; ++e) {
            if (e->other == (e - 1)->other) {
                repeat[e->order] = 1;
            }
        }
    }
    pairs_.reserve(2 * edges - 2 * static_cast<std::size_t>(std::count(repeat.begin(), repeat.end(), 1)));
    for (std::size_t e = 0; e < edges; ++e) {
        if (!repeat[e]) {
            pairs_.push_back(all[2 * e]);
            pairs_.push_back(all[2 * e + 1]);
        }
    }
}

} // namespace graphicsdb
