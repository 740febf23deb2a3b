// Picking against brute force on the benchmark workload: 100 and 10,000 leaf spheres (10,000 and
// 1,000,000 triangles) under groups under a root node, each leaf its own segment with its own
// translation and mesh, viewed by the workload's perspective camera in a 1024 x 768 window.
//
// Each iteration of the comparison runs one area pick (the graphics database's selection over the
// 9 x 9 pixel window the adapter asks for) and, in the same iteration, a brute-force test of every
// triangle of the scene against the same window; the counters give both costs and their ratio, and
// how many picks agreed with brute force on hit or miss. Further benchmarks time the adapter's
// PickVisual, the scene build (no hierarchy is built while building) and the first pick after it
// (which builds the boxes and the hierarchies it needs).
#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"
#include "graphicsdb/embedding.h"
#include "graphicsdb/testing/inspect.h"
#include "graphicsdb/selection/ShellBvh.h"
#include "graphicsdb/viewing/AreaHitTest.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/WindowSize.h"
#include "hoops/hc.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/VizBox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using graphicsdb::AreaHitTest;
using graphicsdb::Camera;
using graphicsdb::Matrix4;
using graphicsdb::NearestHit;
using graphicsdb::Projection;
using graphicsdb::Vec3;
using graphicsdb::WindowRect;

constexpr const char *kPicture = "?Picture";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPickCount = 1000;
constexpr int kReach = 4; // the adapter's pick window: 4 pixels to each side

struct Workload {
    int groups, leavesPerGroup, nx, ny, nz;
    double eye[3];
    double fieldWidth, fieldHeight;
};

const Workload kSmall = {10, 10, 5, 5, 4, {6.0, -9.0, 4.7}, 8.4269, 6.3202};
const Workload kLarge = {100, 100, 25, 20, 20, {32.0, -48.0, 25.0}, 44.9246, 33.6935};

// The leaf mesh: a UV sphere of radius 0.4, 10 slices, 6 stacks, 52 points, 100 triangles.
struct Sphere {
    std::vector<float> points;
    std::vector<int> faces; // face list: 3, a, b, c per triangle
    Sphere()
    {
        constexpr double kRadius = 0.4;
        constexpr double kPi = 3.14159265358979323846;
        // One push_back per value: inserting an initializer list here trips a false stringop-overflow
        // warning of GCC 12 in Release builds.
        auto add = [this](double x, double y, double z) {
            points.push_back(static_cast<float>(x));
            points.push_back(static_cast<float>(y));
            points.push_back(static_cast<float>(z));
        };
        add(0, 0, kRadius);
        for (int k = 1; k <= 5; ++k) {
            for (int j = 0; j < 10; ++j) {
                const double theta = k * kPi / 6;
                const double phi = j * 2 * kPi / 10;
                add(kRadius * std::sin(theta) * std::cos(phi), kRadius * std::sin(theta) * std::sin(phi),
                    kRadius * std::cos(theta));
            }
        }
        add(0, 0, -kRadius);
        auto ring = [](int k, int j) { return 1 + (k - 1) * 10 + (j % 10); };
        auto tri = [this](int a, int b, int c) {
            for (int value : {3, a, b, c}) {
                faces.push_back(value);
            }
        };
        for (int j = 0; j < 10; ++j) {
            tri(0, ring(1, j), ring(1, j + 1));
        }
        for (int k = 1; k <= 4; ++k) {
            for (int j = 0; j < 10; ++j) {
                const int a = ring(k, j), b = ring(k, j + 1), c = ring(k + 1, j), d = ring(k + 1, j + 1);
                tri(a, c, d);
                tri(a, d, b);
            }
        }
        for (int j = 0; j < 10; ++j) {
            tri(ring(5, j), 51, ring(5, j + 1));
        }
    }
};

struct Pixel {
    int x, y; // y from the top row, as "local pixels" count it
};

