// The whole stack on the benchmark workload (bench/workload): host interfaces -> adapter -> graphics
// database, at 10,000 and 1,000,000 triangles. Every figure sits beside the in-run baselines it is
// judged against (copying the mesh bytes, a brute-force ray test of every triangle), and the area
// picks are checked against a brute-force test of the same window for every one of the 1,000 pixels.
//
// Benchmarks are named "<Small|Large>/<what>"; --benchmark_filter=Small runs the small scene only.
// Per-operation figures are counters in microseconds (suffix _us); a failed check skips the benchmark
// with an error and makes the program exit with status 1.
#include "workload/AreaReference.h"
#include "workload/MemoryProbe.h"
#include "workload/RayReference.h"
#include "workload/Workload.h"
#include "workload/WorkloadScene.h"

#include "bridge/SegmentManager.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/Ray.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/SelectionHolder.h"
#include "kavlocore/VizBox.h"
#include "kavlocore/XmlReport.h"
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KavloBench::AreaReference;
using KavloBench::MemoryProbe;
using KavloBench::PickPixel;
using KavloBench::RayReference;
using KavloBench::Vec3d;
using KavloBench::Workload;
using KavloBench::WorkloadScene;
using KavloBench::WorkloadSize;
using Clock = std::chrono::steady_clock;

// The stated box sums carry float rounding: the exact sum of the float meshes' boxes is 46495.5786
// (small) and 45251.5786 (large), with single-precision corners 46495.5773 and 45251.5742; the
// workload states 46495.5718 and 45251.5729. A wrong box moves the sum by far more than this.
constexpr double kBoxSumTolerance = 1e-2;
constexpr double kSceneBoxTolerance = 1e-4;
// The ray pick starts a quarter pixel into its pixel, so that the adapter's truncation to whole
// pixels lands on the pixel itself.
constexpr double kRayPixelOffset = 0.25;

int failures = 0;

void fail(benchmark::State& state, const std::string& message)
{
    ++failures;
    state.SkipWithError(message.c_str());
}

double seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// ---- Shared state: the two workloads (host arrays), their references, the scene built last.

const Workload& workload(WorkloadSize size)
{
    static std::unique_ptr<Workload> workloads[2];
    auto& slot = workloads[size == WorkloadSize::Small ? 0 : 1];
    if (!slot) {
        slot = std::make_unique<Workload>(size);
    }
    return *slot;
}

const AreaReference& reference(WorkloadSize size)
{
    static std::unique_ptr<AreaReference> references[2];
    auto& slot = references[size == WorkloadSize::Small ? 0 : 1];
    if (!slot) {
        slot = std::make_unique<AreaReference>(workload(size));
    }
    return *slot;
}

// One scene at a time: a new one resets the graphics database, so the old adapter goes first.
class SceneCache {
public:
    static WorkloadScene& Get(WorkloadSize size)
    {
        if (!scene_ || scene_->GetWorkload().Size() != size || !scene_->Alive()) {
            Drop();
            auto scene = std::make_unique<WorkloadScene>(workload(size));
            scene->Build();
            scene_ = std::move(scene);
            picked_ = false;
        }
        return *scene_;
    }
    // A scene on which nothing has been asked yet (its lazy caches are still empty).
    static WorkloadScene& Fresh(WorkloadSize size)
    {
        if (picked_) {
            Drop();
        }
        return Get(size);
    }
    static void Adopt(std::unique_ptr<WorkloadScene> scene)
    {
        Drop();
        scene_ = std::move(scene);
        picked_ = false;
    }
    static void MarkUsed() { picked_ = true; }
    static void Drop() { scene_.reset(); }

private:
    static std::unique_ptr<WorkloadScene> scene_;
    static bool picked_;
};

std::unique_ptr<WorkloadScene> SceneCache::scene_;
bool SceneCache::picked_ = false;

// ---- Pick windows, in the picture's window coordinates (-1 .. 1, y up).

