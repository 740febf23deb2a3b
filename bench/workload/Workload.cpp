/*
 * Derives the complete benchmark input from one of two constant size definitions. The constructor
 * copies the sphere into every leaf, places the leaves on a grid, then draws the pick pixels and
 * box queries; afterwards the accessors only read. The sequences are deterministic, so runs can be
 * compared with the expected figures stored beside each size.
 */
#include "workload/Workload.h"

#include "workload/SplitMix64.h"

#include <cstdint>

namespace KavloBench {

namespace {

constexpr int kViewportWidth = 1024;
constexpr int kViewportHeight = 768;
constexpr double kVerticalFov = 30.0;
constexpr std::uint64_t kPickSeed = 20240601;
// 7919 shares no factor with 100 or 10,000. With 100 leaves the queries go 0, 19, 38, ... and
// visit each leaf ten times; with 10,000 leaves all 1,000 queries hit different leaves.
constexpr int kBoxQueryStride = 7919;

struct SizeDefinition {
    const char* name;
    int groups, leavesPerGroup, nx, ny, nz;
    Vec3d eye;
    double nearPlane, farPlane;
    WorkloadExpectations expected;
};

// Groups times leaves per group must equal nx * ny * nz, here 10 * 10 = 5 * 5 * 4. The half extent
// in x is 2 + 0.4; in y it is 2 + 0.4 * sin(72 degrees) = 2.3804, as no slice points along y.
const SizeDefinition kSmall = {"Small", 10, 10, 5, 5, 4, {6.0, -9.0, 4.7}, 1.0, 100.0,
                               {501, 543, 64, 46495.5718, {2.4, 2.3804, 1.9}}};
const SizeDefinition kLarge = {"Large", 100, 100, 25, 20, 20, {32.0, -48.0, 25.0}, 1.0, 500.0,
                               {491, 516, 6224, 45251.5729, {12.4, 9.8804, 9.9}}};

const SizeDefinition& definition(WorkloadSize size)
{
    return size == WorkloadSize::Small ? kSmall : kLarge;
}

WorkloadCamera makeCamera(const SizeDefinition& d)
{
    return WorkloadCamera(d.eye, {0.0, 0.0, 0.0}, {0.0, 0.0, 1.0}, kVerticalFov, d.nearPlane, d.farPlane,
                          kViewportWidth, kViewportHeight);
}

// Grid cell centre of one axis: the pitch is 1 and the grid is centred on the origin.
float cellCentre(int index, int count)
{
    // Dividing by 2.0 keeps the half for even counts: index 0 of 5 gives -2, index 0 of 4 gives
    // -1.5.
    return static_cast<float>(index - (count - 1) / 2.0);
}

} // namespace

Workload::Workload(WorkloadSize size)
    : size_(size),
      groups_(definition(size).groups),
      leavesPerGroup_(definition(size).leavesPerGroup),
      nx_(definition(size).nx),
      ny_(definition(size).ny),
      nz_(definition(size).nz),
      camera_(makeCamera(definition(size))),
      expected_(definition(size).expected)
{
    const int leaves = LeafCount();
    const LeafMesh sphere = LeafMesh::Sphere();
    // Every leaf holds its own copy: nothing is instanced or shared.
    meshes_.assign(static_cast<std::size_t>(leaves), sphere);
    translations_.reserve(static_cast<std::size_t>(leaves));
    for (int i = 0; i < leaves; ++i) {
        // x runs fastest, then y, then z: leaf 37 of the small size is cell (2, 2, 1), centred at
        // (0, 0, -0.5).
        const int ix = i % nx_;
        const int iy = (i / nx_) % ny_;
        const int iz = i / (nx_ * ny_);
        translations_.push_back({cellCentre(ix, nx_), cellCentre(iy, ny_), cellCentre(iz, nz_)});
    }

    SplitMix64 random(kPickSeed);
    pickPixels_.reserve(kPickCount);
    for (int k = 0; k < kPickCount; ++k) {
        // Each pixel takes two draws, x before y; swapping them or adding a draw changes every
        // later pixel and so the expected hits.
        const int x = static_cast<int>(random.Next() % static_cast<std::uint64_t>(kViewportWidth));
        const int y = static_cast<int>(random.Next() % static_cast<std::uint64_t>(kViewportHeight));
        pickPixels_.push_back({x, y});
    }

    boxQueryLeaves_.reserve(kBoxQueryCount);
    for (int k = 0; k < kBoxQueryCount; ++k) {
        boxQueryLeaves_.push_back(static_cast<int>((static_cast<long long>(k) * kBoxQueryStride) % leaves));
    }
}

const char* Workload::Name() const
{
    return definition(size_).name;
}

long long Workload::TriangleCount() const
{
    long long total = 0;
    for (const LeafMesh& mesh : meshes_) {
        total += mesh.TriangleCount();
    }
    return total;
}

long long Workload::PointCount() const
{
    long long total = 0;
    for (const LeafMesh& mesh : meshes_) {
        total += mesh.PointCount();
    }
    return total;
}

std::size_t Workload::MeshBytes() const
{
    std::size_t total = 0;
    for (const LeafMesh& mesh : meshes_) {
        total += mesh.Bytes();
    }
    return total;
}

double Workload::BoxSumTerm(int k, const double box[6])
{
    const double weighted = box[0] + 2.0 * box[1] + 3.0 * box[2] + 5.0 * box[3] + 7.0 * box[4] + 11.0 * box[5];
    // The factor cycles through 1 .. 13 (k = 14 gives 2), so the sum depends on which query a box
    // belongs to.
    return static_cast<double>(k % 13 + 1) * weighted;
}

} // namespace KavloBench