std::vector<Pixel> pickPixels()
{
    std::uint64_t s = 20240601;
    auto next = [&s] {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    std::vector<Pixel> pixels;
    for (int k = 0; k < kPickCount; ++k) {
        const int x = static_cast<int>(next() % kWidth);
        const int yUp = static_cast<int>(next() % kHeight);
        pixels.push_back({x, kHeight - 1 - yUp});
    }
    return pixels;
}

// The scene as the host holds it (each leaf's own arrays and translation) and as the database holds it.
struct Scene {
    const Workload *workload = nullptr;
    std::vector<std::vector<float>> leafPoints;
    std::vector<std::vector<int>> leafFaces;
    std::vector<Vec3> translations;
    double buildSeconds = 0;
    double firstPickSeconds = 0;
    long long triangles = 0;
};

std::unique_ptr<Scene> current;

void setView(const Workload &w)
{
    GraphicsDb_Set_Window(kPicture, kWidth, kHeight);
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 0, 1};
    GraphicsDb_Set_Camera(kPicture, w.eye, target, up, w.fieldWidth, w.fieldHeight, "perspective");
}

// Node segments renumbered to their ids, each leaf's sphere renumbered to its item id, as node
// construction and the triangle-set item leave them.
Scene &scene(const Workload &w)
{
    if (current && current->workload == &w) {
        return *current;
    }
    GraphicsDb_Reset();
    current = std::make_unique<Scene>();
    Scene &s = *current;
    s.workload = &w;
    static const Sphere sphere;
    const int leaves = w.groups * w.leavesPerGroup;
    for (int i = 0; i < leaves; ++i) {
        const int ix = i % w.nx, iy = (i / w.nx) % w.ny, iz = i / (w.nx * w.ny);
        s.translations.push_back({static_cast<float>(ix - (w.nx - 1) / 2.0), static_cast<float>(iy - (w.ny - 1) / 2.0),
                                  static_cast<float>(iz - (w.nz - 1) / 2.0)});
        s.leafPoints.push_back(sphere.points);
        s.leafFaces.push_back(sphere.faces);
        s.triangles += static_cast<long long>(sphere.faces.size() / 4);
    }
    const auto start = std::chrono::steady_clock::now();
    setView(w);
    HC_Open_Segment(kPicture);
    HC_Renumber_Key(HC_Open_Segment("1"), 1, "local");
    for (int g = 0; g < w.groups; ++g) {
        const HC_KEY groupId = 1000 + g;
        HC_Renumber_Key(HC_Open_Segment(std::to_string(groupId).c_str()), groupId, "local");
        for (int l = 0; l < w.leavesPerGroup; ++l) {
            const int i = g * w.leavesPerGroup + l;
            const HC_KEY leafId = 100000 + i;
            HC_Renumber_Key(HC_Open_Segment(std::to_string(leafId).c_str()), leafId, "local");
            const Vec3 &t = s.translations[static_cast<std::size_t>(i)];
            const float matrix[16] = {1,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      static_cast<float>(t.x),
                                      static_cast<float>(t.y),
                                      static_cast<float>(t.z),
                                      1};
            HC_Set_Modelling_Matrix(matrix);
            const std::vector<float> &points = s.leafPoints[static_cast<std::size_t>(i)];
            const std::vector<int> &faces = s.leafFaces[static_cast<std::size_t>(i)];
            const HC_KEY shell = HC_Insert_Shell(static_cast<int>(points.size() / 3), points.data(),
                                                 static_cast<int>(faces.size()), faces.data());
            HC_Renumber_Key(shell, 10000000 + i, "local");
            HC_Close_Segment();
        }
        HC_Close_Segment();
    }
    HC_Close_Segment();
    HC_Close_Segment();
    const auto built = std::chrono::steady_clock::now();
    HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -1, 1, -1, 1);
    const auto picked = std::chrono::steady_clock::now();
    s.buildSeconds = std::chrono::duration<double>(built - start).count();
    s.firstPickSeconds = std::chrono::duration<double>(picked - built).count();
    return s;
}