struct Window {
    double left, right, bottom, top;
};

// What the adapter asks for: "local pixels" (x - 4, y - 4) to (x + 4, y + 4) in "local window", clamped.
// The pixel convention is the library's own, so it is asked for the corners.
Window libraryWindow(const WorkloadScene& scene, const PickPixel& p)
{
    const int yTop = scene.LocalPixelY(p);
    const float a[3] = {static_cast<float>(p.x - Workload::kPickReach), static_cast<float>(yTop - Workload::kPickReach),
                        0.0f};
    const float b[3] = {static_cast<float>(p.x + Workload::kPickReach), static_cast<float>(yTop + Workload::kPickReach),
                        0.0f};
    float wa[3] = {}, wb[3] = {};
    HC_Compute_Coordinates(WorkloadScene::kPicture, "local pixels", a, "local window", wa);
    HC_Compute_Coordinates(WorkloadScene::kPicture, "local pixels", b, "local window", wb);
    auto clamp = [](float v) { return std::clamp(static_cast<double>(v), -1.0, 1.0); };
    return {clamp(wa[0]), clamp(wb[0]), clamp(wb[1]), clamp(wa[1])};
}

// The workload's own definition: the pixel rectangle [x - 4, x + 5] x [y - 4, y + 5] of pixel edges.
Window workloadWindow(const Workload& w, const PickPixel& p)
{
    const double width = w.Camera().Width();
    const double height = w.Camera().Height();
    return {2.0 * (p.x - Workload::kPickReach) / width - 1.0, 2.0 * (p.x + Workload::kPickReach + 1) / width - 1.0,
            2.0 * (p.y - Workload::kPickReach) / height - 1.0, 2.0 * (p.y + Workload::kPickReach + 1) / height - 1.0};
}

// Normalised device coordinates of the centre of a workload pixel.
void pixelCentre(const Workload& w, const PickPixel& p, double& x, double& y)
{
    x = 2.0 * (p.x + 0.5) / w.Camera().Width() - 1.0;
    y = 2.0 * (p.y + 0.5) / w.Camera().Height() - 1.0;
}

// ---- Timing of batches of single operations.

class OperationTimes {
public:
    void Add(double secondsTaken) { samples_.push_back(secondsTaken); }
    double Percentile(double fraction)
    {
        if (samples_.empty()) {
            return 0.0;
        }
        std::sort(samples_.begin(), samples_.end());
        const auto index = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples_.size()))) - 1;
        return samples_[std::min(index, samples_.size() - 1)];
    }
    double Mean() const
    {
        double total = 0.0;
        for (double s : samples_) {
            total += s;
        }
        return samples_.empty() ? 0.0 : total / static_cast<double>(samples_.size());
    }
    // Median, p99 and mean in microseconds, under the given prefix.
    void Report(benchmark::State& state, const std::string& prefix)
    {
        state.counters[prefix + "median_us"] = Percentile(0.5) * 1e6;
        state.counters[prefix + "p99_us"] = Percentile(0.99) * 1e6;
        state.counters[prefix + "mean_us"] = Mean() * 1e6;
    }

private:
    std::vector<double> samples_;
};

template <class Operation>
double timed(OperationTimes& times, Operation&& operation)
{
    const auto start = Clock::now();
    operation();
    const double taken = seconds(start, Clock::now());
    times.Add(taken);
    return taken;
}

// ---- Baselines

void copyMesh(const Workload& w, unsigned char* out)
{
    for (int leaf = 0; leaf < w.LeafCount(); ++leaf) {
        const KavloBench::LeafMesh& mesh = w.Mesh(leaf);
        const std::size_t p = mesh.positions.size() * sizeof(float);
        const std::size_t n = mesh.normals.size() * sizeof(float);
        const std::size_t i = mesh.indices.size() * sizeof(std::uint32_t);
        std::memcpy(out, mesh.positions.data(), p);
        std::memcpy(out + p, mesh.normals.data(), n);
        std::memcpy(out + p + n, mesh.indices.data(), i);
        out += p + n + i;
    }
}

