// Per-operation cost of the graphics database as the tree grows tenfold: opening, renumbering and
// resolving keys, child lookup by name and by local key, contents search. Each size builds a tree of
// node segments (renumbered to their ids, as the back-end does) and shells of about 1000 triangles;
// the largest has 100,000 segments and 1,000,000 triangles. Counters report memory per shell triangle
// against the raw point and face-list bytes.
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "hoops/hc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int kGroups = 100;             // children of the top node
constexpr int kGridWidth = 25;           // 25 x 20 quads: 1000 triangles, 546 points
constexpr int kGridHeight = 20;
constexpr int kSegmentsPerShell = 100;   // one shell per 100 segments: 1,000,000 triangles at 100,000

struct Tree {
    long long segments = 0;
    std::vector<HC_KEY> groups;          // native keys of the groups
    std::vector<std::vector<HC_KEY>> leaves;   // native keys of each group's leaves
    HC_KEY searched = -1;                // a leaf with a fixed number of items, for contents search
    double buildSeconds = 0;
    GraphicsDb_Stats stats{};
};

Tree tree;

struct Grid {
    std::vector<float> points;
    std::vector<int> faces;
};

const Grid &grid()
{
    static const Grid g = [] {
        Grid out;
        for (int y = 0; y <= kGridHeight; ++y)
            for (int x = 0; x <= kGridWidth; ++x) {
                out.points.push_back(static_cast<float>(x));
                out.points.push_back(static_cast<float>(y));
                out.points.push_back(0.0f);
            }
        for (int y = 0; y < kGridHeight; ++y)
            for (int x = 0; x < kGridWidth; ++x) {
                const int a = y * (kGridWidth + 1) + x, b = a + 1, c = a + kGridWidth + 1, d = c + 1;
                for (int v : {3, a, b, d, 3, a, d, c})
                    out.faces.push_back(v);
            }
        return out;
    }();
    return g;
}

// Builds the tree for a size once; sizes alternate rarely because benchmarks run size by size.
void ensureTree(long long segments)
{
    if (tree.segments == segments)
        return;
    const auto start = std::chrono::steady_clock::now();
    GraphicsDb_Reset();
    tree = Tree();
    tree.segments = segments;
    const long long perGroup = segments / kGroups;
    const Grid &g = grid();
    HC_Open_Segment("?Picture");
    const HC_KEY top = HC_Open_Segment("1");
    HC_Renumber_Key(top, 1, "local");
    long long id = 2;
    long long made = 0;
    tree.leaves.resize(kGroups);
    for (int group = 0; group < kGroups; ++group) {
        const HC_KEY groupKey = HC_Open_Segment(std::to_string(id).c_str());
        HC_Renumber_Key(groupKey, id++, "local");
        tree.groups.push_back(groupKey);
        for (long long leaf = 0; leaf < perGroup; ++leaf, ++made) {
            const HC_KEY leafKey = HC_Open_Segment(std::to_string(id).c_str());
            HC_Renumber_Key(leafKey, id++, "local");
            tree.leaves[static_cast<std::size_t>(group)].push_back(leafKey);
            if (made % kSegmentsPerShell == 0) {
                const HC_KEY shell = HC_Insert_Shell(static_cast<int>(g.points.size() / 3), g.points.data(),
                                                     static_cast<int>(g.faces.size()), g.faces.data());
                HC_Renumber_Key(shell, id++, "local");
            }
            if (group == 0 && leaf == 0) {
                tree.searched = leafKey;
                for (int i = 0; i < 10; ++i)
                    HC_Insert_Marker(i, 0, 0);
            }
            HC_Close_Segment();
        }
        HC_Close_Segment();
    }
    HC_Close_Segment();
    HC_Close_Segment();
    tree.buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    GraphicsDb_Statistics(&tree.stats);
}

// A fixed pseudo-random walk over indices, so that caches see scattered keys.
struct Walk {
    std::uint64_t state = 88172645463325252ull;
    std::size_t next(std::size_t bound)
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::size_t>(state % bound);
    }
};

void sizeCounters(benchmark::State &state)
{
    state.counters["segments"] = static_cast<double>(tree.stats.segments);
    state.counters["triangles"] = static_cast<double>(tree.stats.shell_triangles);
}

void BM_OpenChildByName(benchmark::State &state)
{
    ensureTree(state.range(0));
    Walk walk;
    std::vector<std::string> names;
    const auto &leaves = tree.leaves[0];
    HC_Open_Segment_By_Key(tree.groups[0]);
    for (std::size_t i = 0; i < 4096; ++i) {
        char path[HC_TEXT_MAX];
        HC_Show_Segment(leaves[walk.next(leaves.size())], path);
        names.emplace_back(path + std::string(path).rfind('/') + 1);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HC_Open_Segment(names[i++ & 4095].c_str()));
        HC_Close_Segment();
    }
    HC_Close_Segment();
    sizeCounters(state);
}

