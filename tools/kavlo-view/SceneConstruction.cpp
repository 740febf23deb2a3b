/*
 * Feeds a Model to the scene builder as nested begin and end calls: scene, level, container, body,
 * entity type, entity, and finally the geometry item. Build walks the node tree, then adds the
 * labels in a level of their own. Each opened part must be closed in reverse order, and items are
 * added while their entity is open. The ids of the containers are remembered along the way, and
 * after the build Entity and Body use them to find where in a picked path the container lies and
 * so which part was hit.
 */
#include "SceneConstruction.h"

#include "Progress.h"
#include "ViewerError.h"

#include "bridge/View3DAdapterHoops.h"
#include "kavlocore/AGeometryItem.h"
#include "kavlocore/AGeometryItemFactory.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/FontAttr.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderingOptions.h"
#include "kavlocore/SceneBuilder.h"


namespace KavloView {
namespace {

using KavloCore::SceneBuilder;

KavloCore::WideString Wide(const std::string& text)
{
    // Node names are 16-bit strings; the model's names are 8-bit (often UTF-8); keep ASCII as it is.
    KavloCore::WideString out;
    // Works byte by byte, so a character of two UTF-8 bytes becomes two question marks.
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x80 ? static_cast<char16_t>(byte) : u'?');
    }
    return out;
}

KavloCore::RGBAColor Color(const Rgba& c)
{
    return KavloCore::RGBAColor(c.r, c.g, c.b, c.a);
}

bool IsIdentity(const Matrix& m)
{
    // The comparison is exact: a matrix that differs by a rounding error is still passed to the
    // builder.
    return m == kIdentity;
}

// Counts placements, not distinct meshes, just as buildBody is called, so that progress ends at
// 100%.
long long CountBodies(const ModelNode& node)
{
    long long n = static_cast<long long>(node.meshes.size());
    for (const ModelNode& child : node.children) {
        n += CountBodies(child);
    }
    return n;
}

} // namespace

SceneConstruction::SceneConstruction(KavloHoops::View3DAdapterHoops& adapter, KavloCore::SceneBuilder& builder,
                                     Progress& progress)
    : adapter_(adapter), builder_(builder), progress_(progress)
{
}

void SceneConstruction::require(bool ok, const std::string& what)
{
    // Turns the builder's false into an exception, which ends the build at the first refusal.
    if (!ok) {
        throw ViewerError("the scene builder refused " + what);
    }
}

void SceneConstruction::add(KavloCore::AGeometryItem* item)
{
    // A null item is skipped. Once AddGeometry returns true the item belongs to the scene, so
    // callers must not use it after this call.
    if (item != nullptr && !builder_.AddGeometry(item)) {
        // Not taken by a node: it stays ours.
        delete item;
    }
}

void SceneConstruction::Build(const Model& model)
{
    // Each label is built as a body of its own and therefore counts as one step.
    bodiesTotal_ = CountBodies(model.root) + static_cast<long long>(model.labels.size());
    bodiesDone_ = 0;
    progress_.Stage("building the scene");
    require(builder_.ConstructionBegin(), "to begin the construction");
    require(builder_.SceneBegin(kSceneId, Wide(model.name)), "the scene");
    buildNode(model.root, model);
    buildLabels(model);
    builder_.SceneEnd();
    builder_.ConstructionEnd();
    progress_.Done();
}

// Opens one level per node and keeps it open while the children are built, so the levels nest as
// the nodes do. A node without meshes gets no container.
void SceneConstruction::buildNode(const ModelNode& node, const Model& model)
{
    require(builder_.SceneLevelBegin(nextId(), Wide(node.name)), "the level of node '" + node.name + "'");
    if (!IsIdentity(node.transform)) {
        // The builder gets a copy, so the const model stays unchanged whatever is done through the
        // pointer.
        Matrix matrix = node.transform;
        builder_.SetTransformation(matrix.data());
    }
    if (!node.meshes.empty()) {
        const unsigned long long container = nextId();
        require(builder_.ContainerBegin(container, Wide(node.name), SceneBuilder::ContainerOrdinary),
                "the container of node '" + node.name + "'");
        // Without this entry a pick inside the container could not be resolved, as containerAt
        // would not find it.
        containers_.insert(container);
        for (const int m : node.meshes) {
            buildBody(model.meshes[static_cast<std::size_t>(m)]);
        }
        builder_.ContainerEnd();
    }
    for (const ModelNode& child : node.children) {
        buildNode(child, model);
    }
    builder_.SceneLevelEnd();
}