void BM_CopyMeshFresh(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    const std::size_t bytes = w.MeshBytes();
    for (auto _ : state) {
        const auto start = Clock::now();
        auto* buffer = static_cast<unsigned char*>(std::malloc(bytes));
        copyMesh(w, buffer);
        benchmark::DoNotOptimize(buffer);
        benchmark::ClobberMemory();
        state.SetIterationTime(seconds(start, Clock::now()));
        std::free(buffer);
    }
    state.counters["mesh_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<long long>(bytes) * state.iterations());
}

void BM_CopyMeshWarm(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    const std::size_t bytes = w.MeshBytes();
    std::vector<unsigned char> buffer(bytes, 1);
    for (auto _ : state) {
        copyMesh(w, buffer.data());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.counters["mesh_bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<long long>(bytes) * state.iterations());
}

// One pick answered by testing every triangle: the ray from the eye through the centre of pick 0.
void BM_RayBruteForce(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    double x = 0.0, y = 0.0;
    pixelCentre(w, w.PickPixels().front(), x, y);
    const Vec3d direction = w.Camera().RayDirection(x, y);
    RayReference::Hit hit;
    for (auto _ : state) {
        hit = RayReference::Nearest(w, w.Camera().Eye(), direction);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["triangles"] = static_cast<double>(hit.tested);
    state.counters["leaf"] = hit.leaf;
    if (hit.leaf != w.Expected().firstPickLeaf) {
        fail(state, "brute-force ray of pick 0 hits leaf " + std::to_string(hit.leaf) + ", expected " +
                        std::to_string(w.Expected().firstPickLeaf));
    }
}

// The workload's own hit counts, from the brute-force references: checks the generator and camera.
void BM_ReferenceHits(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    const AreaReference& ref = reference(size);
    int rayHits = 0, areaHits = 0;
    for (auto _ : state) {
        rayHits = 0;
        areaHits = 0;
        for (const PickPixel& p : w.PickPixels()) {
            double x = 0.0, y = 0.0;
            pixelCentre(w, p, x, y);
            rayHits += ref.PointHit(x, y) ? 1 : 0;
            const Window win = workloadWindow(w, p);
            areaHits += ref.AreaHit(win.left, win.right, win.bottom, win.top) ? 1 : 0;
        }
    }
    state.counters["ray_hits"] = rayHits;
    state.counters["area_hits"] = areaHits;
    if (!ref.AllBeyondNear()) {
        fail(state, "a vertex lies before the near plane");
    } else if (rayHits != w.Expected().rayHits || areaHits != w.Expected().areaHits) {
        fail(state, "reference hits " + std::to_string(rayHits) + "/" + std::to_string(areaHits) + ", expected " +
                        std::to_string(w.Expected().rayHits) + "/" + std::to_string(w.Expected().areaHits));
    }
}

// ---- Build and teardown

void BM_Build(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    double heapAdded = 0.0, peakAdded = 0.0;
    for (auto _ : state) {
        SceneCache::Drop();   // a new scene resets the database: the old adapter goes first
        auto scene = std::make_unique<WorkloadScene>(w);
        const std::size_t heapBefore = MemoryProbe::HeapInUse();
        const std::size_t residentBefore = MemoryProbe::Resident();
        const bool peakReset = MemoryProbe::ResetPeak();
        const auto start = Clock::now();
        scene->Build();
        state.SetIterationTime(seconds(start, Clock::now()));
        heapAdded = static_cast<double>(MemoryProbe::HeapInUse()) - static_cast<double>(heapBefore);
        peakAdded = peakReset ? static_cast<double>(MemoryProbe::PeakResident()) - static_cast<double>(residentBefore)
                              : 0.0;
        SceneCache::Adopt(std::move(scene));   // the last one serves the queries that follow
    }
    const double meshBytes = static_cast<double>(w.MeshBytes());
    state.counters["triangles"] = static_cast<double>(w.TriangleCount());
    state.counters["heap_added_bytes"] = heapAdded;
    state.counters["heap_added_per_mesh_byte"] = heapAdded / meshBytes;
    state.counters["peak_rss_added_bytes"] = peakAdded;
    state.counters["peak_rss_added_per_mesh_byte"] = peakAdded / meshBytes;
}

void BM_ClearAllAndDestroy(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    SceneCache::Drop();
    OperationTimes clear, destroy;
    for (auto _ : state) {
        auto scene = std::make_unique<WorkloadScene>(w);
        scene->Build();
        const auto start = Clock::now();
        scene->Adapter().ClearAll();
        const auto cleared = Clock::now();
        scene.reset();
        const auto destroyed = Clock::now();
        clear.Add(seconds(start, cleared));
        destroy.Add(seconds(cleared, destroyed));
        state.SetIterationTime(seconds(start, destroyed));
    }
    state.counters["clear_all_ms"] = clear.Percentile(0.5) * 1e3;
    state.counters["destroy_ms"] = destroy.Percentile(0.5) * 1e3;
}

// ---- Picks

// The 1,000 area picks through PickVisual: per-pick times, hits, and hit or miss against brute force.
// firstOnly: on a scene where nothing was asked yet, so the pass includes building the lazy caches.
void runAreaPicks(benchmark::State& state, WorkloadSize size, bool firstOnly)
{
    const Workload& w = workload(size);
    const AreaReference& ref = reference(size);
    WorkloadScene& scene = firstOnly ? SceneCache::Fresh(size) : SceneCache::Get(size);
    SceneCache::MarkUsed();
    OperationTimes times;
    int hits = 0, disagreements = 0, wrongPaths = 0, sameAsRay = 0;
    std::string firstDisagreement;
    double firstPass = 0.0;
    for (auto _ : state) {
        hits = 0;
        disagreements = 0;
        wrongPaths = 0;
        const auto passStart = Clock::now();
        for (std::size_t k = 0; k < w.PickPixels().size(); ++k) {
            const PickPixel& p = w.PickPixels()[k];
            KavloCore::RenderId picked;
            bool hit = false;
            const int yTop = scene.LocalPixelY(p);
            timed(times, [&] { hit = scene.Adapter().PickVisual(p.x, yTop, picked); });
            hits += hit ? 1 : 0;
            const int leaf = hit ? scene.LeafOfPath(picked) : -1;
            if (hit && (leaf < 0 || !(picked == scene.ItemPath(leaf)))) {
                ++wrongPaths;
            }
            if (k == 0) {
                sameAsRay = leaf == w.Expected().firstPickLeaf ? 1 : 0;
            }
            const Window win = libraryWindow(scene, p);
            if (hit != ref.AreaHit(win.left, win.right, win.bottom, win.top)) {
                if (disagreements++ == 0) {
                    firstDisagreement = "pick " + std::to_string(k) + " at (" + std::to_string(p.x) + ", " +
                                        std::to_string(p.y) + "): library " + (hit ? "hit" : "miss");
                }
            }
        }
        if (firstPass == 0.0) {
            firstPass = seconds(passStart, Clock::now());
        }
    }
    times.Report(state, "pick_");
    state.counters["first_pass_ms"] = firstPass * 1e3;
    state.counters["hits"] = hits;
    state.counters["expected_area_hits"] = w.Expected().areaHits;
    state.counters["pick0_is_ray_leaf"] = sameAsRay;
    state.counters["disagreements"] = disagreements;
    if (disagreements > 0) {
        fail(state, std::to_string(disagreements) + " area picks disagree with brute force; first: " +
                        firstDisagreement);
    } else if (wrongPaths > 0) {
        fail(state, std::to_string(wrongPaths) + " picks name no triangle set of the workload");
    }
}

void BM_FirstPicks(benchmark::State& state, WorkloadSize size)
{
    runAreaPicks(state, size, true);
}

void BM_PickVisual(benchmark::State& state, WorkloadSize size)
{
    runAreaPicks(state, size, false);
}

void BM_PickPointOnModel(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    OperationTimes times;
    int hits = 0, offLeaf = 0;
    for (auto _ : state) {
        hits = 0;
        offLeaf = 0;
        for (const PickPixel& p : w.PickPixels()) {
            float x = 0.0f, y = 0.0f, z = 0.0f;
            bool hit = false;
            timed(times, [&] { hit = scene.Adapter().PickPointOnModel(p.x, scene.LocalPixelY(p), x, y, z); });
            if (hit) {
                ++hits;
                // The model point lies on some leaf's sphere, so inside the scene's box.
                const auto& half = w.Expected().sceneHalfExtent;
                if (std::fabs(x) > half[0] + 1e-3 || std::fabs(y) > half[1] + 1e-3 || std::fabs(z) > half[2] + 1e-3) {
                    ++offLeaf;
                }
            }
        }
    }
    times.Report(state, "pick_");
    state.counters["hits"] = hits;
    if (offLeaf > 0) {
        fail(state, std::to_string(offLeaf) + " model points lie outside the scene");
    }
}

// PickVisual with a ray: its start point shows inside the pick pixel.
void BM_PickVisualRay(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    const Vec3d eye = w.Camera().Eye();
    std::vector<KavloCore::Ray> rays;
    for (const PickPixel& p : w.PickPixels()) {
        // The world point on the target plane that shows a quarter pixel into the pick pixel, in the
        // library's own pixel convention, and the ray from the eye through it.
        const float pixel[3] = {static_cast<float>(p.x + kRayPixelOffset),
                                static_cast<float>(scene.LocalPixelY(p) + kRayPixelOffset), 0.0f};
        float start[3] = {};
        HC_Compute_Coordinates(WorkloadScene::kPicture, "local pixels", pixel, "world", start);
        const Vec3d d = Vec3d{start[0], start[1], start[2]} - eye;
        const float direction[3] = {static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z)};
        rays.emplace_back(start, direction);
    }
    OperationTimes times;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const KavloCore::Ray& ray : rays) {
            KavloCore::RenderId picked;
            bool hit = false;
            timed(times, [&] { hit = scene.Adapter().PickVisual(ray, picked); });
            hits += hit ? 1 : 0;
        }
    }
    times.Report(state, "pick_");
    state.counters["hits"] = hits;
}

// ---- Boxes

void BM_GetBoxLeaves(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    std::vector<KavloCore::RenderId> paths;
    for (int leaf : w.BoxQueryLeaves()) {
        paths.push_back(scene.LeafPath(leaf));
    }
    OperationTimes times;
    double sum = 0.0;
    int failed = 0;
    for (auto _ : state) {
        sum = 0.0;
        failed = 0;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            KavloCore::VizBox box;
            bool ok = false;
            timed(times, [&] { ok = scene.Adapter().GetBox(paths[k], box); });
            failed += ok ? 0 : 1;
            const double b[6] = {box.GetMin()[0], box.GetMin()[1], box.GetMin()[2],
                                 box.GetMax()[0], box.GetMax()[1], box.GetMax()[2]};
            sum += Workload::BoxSumTerm(static_cast<int>(k), b);
        }
    }
    times.Report(state, "box_");
    state.counters["box_sum"] = sum;
    state.counters["expected_box_sum"] = w.Expected().boxSum;
    if (failed > 0) {
        fail(state, std::to_string(failed) + " GetBox calls failed");
    } else if (std::fabs(sum - w.Expected().boxSum) > kBoxSumTolerance) {
        std::ostringstream text;
        text.precision(10);
        text << "box sum " << sum << ", expected " << w.Expected().boxSum;
        fail(state, text.str());
    }
}