// range(1) keys, as for BM_ResolveNativeKey.
void BM_OpenByKeyAndClose(benchmark::State &state)
{
    ensureTree(state.range(0));
    const std::size_t count = static_cast<std::size_t>(state.range(1));
    Walk walk;
    std::vector<HC_KEY> keys;
    for (std::size_t i = 0; i < count; ++i) {
        const auto &leaves = tree.leaves[walk.next(tree.leaves.size())];
        keys.push_back(leaves[walk.next(leaves.size())]);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        HC_Open_Segment_By_Key(keys[i++ & (count - 1)]);
        HC_Close_Segment();
    }
    sizeCounters(state);
}

// range(1) keys drawn from the whole tree: 4096 scattered keys feel the memory hierarchy of a larger
// tree; 64 keys stay in cache and show the cost of the lookup itself.
void BM_ResolveNativeKey(benchmark::State &state)
{
    ensureTree(state.range(0));
    const std::size_t count = static_cast<std::size_t>(state.range(1));
    Walk walk;
    std::vector<HC_KEY> keys;
    for (std::size_t i = 0; i < count; ++i) {
        const auto &leaves = tree.leaves[walk.next(tree.leaves.size())];
        keys.push_back(leaves[walk.next(leaves.size())]);
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(HC_Show_Original_Key(keys[i++ & (count - 1)]));
    sizeCounters(state);
}

// Local keys of a group's leaves, resolved while the group is open: a lookup in the group's local-key map.
void BM_ResolveLocalKey(benchmark::State &state)
{
    ensureTree(state.range(0));
    Walk walk;
    const auto &leaves = tree.leaves[0];
    std::vector<HC_KEY> locals;
    for (std::size_t i = 0; i < 4096; ++i) {
        GraphicsDb_Object o{};
        GraphicsDb_Inspect_Object(leaves[walk.next(leaves.size())], &o);
        locals.push_back(o.renumbered_key);
    }
    HC_Open_Segment_By_Key(tree.groups[0]);
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(HC_Show_Original_Key(locals[i++ & 4095]));
    HC_Close_Segment();
    sizeCounters(state);
}

// Renumbering a leaf to a new local key and back again (two calls per iteration).
void BM_RenumberLocal(benchmark::State &state)
{
    ensureTree(state.range(0));
    Walk walk;
    const auto &leaves = tree.leaves[0];
    std::vector<std::pair<HC_KEY, HC_KEY>> targets;
    for (std::size_t i = 0; i < 4096; ++i) {
        GraphicsDb_Object o{};
        const HC_KEY native = leaves[walk.next(leaves.size())];
        GraphicsDb_Inspect_Object(native, &o);
        targets.emplace_back(native, o.renumbered_key);
    }
    HC_Open_Segment_By_Key(tree.groups[0]);
    std::size_t i = 0;
    for (auto _ : state) {
        const auto &t = targets[i++ & 4095];
        HC_Renumber_Key(t.first, t.second + 1000000000LL, "local");
        HC_Renumber_Key(t.first, t.second, "local");
    }
    HC_Close_Segment();
    sizeCounters(state);
}

// A contents search over one leaf of fixed size: its cost must not depend on the rest of the database.
void BM_ContentsSearch(benchmark::State &state)
{
    ensureTree(state.range(0));
    HC_Open_Segment_By_Key(tree.searched);
    char type[HC_KEY_TYPE_MAX];
    HC_KEY key = 0;
    for (auto _ : state) {
        HC_Begin_Contents_Search(".", "geometry");
        while (HC_Find_Contents(type, &key))
            benchmark::DoNotOptimize(key);
        HC_End_Contents_Search();
    }
    HC_Close_Segment();
    sizeCounters(state);
}

// Memory per shell triangle, stored against raw (12 bytes per point, 4 per face-list entry).
void BM_Memory(benchmark::State &state)
{
    ensureTree(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.stats.shell_triangles);
    const auto &s = tree.stats;
    const double triangles = static_cast<double>(s.shell_triangles);
    state.counters["bytes_per_triangle_stored"] = static_cast<double>(s.bytes_shell_stored) / triangles;
    state.counters["bytes_per_triangle_raw"] = static_cast<double>(s.bytes_shell_raw) / triangles;
    state.counters["stored_over_raw"] = static_cast<double>(s.bytes_shell_stored) / static_cast<double>(s.bytes_shell_raw);
    state.counters["bytes_per_segment"] = static_cast<double>(s.bytes_segments) / static_cast<double>(s.segments);
    state.counters["build_seconds"] = tree.buildSeconds;
    sizeCounters(state);
}

constexpr long long kSmall = 10000;
constexpr long long kLarge = 100000;

BENCHMARK(BM_OpenChildByName)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_OpenByKeyAndClose)->Args({kSmall, 64})->Args({kLarge, 64})->Args({kSmall, 4096})->Args({kLarge, 4096});
BENCHMARK(BM_ResolveNativeKey)->Args({kSmall, 64})->Args({kLarge, 64})->Args({kSmall, 4096})->Args({kLarge, 4096});
BENCHMARK(BM_ResolveLocalKey)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_RenumberLocal)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_ContentsSearch)->Arg(kSmall)->Arg(kLarge);
BENCHMARK(BM_Memory)->Arg(kSmall)->Arg(kLarge)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
