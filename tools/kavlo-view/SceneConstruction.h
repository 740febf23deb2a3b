// Builds a model through the scene builder and the adapter's geometry-item factory, as a host does: the
// node tree as scene levels with their transforms, the meshes a node places in one container, each
// mesh a body with its faces (a triangle set with normals and vertex colours), its edges (one polyline
// entity each), its vertices (markers) and its point data (a point cloud); labels as PMI text. Every
// node and entity gets an id of its own; an item answers to its entity's id.
#pragma once

#include "ModelData.h"

#include "kavlocore/EntityId.h"
#include "kavlocore/RenderId.h"

#include <set>
#include <string>

namespace KavloCore {
class AGeometryItem;
class SceneBuilder;
} // namespace KavloCore

namespace KavloHoops {
class View3DAdapterHoops;
} // namespace KavloHoops

namespace KavloView {

class Progress;

class SceneConstruction {
public:
    static constexpr unsigned long long kSceneId = 2;
    static constexpr unsigned long long kFirstId = 100;

    SceneConstruction(KavloHoops::View3DAdapterHoops& adapter, KavloCore::SceneBuilder& builder, Progress& progress);

    // Throws ViewerError when the builder refuses a level.
    void Build(const Model& model);

    long long Entities() const { return entities_; }
    // The entity a picked render id names, read through the builder at the container it lies in; false
    // when the id lies in no container that was built.
    bool Entity(const KavloCore::RenderId& picked, KavloCore::EntityId& entity);
    // The key path of the body that a picked render id lies in.
    bool Body(const KavloCore::RenderId& picked, KavloCore::RenderId& body) const;

private:
    unsigned long long nextId() { return next_++; }
    void buildNode(const ModelNode& node, const Model& model);
    void buildBody(const Mesh& mesh);
    void buildFaces(const Mesh& mesh);
    void buildEdges(const Mesh& mesh);
    void buildVertices(const Mesh& mesh);
    void buildCloud(const Mesh& mesh);
    void buildLabels(const Model& model);
    void add(KavloCore::AGeometryItem* item);
    void require(bool ok, const std::string& what);
    // The index of the container's id in picked, or -1.
    int containerAt(const KavloCore::RenderId& picked) const;

    KavloHoops::View3DAdapterHoops& adapter_;
    KavloCore::SceneBuilder& builder_;
    Progress& progress_;
    unsigned long long next_ = kFirstId;
    std::set<unsigned long long> containers_;
    long long entities_ = 0;
    long long bodiesDone_ = 0;
    long long bodiesTotal_ = 0;
};

} // namespace KavloView