void BM_GetBoxScene(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    const KavloCore::RenderId root({WorkloadScene::kRootId}, KavloCore::RenderId::OriginVisual);
    KavloCore::VizBox box;
    bool ok = false;
    for (auto _ : state) {
        ok = scene.Adapter().GetBox(root, box);
        benchmark::DoNotOptimize(box);
    }
    const auto& half = w.Expected().sceneHalfExtent;
    double worst = 0.0;
    for (int a = 0; a < 3; ++a) {
        worst = std::max({worst, std::fabs(box.GetMin()[a] + half[static_cast<std::size_t>(a)]),
                          std::fabs(box.GetMax()[a] - half[static_cast<std::size_t>(a)])});
    }
    state.counters["box_error"] = worst;
    if (!ok || worst > kSceneBoxTolerance) {
        fail(state, "scene box is off by " + std::to_string(worst));
    }
}

// ---- Marking: highlight, selection, hiding

// The items of the box queries: distinct on the large scene, the 100 leaves ten times over on the small.
std::vector<KavloCore::RenderId> markedItems(WorkloadScene& scene, bool distinct)
{
    std::vector<KavloCore::RenderId> items;
    std::set<int> seen;
    for (int leaf : scene.GetWorkload().BoxQueryLeaves()) {
        if (!distinct || seen.insert(leaf).second) {
            items.push_back(scene.ItemPath(leaf));
        }
    }
    return items;
}

