#pragma once

#include "bridge/View3DAdapterHoops.h"
#include "workload/BenchView3D.h"
#include "workload/Workload.h"

#include "kavlocore/RenderId.h"

#include <memory>

namespace KavloBench {

// The workload built in the library through the host interfaces: a fresh graphics database with the
// picture "?Picture" (window and perspective camera of the workload), an adapter whose host view opens
// the root node, and a build through the adapter's node operations and its geometry-item factory:
// root (node 1) -> group nodes -> leaf nodes, each leaf a grouping node with its translation as a
// transform attribute and one triangle set.
class WorkloadScene {
public:
    static constexpr const char* kPicture = "?Picture";
    static constexpr const char* kPicturePath = "/driver/view/picture";
    static constexpr unsigned long long kRootId = 1;

    explicit WorkloadScene(const Workload& workload);
    ~WorkloadScene();
    WorkloadScene(const WorkloadScene&) = delete;
    WorkloadScene& operator=(const WorkloadScene&) = delete;

    // Turns the host arrays into the library's scene graph.
    void Build();
    // The host clears its model, then destroys the adapter.
    void ClearAndDestroy();
    bool Alive() const { return adapter_ != nullptr; }

    const Workload& GetWorkload() const { return workload_; }
    KavloHoops::View3DAdapterHoops& Adapter() { return *adapter_; }

    static unsigned long long GroupId(int group) { return 100 + static_cast<unsigned long long>(group); }
    static unsigned long long LeafId(int leaf) { return 1000000 + static_cast<unsigned long long>(leaf); }
    static unsigned long long ItemId(int leaf) { return 2000000 + static_cast<unsigned long long>(leaf); }
    // Key path of a leaf's segment and of its triangle set, below the picture.
    KavloCore::RenderId LeafPath(int leaf) const;
    KavloCore::RenderId ItemPath(int leaf) const;
    // The leaf a picked path names, or -1 when it names none of the workload's leaves.
    int LeafOfPath(const KavloCore::RenderId& path) const;

    // The workload pixel (y from the bottom) in the picture's "local pixels" (y from the top).
    int LocalPixelY(const PickPixel& pixel) const;

private:
    void prepareDatabase();
    void buildLeaf(int leaf);

    const Workload& workload_;
    std::unique_ptr<KavloHoops::View3DAdapterHoops> adapter_;
    std::unique_ptr<BenchView3D> view_;
};

} // namespace KavloBench