// The four calls each return early when the mesh has nothing of their kind, so a pure point cloud
// yields a body with only its cloud.
void SceneConstruction::buildBody(const Mesh& mesh)
{
    require(builder_.BodyBegin(nextId(), Wide(mesh.name), Color(mesh.color)), "the body '" + mesh.name + "'");
    buildFaces(mesh);
    buildEdges(mesh);
    buildVertices(mesh);
    buildCloud(mesh);
    builder_.BodyEnd();
    progress_.Step("building the scene", ++bodiesDone_, bodiesTotal_);
}

void SceneConstruction::buildFaces(const Mesh& mesh)
{
    if (mesh.triangles.empty()) {
        return;
    }
    require(builder_.EntityTypeBegin(KavloCore::EntityTypeFace, u"faces"), "the faces of '" + mesh.name + "'");
    // All triangles of the mesh form one entity, and the entity and its geometry item share this
    // id.
    const unsigned long long id = nextId();
    require(builder_.EntityBegin(id, u"faces", Color(mesh.color)), "the faces of '" + mesh.name + "'");
    std::vector<float> positions = mesh.positions;
    std::vector<float> normals = mesh.normals;
    std::vector<int> indices = mesh.triangles;
    KavloCore::AGeometryItemFactory* factory = adapter_.GetGeometryItemFactory();
    // The sizes are numbers of array elements, not of vertices or triangles: 8 vertices give 24
    // positions. Missing normals are passed as null with size 0.
    KavloCore::AGeometryItem* item = factory->CreateTriangleSet(
        id, positions.data(), normals.empty() ? nullptr : normals.data(), indices.data(),
        static_cast<int>(positions.size()), static_cast<int>(normals.size()), static_cast<int>(indices.size()), 1);
    // Colours must be set before add, which hands the item over or deletes it.
    if (!mesh.colors.empty()) {
        factory->SetVertexColors(item, mesh.colors);
    }
    add(item);
    ++entities_;
    builder_.EntityEnd();
    builder_.EntityTypeEnd();
}

void SceneConstruction::buildEdges(const Mesh& mesh)
{
    if (mesh.edges.empty()) {
        return;
    }
    require(builder_.EntityTypeBegin(KavloCore::EntityTypeEdge, u"edges"), "the edges of '" + mesh.name + "'");
    KavloCore::AGeometryItemFactory* factory = adapter_.GetGeometryItemFactory();
    for (const std::vector<float>& line : mesh.edges) {
        // Six floats are two points, the least that makes a line. Shorter ones are skipped before
        // an id is drawn or an entity opened.
        if (line.size() < 6) {
            continue;
        }
        const unsigned long long id = nextId();
        // Without a colour of its own an edge takes the display options' edge colour.
        require(builder_.EntityBegin(id, u"edge"), "an edge of '" + mesh.name + "'");
        std::vector<float> points = line;
        add(factory->CreatePolyline(id, points.data(), static_cast<int>(points.size())));
        ++entities_;
        builder_.EntityEnd();
    }
    builder_.EntityTypeEnd();
}

void SceneConstruction::buildVertices(const Mesh& mesh)
{
    if (mesh.vertices.empty()) {
        return;
    }
    require(builder_.EntityTypeBegin(KavloCore::EntityTypeVertex, u"vertices"), "the vertices of '" + mesh.name + "'");
    KavloCore::AGeometryItemFactory* factory = adapter_.GetGeometryItemFactory();
    // Each vertex becomes an entity with its own id, unlike the faces. The bound leaves out an
    // incomplete triple at the end.
    for (std::size_t i = 0; i + 2 < mesh.vertices.size(); i += 3) {
        const unsigned long long id = nextId();
        require(builder_.EntityBegin(id, u"vertex"), "a vertex of '" + mesh.name + "'");
        float position[3] = {mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2]};
        add(factory->CreateVertex(id, position));
        ++entities_;
        builder_.EntityEnd();
    }
    builder_.EntityTypeEnd();
}