// Highlighting and hiding compare the same work at both sizes: the leaves of the first 100 box queries
// (all the small scene has, 100 leaves spread over the large one), each visited ten times in query order.
// Over all 1,000 queries the small scene revisits its 100 leaves, whose data stays in the caches, while the
// large one visits 1,000 distinct leaves, each cold; that pass is timed too and reported apart
// ("..._all_queries_"), so what a cold leaf costs stays in view.
constexpr std::size_t kEqualWorkLeaves = 100;

std::vector<int> equalWorkLeaves(const Workload& w)
{
    const std::vector<int>& queries = w.BoxQueryLeaves();
    std::vector<int> leaves;
    for (std::size_t k = 0; k < queries.size(); ++k) {
        leaves.push_back(queries[k % std::min(kEqualWorkLeaves, queries.size())]);
    }
    return leaves;
}

void BM_HighlightUnHighlight(benchmark::State& state, WorkloadSize size)
{
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    std::vector<KavloCore::RenderId> items;
    for (int leaf : equalWorkLeaves(scene.GetWorkload())) {
        items.push_back(scene.ItemPath(leaf));
    }
    const std::vector<KavloCore::RenderId> allQueries = markedItems(scene, false);
    KavloCore::SelectionHolder& holder = *scene.Adapter().GetSelectionHolder();
    OperationTimes highlight, unhighlight, firstHighlight, highlightAll, unhighlightAll;
    int wrong = 0;
    auto markAndUnmark = [&](const KavloCore::RenderId& id, OperationTimes& on, OperationTimes* off) {
        timed(on, [&] { scene.Adapter().Highlight(id); });
        wrong += holder.Count() == 1 && holder.Contains(id) ? 0 : 1;
        if (off != nullptr) {
            timed(*off, [&] { scene.Adapter().UnHighlight(id); });
        } else {
            scene.Adapter().UnHighlight(id);
        }
        wrong += holder.IsEmpty() ? 0 : 1;
    };
    // The first highlight under a home segment also makes its highlight segment, which later ones
    // reuse: the first highlight of each item is timed apart.
    for (const KavloCore::RenderId& id : markedItems(scene, true)) {
        markAndUnmark(id, firstHighlight, nullptr);
    }
    for (auto _ : state) {
        for (const KavloCore::RenderId& id : items) {
            markAndUnmark(id, highlight, &unhighlight);
        }
        for (const KavloCore::RenderId& id : allQueries) {
            markAndUnmark(id, highlightAll, &unhighlightAll);
        }
    }
    highlight.Report(state, "highlight_");
    unhighlight.Report(state, "unhighlight_");
    firstHighlight.Report(state, "first_highlight_");
    highlightAll.Report(state, "highlight_all_queries_");
    unhighlightAll.Report(state, "unhighlight_all_queries_");
    if (wrong > 0) {
        fail(state, std::to_string(wrong) + " highlight states wrong");
    }
}