// The window area the adapter computes for a pixel, clamped to the window.
WindowRect area(const Pixel &p)
{
    auto window = [](int px, int py, float out[3]) {
        const float in[3] = {static_cast<float>(px), static_cast<float>(py), 0};
        HC_Compute_Coordinates(kPicture, "local pixels", in, "local window", out);
    };
    float a[3] = {}, b[3] = {};
    window(p.x - kReach, p.y - kReach, a);
    window(p.x + kReach, p.y + kReach, b);
    auto clamp = [](float v) { return v < -1 ? -1.0 : (v > 1 ? 1.0 : static_cast<double>(v)); };
    return WindowRect::fromBounds(clamp(a[0]), clamp(b[0]), clamp(b[1]), clamp(a[1]));
}

int pick(const WindowRect &r)
{
    return HC_Compute_Selection_By_Area(kPicture, nullptr, "v", r.left, r.right, r.bottom, r.top);
}

// Every triangle of every leaf, projected and tested against the area: the cost a pick without any
// acceleration pays. Returns the number of triangles hit.
long long bruteForce(const Scene &s, const Camera &camera, const WindowRect &r)
{
    const Matrix4 view = camera.worldToWindow();
    const AreaHitTest test(r);
    std::vector<Vec3> projected;
    long long hits = 0;
    for (std::size_t leaf = 0; leaf < s.leafPoints.size(); ++leaf) {
        const std::vector<float> &points = s.leafPoints[leaf];
        const Vec3 &t = s.translations[leaf];
        projected.resize(points.size() / 3);
        std::vector<bool> front(points.size() / 3);
        for (std::size_t v = 0; v < projected.size(); ++v) {
            const graphicsdb::Vec4 h =
                view.apply({points[3 * v] + t.x, points[3 * v + 1] + t.y, points[3 * v + 2] + t.z});
            front[v] = h.w > camera.minimumW();
            projected[v] = h.projected();
        }
        const std::vector<int> &faces = s.leafFaces[leaf];
        for (std::size_t f = 0; f < faces.size(); f += 4) {
            const int a = faces[f + 1], b = faces[f + 2], c = faces[f + 3];
            if (!front[a] || !front[b] || !front[c]) {
                continue;
            }
            const Vec3 triangle[3] = {projected[a], projected[b], projected[c]};
            NearestHit best;
            hits += test.testFace(triangle, 3, best) ? 1 : 0;
        }
    }
    return hits;
}

Camera workloadCamera(const Workload &w)
{
    return Camera(Vec3::fromDoubles(w.eye), {0, 0, 0}, {0, 0, 1}, w.fieldWidth, w.fieldHeight, Projection::Perspective);
}

void PickVersusBruteForce(benchmark::State &state, const Workload *w)
{
    const Scene &s = scene(*w);
    const Camera camera = workloadCamera(*w);
    const std::vector<Pixel> pixels = pickPixels();
    double pickSeconds = 0;
    double bruteSeconds = 0;
    long long picks = 0;
    long long agree = 0;
    long long pickHits = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        const WindowRect r = area(pixels[k]);
        k = (k + 1) % pixels.size();
        const auto t0 = std::chrono::steady_clock::now();
        const int entries = pick(r);
        const auto t1 = std::chrono::steady_clock::now();
        const long long triangles = bruteForce(s, camera, r);
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(entries);
        benchmark::DoNotOptimize(triangles);
        pickSeconds += std::chrono::duration<double>(t1 - t0).count();
        bruteSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++picks;
        pickHits += entries > 0 ? 1 : 0;
        agree += (entries > 0) == (triangles > 0) ? 1 : 0;
    }
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["pick_us"] = 1e6 * pickSeconds / static_cast<double>(picks);
    state.counters["brute_us"] = 1e6 * bruteSeconds / static_cast<double>(picks);
    state.counters["pick_over_brute"] = pickSeconds / bruteSeconds;
    state.counters["hit_fraction"] = static_cast<double>(pickHits) / static_cast<double>(picks);
    state.counters["agree_fraction"] = static_cast<double>(agree) / static_cast<double>(picks);
}

