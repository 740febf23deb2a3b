#pragma once

#include "workload/LeafMesh.h"
#include "workload/WorkloadCamera.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace KavloBench {

enum class WorkloadSize { Small, Large };

// A pick pixel: x from the left, y from the bottom row (the workload's convention).
struct PickPixel {
    int x, y;
};

// What a correct implementation answers on the workload (its definition states these figures).
struct WorkloadExpectations {
    int rayHits;
    int areaHits;
    int firstPickLeaf;
    double boxSum;
    std::array<double, 3> sceneHalfExtent;
};

// The benchmark workload, rebuilt bit for bit: groups of leaves, every leaf with its own copy of the
// sphere mesh and a translation to its grid cell; the perspective camera; the 1,000 pick pixels; the
// 1,000 box queries. Host arrays only: building the library's scene from them is WorkloadScene's job.
class Workload {
public:
    static constexpr int kPickCount = 1000;
    static constexpr int kBoxQueryCount = 1000;
    static constexpr int kPickReach = 4;   // the area pick reaches 4 pixels to each side

    explicit Workload(WorkloadSize size);

    WorkloadSize Size() const { return size_; }
    const char* Name() const;
    int Groups() const { return groups_; }
    int LeavesPerGroup() const { return leavesPerGroup_; }
    int LeafCount() const { return groups_ * leavesPerGroup_; }
    long long TriangleCount() const;
    long long PointCount() const;
    // Positions, normals and indices of every leaf.
    std::size_t MeshBytes() const;

    const LeafMesh& Mesh(int leaf) const { return meshes_[static_cast<std::size_t>(leaf)]; }
    const std::array<float, 3>& Translation(int leaf) const { return translations_[static_cast<std::size_t>(leaf)]; }
    const WorkloadCamera& Camera() const { return camera_; }
    const std::vector<PickPixel>& PickPixels() const { return pickPixels_; }
    // Leaf of box query k: (k * 7919) mod N.
    const std::vector<int>& BoxQueryLeaves() const { return boxQueryLeaves_; }
    const WorkloadExpectations& Expected() const { return expected_; }

    // The sanity sum of the box queries: sum of (k mod 13 + 1) * (b0 + 2 b1 + 3 b2 + 5 b3 + 7 b4 + 11 b5).
    static double BoxSumTerm(int k, const double box[6]);

private:
    WorkloadSize size_;
    int groups_, leavesPerGroup_;
    int nx_, ny_, nz_;
    std::vector<LeafMesh> meshes_;
    std::vector<std::array<float, 3>> translations_;
    WorkloadCamera camera_;
    std::vector<PickPixel> pickPixels_;
    std::vector<int> boxQueryLeaves_;
    WorkloadExpectations expected_;
};

} // namespace KavloBench