void BM_Select(benchmark::State& state, WorkloadSize size)
{
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    const std::vector<KavloCore::RenderId> items = markedItems(scene, true);
    KavloCore::SelectionHolder& holder = *scene.Adapter().GetSelectionHolder();
    // The host's selection holder is a list, so a Select costs more as the selection grows: the first
    // 100 (all the small scene has) compare the two sizes at equal selection size.
    constexpr std::size_t kEqualCount = 100;
    OperationTimes select, firstHundred, unselectAll;
    int wrong = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const double taken = timed(select, [&] { scene.Adapter().Select(items[i]); });
            if (i < kEqualCount) {
                firstHundred.Add(taken);
            }
        }
        wrong += holder.Count() == static_cast<int>(items.size()) ? 0 : 1;
        timed(unselectAll, [&] { scene.Adapter().UnSelect(); });
        wrong += holder.IsEmpty() ? 0 : 1;
    }
    select.Report(state, "select_");
    firstHundred.Report(state, "select_first100_");
    state.counters["selected"] = static_cast<double>(items.size());
    state.counters["unselect_all_ms"] = unselectAll.Percentile(0.5) * 1e3;
    if (wrong > 0) {
        fail(state, std::to_string(wrong) + " selection states wrong");
    }
}

void BM_HideShow(benchmark::State& state, WorkloadSize size)
{
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    std::vector<KavloCore::RenderId> segments, allQueries;
    for (int leaf : equalWorkLeaves(scene.GetWorkload())) {
        segments.push_back(scene.LeafPath(leaf));
    }
    for (int leaf : scene.GetWorkload().BoxQueryLeaves()) {
        allQueries.push_back(scene.LeafPath(leaf));
    }
    KavloCore::IViewDoUndoStrategy& hide = *scene.Adapter().GetHideStrategy();
    OperationTimes hideTimes, showTimes, hideAll, showAll;
    int wrong = 0;
    auto hideAndShow = [&](const KavloCore::RenderId& path, OperationTimes& hideTo, OperationTimes& showTo) {
        bool hidden = false, shown = false;
        timed(hideTo, [&] { hidden = hide.Do(path); });
        wrong += hidden && hide.IsDone(path) ? 0 : 1;
        timed(showTo, [&] { shown = hide.Undo(path); });
        wrong += shown && !hide.IsDone(path) ? 0 : 1;
    };
    for (auto _ : state) {
        for (const KavloCore::RenderId& path : segments) {
            hideAndShow(path, hideTimes, showTimes);
        }
        for (const KavloCore::RenderId& path : allQueries) {
            hideAndShow(path, hideAll, showAll);
        }
    }
    hideTimes.Report(state, "hide_");
    showTimes.Report(state, "show_");
    hideAll.Report(state, "hide_all_queries_");
    showAll.Report(state, "show_all_queries_");
    if (wrong > 0) {
        fail(state, std::to_string(wrong) + " hide states wrong");
    }
}

