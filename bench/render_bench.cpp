// Drawing a frame of about 1,000,000 triangles at 1024 x 768 with the graphics database's renderer, and
// a pick (the 9 x 9 pixel area selection the adapter runs) on the same scene in the same run.
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kPicture = "?Picture";
constexpr const char* kPicturePath = "/driver/view/picture";
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// 10 x 10 parts, each a wavy patch of 70 x 71 quads: 100 x 9,940 = 994,000 triangles.
constexpr int kParts = 10;
constexpr int kQuadsX = 70;
constexpr int kQuadsY = 71;

long long Triangles()
{
    return 2LL * kParts * kParts * kQuadsX * kQuadsY;
}

// One patch of the surface z = 0.05 sin(3x) cos(2y) over a square of the unit grid, with vertex normals.
void InsertPatch(double x0, double y0, double size)
{
    std::vector<float> points;
    std::vector<int> faces;
    const int nx = kQuadsX + 1;
    const int ny = kQuadsY + 1;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
            const double x = x0 + size * i / kQuadsX;
            const double y = y0 + size * j / kQuadsY;
            points.push_back(static_cast<float>(x));
            points.push_back(static_cast<float>(y));
            points.push_back(static_cast<float>(0.05 * std::sin(3 * x) * std::cos(2 * y)));
        }
    }
    for (int j = 0; j < kQuadsY; ++j) {
        for (int i = 0; i < kQuadsX; ++i) {
            const int a = j * nx + i;
            faces.insert(faces.end(), {3, a, a + 1, a + nx + 1, 3, a, a + nx + 1, a + nx});
        }
    }
    const HC_KEY shell = HC_Insert_Shell(nx * ny, points.data(), static_cast<int>(faces.size()), faces.data());
    HC_Open_Geometry(shell);
    for (int v = 0; v < nx * ny; ++v) {
        const double x = points[3 * static_cast<std::size_t>(v)];
        const double y = points[3 * static_cast<std::size_t>(v) + 1];
        HC_Open_Vertex(v);
        HC_Set_Normal(-0.15 * std::cos(3 * x) * std::cos(2 * y), 0.1 * std::sin(3 * x) * std::sin(2 * y), 1.0);
        HC_Close_Vertex();
    }
    HC_Close_Geometry();
}

void BuildScene()
{
    GraphicsDb_Reset();
    GraphicsDb_Define_Alias(kPicture, kPicturePath);
    GraphicsDb_Set_Window(kPicture, kWidth, kHeight);
    const double eye[3] = {0.3, -0.6, 3.0};
    const double target[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    GraphicsDb_Set_Camera(kPicture, eye, target, up, 2.2 * kWidth / kHeight, 2.2, "orthographic");
    HC_Open_Segment(kPicture);
    HC_Set_Visibility("edges = off, vertices = off");
    for (int p = 0; p < kParts * kParts; ++p) {
        HC_Open_Segment(std::to_string(p).c_str());
        HC_Set_Color_By_Value("faces", "RGB", 0.3 + 0.007 * p, 0.5, 0.8 - 0.005 * p);
        const double size = 2.0 / kParts;
        InsertPatch(-1.0 + size * (p % kParts), -1.0 + size * (p / kParts), size);
        HC_Close_Segment();
    }
    HC_Close_Segment();
}

struct SceneOnce {
    SceneOnce() { BuildScene(); }
};

void EnsureScene()
{
    static SceneOnce scene;
    (void)scene;
}

void BM_RenderMillionTriangles(benchmark::State& state)
{
    EnsureScene();
    std::vector<unsigned char> rgba(static_cast<std::size_t>(kWidth) * kHeight * 4);
    int ok = 1;
    for (auto _ : state) {
        ok &= GraphicsDb_Render(kPicture, nullptr, rgba.data(), kWidth, kHeight);
        benchmark::DoNotOptimize(rgba.data());
    }
    long long drawn = 0;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        drawn += rgba[i] != 255 || rgba[i + 1] != 255 || rgba[i + 2] != 255 ? 1 : 0;
    }
    if (ok != 1 || drawn == 0) {
        state.SkipWithError("the frame was not drawn");
    }
    state.counters["triangles"] = static_cast<double>(Triangles());
    state.counters["triangles_per_second"] =
        benchmark::Counter(static_cast<double>(Triangles()), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["drawn_pixels"] = static_cast<double>(drawn);
}
// Wall time: the frame is drawn on worker threads too, and the calling thread's CPU time would make
// the rate look higher than it is.
BENCHMARK(BM_RenderMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The pick window of the adapter: 4 pixels to each side of the pixel, in "local window".
void BM_PickOnSameScene(benchmark::State& state)
{
    EnsureScene();
    // The first selection builds the shells' hierarchies; a viewer pays that once per scene.
    const double halfX = 4.0 * 2.0 / (kWidth - 1);
    const double halfY = 4.0 * 2.0 / (kHeight - 1);
    HC_Compute_Selection_By_Area(kPicture, nullptr, "v", -1, 1, -1, 1);
    int hits = 0;
    int i = 0;
    for (auto _ : state) {
        // Pixels spread over the middle of the picture, where the surface shows.
        const double cx = -0.45 + 0.1 * (i % 10);
        const double cy = -0.45 + 0.1 * ((i / 10) % 10);
        ++i;
        hits += HC_Compute_Selection_By_Area(kPicture, nullptr, "v", cx - halfX, cx + halfX, cy - halfY, cy + halfY) > 0;
    }
    if (hits == 0) {
        state.SkipWithError("no pick hit the scene");
    }
    state.counters["hit_ratio"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PickOnSameScene)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