// The 1,000 workload picks alone, one per iteration.
void AreaPick(benchmark::State &state, const Workload *w)
{
    const Scene &s = scene(*w);
    const std::vector<Pixel> pixels = pickPixels();
    std::vector<WindowRect> areas;
    for (const Pixel &p : pixels) {
        areas.push_back(area(p));
    }
    long long hits = 0;
    long long picks = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        const int entries = pick(areas[k]);
        k = (k + 1) % areas.size();
        hits += entries > 0 ? 1 : 0;
        ++picks;
    }
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(picks);
    state.counters["build_s"] = s.buildSeconds;
    state.counters["first_pick_s"] = s.firstPickSeconds;
}

// The adapter's screen pick: selection, key lists, ranking through the host's Convert.
void AdapterPickVisual(benchmark::State &state, const Workload *w)
{
    const Scene &s = scene(*w);
    KavloHoops::View3DAdapterHoops adapter;
    adapter.GetSegmentManager()->SetPicture(kPicture);
    const std::vector<Pixel> pixels = pickPixels();
    long long hits = 0;
    long long picks = 0;
    std::size_t k = 0;
    for (auto _ : state) {
        KavloCore::RenderId picked;
        hits += adapter.PickVisual(pixels[k].x, pixels[k].y, picked) ? 1 : 0;
        k = (k + 1) % pixels.size();
        ++picks;
    }
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["hit_fraction"] = static_cast<double>(hits) / static_cast<double>(picks);
}

// The workload's 1,000 leaf boxes through the adapter's GetBox, with the workload's sanity sum.
void LeafBoxes(benchmark::State &state, const Workload *w)
{
    scene(*w);
    KavloHoops::View3DAdapterHoops adapter;
    adapter.GetSegmentManager()->SetPicture(kPicture);
    const int leaves = w->groups * w->leavesPerGroup;
    double sanity = 0;
    long long failures = 0;
    for (auto _ : state) {
        sanity = 0;
        for (int k = 0; k < kPickCount; ++k) {
            const int i = static_cast<int>((static_cast<long long>(k) * 7919) % leaves);
            const int g = i / w->leavesPerGroup;
            const KavloCore::RenderId path(
                {1, 1000ull + static_cast<unsigned long long>(g), 100000ull + static_cast<unsigned long long>(i)},
                KavloCore::RenderId::OriginDefault);
            KavloCore::VizBox box;
            if (!adapter.GetBox(path, box)) {
                ++failures;
                continue;
            }
            const double *lo = box.GetMin();
            const double *hi = box.GetMax();
            sanity += (k % 13 + 1) * (lo[0] + 2 * lo[1] + 3 * lo[2] + 5 * hi[0] + 7 * hi[1] + 11 * hi[2]);
        }
    }
    state.counters["sanity"] = sanity;
    state.counters["failures"] = static_cast<double>(failures);
    state.counters["us_per_box"] =
        benchmark::Counter(kPickCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Building the scene, then the first pick after it (boxes and shell hierarchies built on demand).
void BuildThenFirstPick(benchmark::State &state, const Workload *w)
{
    for (auto _ : state) {
        current.reset();
        const Scene &s = scene(*w);
        state.counters["build_s"] = s.buildSeconds;
        state.counters["first_pick_s"] = s.firstPickSeconds;
        state.counters["triangles"] = static_cast<double>(s.triangles);
    }
    // What one leaf's hierarchy costs per triangle.
    static const Sphere sphere;
    const graphicsdb::ShellBvh bvh(sphere.points.data(), static_cast<int>(sphere.points.size() / 3),
                                   sphere.faces.data(), static_cast<int>(sphere.faces.size()));
    state.counters["bvh_bytes_per_triangle"] = static_cast<double>(bvh.bytes()) / (sphere.faces.size() / 4.0);
}

BENCHMARK_CAPTURE(PickVersusBruteForce, small, &kSmall)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK_CAPTURE(PickVersusBruteForce, large, &kLarge)->Unit(benchmark::kMicrosecond)->Iterations(50);
BENCHMARK_CAPTURE(AreaPick, small, &kSmall)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AreaPick, large, &kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(AdapterPickVisual, large, &kLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LeafBoxes, small, &kSmall)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LeafBoxes, large, &kLarge)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BuildThenFirstPick, large, &kLarge)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