// ---- Diagnostics

void BM_SegmentReport(benchmark::State& state, WorkloadSize size)
{
    WorkloadScene& scene = SceneCache::Get(size);
    SceneCache::MarkUsed();
    std::size_t length = 0;
    for (auto _ : state) {
        KavloCore::XmlReport report;
        scene.Adapter().GetSegmentManager()->GetSegmentReport(static_cast<long long>(WorkloadScene::kRootId), report);
        length = report.GetText().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["report_bytes"] = static_cast<double>(length);
    if (length == 0) {
        fail(state, "empty segment report");
    }
}

// ---- Drawing

#ifdef KAVLO_BENCH_HAS_RENDER
void BM_RenderFrame(benchmark::State& state, WorkloadSize size)
{
    const Workload& w = workload(size);
    SceneCache::Get(size);
    SceneCache::MarkUsed();
    const int width = w.Camera().Width();
    const int height = w.Camera().Height();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const double background[3] = {1.0, 1.0, 1.0};
    int ok = 1;
    for (auto _ : state) {
        ok &= GraphicsDb_Render(WorkloadScene::kPicture, background, rgba.data(), width, height);
        benchmark::DoNotOptimize(rgba.data());
    }
    // Pixels that show something: not the white background.
    long long drawn = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        drawn += rgba[i] != 255 || rgba[i + 1] != 255 || rgba[i + 2] != 255 ? 1 : 0;
    }
    state.counters["drawn_pixels"] = static_cast<double>(drawn);
    // The frame's bytes by 64-bit FNV-1a, so that a change to the renderer shows whether it kept the
    // pixels; a double holds the low 52 bits exactly.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char byte : rgba) {
        hash = (hash ^ byte) * 1099511628211ull;
    }
    state.counters["frame_hash"] = static_cast<double>(hash & ((std::uint64_t{1} << 52) - 1));
    if (ok != 1 || drawn == 0) {
        fail(state, "the frame was not drawn");
    }
}
#endif

