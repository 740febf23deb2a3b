/*
 * Sets up the graphics database, connects an adapter to its host view and feeds the workload
 * through them as groups and leaves. Node ids are computed from group and leaf numbers, so paths
 * can be built and decoded without a lookup table. Build comes after construction and before
 * ClearAndDestroy, which leaves the scene without an adapter. The workload is held by reference
 * and must outlive the scene.
 */
#include "workload/WorkloadScene.h"

#include "bridge/SegmentManager.h"
#include "graphicsdb/embedding.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/AGeometryItemTriangleSet.h"
#include "kavlocore/AttributeTransform.h"

#include <stdexcept>
#include <string>

namespace KavloBench {

namespace {

constexpr const char* kPerspective = "perspective";
constexpr int kSeparateTriangles = 1;
const KavloCore::WideString kGroupName = u"group";
const KavloCore::WideString kLeafName = u"leaf";

void require(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error("workload scene: " + what);
    }
}

} // namespace

WorkloadScene::WorkloadScene(const Workload& workload) : workload_(workload)
{
    // The picture passed to SetPicture below gets its alias, window and camera here, so this comes
    // first.
    prepareDatabase();
    adapter_ = std::make_unique<KavloHoops::View3DAdapterHoops>();
    view_ = std::make_unique<BenchView3D>(*adapter_);
    adapter_->SetView3D(view_.get());
    adapter_->GetSegmentManager()->SetPicture(kPicture);
}

WorkloadScene::~WorkloadScene()
{
    // Members are destroyed in reverse order of declaration, which would end view_ first while the
    // adapter had been given a pointer to it. Resetting here ends the adapter first; after
    // ClearAndDestroy it does nothing.
    adapter_.reset();
}

void WorkloadScene::prepareDatabase()
{
    require(GraphicsDb_Reset() == 1, "reset");
    require(GraphicsDb_Define_Alias(kPicture, kPicturePath) == 1, "alias");
    const WorkloadCamera& camera = workload_.Camera();
    require(GraphicsDb_Set_Window(kPicture, camera.Width(), camera.Height()) == 1, "window");
    const double eye[3] = {camera.Eye().x, camera.Eye().y, camera.Eye().z};
    const double target[3] = {camera.Target().x, camera.Target().y, camera.Target().z};
    const double up[3] = {camera.Up().x, camera.Up().y, camera.Up().z};
    // The camera call takes the field's width and height at the target plane, so the view angle is
    // passed as those two lengths.
    require(GraphicsDb_Set_Camera(kPicture, eye, target, up, camera.FieldWidth(), camera.FieldHeight(),
                                  kPerspective) == 1,
            "camera");
}

void WorkloadScene::Build()
{
    KavloHoops::View3DAdapterHoops& adapter = *adapter_;
    adapter.StartConstruction(nullptr);
    for (int g = 0; g < workload_.Groups(); ++g) {
        require(adapter.CreateNode(GroupId(g), kGroupName), "group node");
        for (int l = 0; l < workload_.LeavesPerGroup(); ++l) {
            // Leaves are numbered through all groups: with ten per group, leaf 4 of group 3 is 34.
            // LeafPath and LeafOfPath undo this by dividing by the group size.
            buildLeaf(g * workload_.LeavesPerGroup() + l);
        }
        adapter.CloseNode();
    }
    adapter.EndConstruction();
}

void WorkloadScene::buildLeaf(int leaf)
{
    KavloHoops::View3DAdapterHoops& adapter = *adapter_;
    require(adapter.CreateNode(LeafId(leaf), kLeafName), "leaf node");
    const auto& t = workload_.Translation(leaf);
    // Row vectors: the translation sits in the last row.
    const double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t[0], t[1], t[2], 1};
    adapter.SetAttribute(new KavloCore::AttributeTransform(matrix));
    // The factory takes the host's arrays as they are; it copies what it keeps.
    LeafMesh& mesh = const_cast<LeafMesh&>(workload_.Mesh(leaf));
    // The counts are numbers of array elements, not of points or triangles: 156, 156 and 300 for
    // the sphere.
    KavloCore::AGeometryItem* item = adapter.GetGeometryItemFactory()->CreateTriangleSet(
        ItemId(leaf), mesh.positions.data(), mesh.normals.data(), reinterpret_cast<int*>(mesh.indices.data()),
        static_cast<int>(mesh.positions.size()), static_cast<int>(mesh.normals.size()),
        static_cast<int>(mesh.indices.size()), kSeparateTriangles);
    adapter.AddGeometryItem(item);
    adapter.CloseNode();
}

void WorkloadScene::ClearAndDestroy()
{
    // Clearing goes through the adapter, so it has to come before the reset. Afterwards Alive() is
    // false, and Build() and Adapter() must not be called.
    adapter_->ClearAll();
    adapter_.reset();
}

KavloCore::RenderId WorkloadScene::LeafPath(int leaf) const
{
    const int group = leaf / workload_.LeavesPerGroup();
    return KavloCore::RenderId({kRootId, GroupId(group), LeafId(leaf)}, KavloCore::RenderId::OriginVisual);
}

KavloCore::RenderId WorkloadScene::ItemPath(int leaf) const
{
    const int group = leaf / workload_.LeavesPerGroup();
    return KavloCore::RenderId({kRootId, GroupId(group), LeafId(leaf), ItemId(leaf)},
                               KavloCore::RenderId::OriginVisual);
}

int WorkloadScene::LeafOfPath(const KavloCore::RenderId& path) const
{
    // Three keys are enough, so the path of a leaf and the longer path of its triangle set both
    // decode.
    if (path.Length() < 3 || path[0] != kRootId) {
        return -1;
    }
    const unsigned long long leafValue = path[2];
    // The range is checked on the unsigned key before it is narrowed to int.
    if (leafValue < LeafId(0) || leafValue >= LeafId(workload_.LeafCount())) {
        return -1;
    }
    const int leaf = static_cast<int>(leafValue - LeafId(0));
    // The group key must agree with the leaf: with ten leaves per group, {1, 103, 1000034} gives
    // 34, but {1, 104, 1000034} gives -1.
    return path[1] == GroupId(leaf / workload_.LeavesPerGroup()) ? leaf : -1;
}

int WorkloadScene::LocalPixelY(const PickPixel& pixel) const
{
    // With a height of 768, the bottom row 0 becomes 767 and row 767 becomes 0.
    return workload_.Camera().Height() - 1 - pixel.y;
}

} // namespace KavloBench