void SceneConstruction::buildCloud(const Mesh& mesh)
{
    if (mesh.cloud.empty()) {
        return;
    }
    require(builder_.EntityTypeBegin(KavloCore::EntityTypePointCloud, u"clouds"), "the points of '" + mesh.name + "'");
    const unsigned long long id = nextId();
    require(builder_.EntityBegin(id, u"points", adapter_.GetDisplayOptions()->GetDefaultCloudColor()),
            "the points of '" + mesh.name + "'");
    std::vector<float> points = mesh.cloud;
    // This count is in points, not floats: 720 floats make 240 points.
    const int count = static_cast<int>(points.size() / 3);
    add(adapter_.GetGeometryItemFactory()->CreatePointCloud(id, count, points.data()));
    ++entities_;
    builder_.EntityEnd();
    builder_.EntityTypeEnd();
}

void SceneConstruction::buildLabels(const Model& model)
{
    if (model.labels.empty()) {
        return;
    }
    // The level opens after the root's level has closed, so no node transform applies and the
    // labels stay in world coordinates.
    require(builder_.SceneLevelBegin(nextId(), u"annotations"), "the annotations");
    const unsigned long long container = nextId();
    require(builder_.ContainerBegin(container, u"labels", SceneBuilder::ContainerOrdinary), "the labels");
    // Labels are registered like the nodes' containers, so picks on them resolve the same way.
    containers_.insert(container);
    for (const Label& label : model.labels) {
        require(builder_.BodyBegin(nextId(), u"label"), "a label");
        // A text lies at the origin of its segment: the label's body carries its position.
        double place[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, label.position[0], label.position[1], label.position[2], 1};
        builder_.SetTransformation(place);
        require(builder_.EntityTypeBegin(KavloCore::EntityTypePMI, u"pmi"), "a label");
        const unsigned long long id = nextId();
        require(builder_.EntityBegin(id, u"text", Color(label.color)), "a label");
        float origin[3] = {0, 0, 0};
        const KavloCore::FontAttr font(label.size, 1.0f, 1.0f);
        add(adapter_.GetGeometryItemFactory()->CreateText(id, label.text, u"", origin, font, 0.0f));
        ++entities_;
        builder_.EntityEnd();
        builder_.EntityTypeEnd();
        builder_.BodyEnd();
        progress_.Step("building the scene", ++bodiesDone_, bodiesTotal_);
    }
    builder_.ContainerEnd();
    builder_.SceneLevelEnd();
}

// Returns the position of the first registered container in the picked path, or -1 when the pick
// lies outside all of them.
int SceneConstruction::containerAt(const KavloCore::RenderId& picked) const
{
    for (int i = 0; i < picked.Length(); ++i) {
        if (containers_.count(picked[i]) != 0) {
            return i;
        }
    }
    return -1;
}

bool SceneConstruction::Entity(const KavloCore::RenderId& picked, KavloCore::EntityId& entity)
{
    const int at = containerAt(picked);
    if (at < 0) {
        return false;
    }
    // The path is cut just after the container: with the container at index 2, the first three
    // values are kept.
    std::vector<unsigned long long> prefix(picked.Values().begin(), picked.Values().begin() + at + 1);
    // Many nodes can have a container, so the builder's container id is set to the one of this
    // pick before the entity is extracted. This changes the builder, which is why the method is
    // not const.
    builder_.GetContainerRenderId() = KavloCore::RenderId(prefix, KavloCore::RenderId::OriginVisual);
    builder_.ExtractEntityId(picked, entity);
    return !entity.IsEmpty();
}

bool SceneConstruction::Body(const KavloCore::RenderId& picked, KavloCore::RenderId& body) const
{
    const int at = containerAt(picked);
    // A path that ends at the container names no body. On false the output argument is left as it
    // was.
    if (at < 0 || at + 1 >= picked.Length()) {
        return false;
    }
    // The body's id directly follows the container's, as buildBody opens it there. With the
    // container at index 2, four values are kept, and anything deeper, such as an edge, is cut
    // off.
    std::vector<unsigned long long> path(picked.Values().begin(), picked.Values().begin() + at + 2);
    body = KavloCore::RenderId(path, KavloCore::RenderId::OriginVisual);
    return true;
}

} // namespace KavloView