// ---- Registration

struct Entry {
    const char* name;
    void (*function)(benchmark::State&, WorkloadSize);
    int smallIterations;
    int largeIterations;
    bool manualTime;
};

// In run order: baselines, the build (which leaves its last scene for the queries), the queries, and
// the teardown, which builds scenes of its own.
const Entry kEntries[] = {
    {"CopyMeshFresh", BM_CopyMeshFresh, 200, 20, true},
    {"CopyMeshWarm", BM_CopyMeshWarm, 200, 20, false},
    {"RayBruteForce", BM_RayBruteForce, 200, 10, false},
    {"ReferenceHits", BM_ReferenceHits, 1, 1, false},
    {"Build", BM_Build, 10, 3, true},
    {"FirstPicks", BM_FirstPicks, 1, 1, false},
    {"PickVisual", BM_PickVisual, 5, 5, false},
    {"PickPointOnModel", BM_PickPointOnModel, 3, 3, false},
    {"PickVisualRay", BM_PickVisualRay, 3, 3, false},
    {"GetBoxLeaves", BM_GetBoxLeaves, 5, 5, false},
    {"GetBoxScene", BM_GetBoxScene, 200, 20, false},
    {"HighlightUnHighlight", BM_HighlightUnHighlight, 3, 3, false},
    {"Select", BM_Select, 3, 3, false},
    {"HideShow", BM_HideShow, 3, 3, false},
#ifdef KAVLO_BENCH_HAS_RENDER
    {"RenderFrame", BM_RenderFrame, 5, 3, false},
#endif
    {"SegmentReport", BM_SegmentReport, 3, 2, false},
    {"ClearAllAndDestroy", BM_ClearAllAndDestroy, 5, 2, true},
};

void registerAll()
{
    for (WorkloadSize size : {WorkloadSize::Small, WorkloadSize::Large}) {
        const bool small = size == WorkloadSize::Small;
        for (const Entry& entry : kEntries) {
            const std::string name = std::string(small ? "Small/" : "Large/") + entry.name;
            auto* bench = benchmark::RegisterBenchmark(name.c_str(), entry.function, size);
            bench->Iterations(small ? entry.smallIterations : entry.largeIterations)->Unit(benchmark::kMillisecond);
            if (entry.manualTime) {
                bench->UseManualTime();
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SceneCache::Drop();
    return failures == 0 ? 0 : 1;
}
