#include "scene/SceneBuilderHoops.h"

#include "bridge/View3DAdapterHoops.h"
#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/RenderingOptions.h"

namespace KavloHoops {

namespace {

// The library subsegment that holds the nodes of library containers.
const char* const kLibraryName = "geomcontainers";
// Colour nodes are named this, followed by the colour's hex text.
const char16_t* const kColorNodePrefix = u"color";

} // namespace

SceneBuilderHoops::SceneBuilderHoops() = default;

SceneBuilderHoops::SceneBuilderHoops(const SceneBuilderHoops& other) = default;

SceneBuilderHoops& SceneBuilderHoops::operator=(const SceneBuilderHoops& other) = default;

SceneBuilderHoops::~SceneBuilderHoops()
{
    entityTypes_.clear();
}

bool SceneBuilderHoops::isTopologyType(const KavloCore::EntityType& type)
{
    return type == KavloCore::EntityTypeVertex || type == KavloCore::EntityTypeEdge ||
           type == KavloCore::EntityTypeFace;
}

unsigned long long SceneBuilderHoops::signExtended(int value)
{
    return static_cast<unsigned long long>(static_cast<long long>(value));
}

bool SceneBuilderHoops::ConstructionBegin()
{
    if (adapter == nullptr) {
        return false;
    }
    adapter->StartConstruction(nullptr);
    GetContainerRenderId().Clear();
    entityTypes_.clear();
    // Containers left open by an unfinished build are closed by the adapter's fresh start. A begin
    // inside a build going on starts nothing fresh, so its open containers still need their ends.
    if (++constructionDepth_ == 1) {
        containers_.clear();
    }
    return true;
}

void SceneBuilderHoops::ConstructionEnd()
{
    if (adapter != nullptr) {
        adapter->EndConstruction();
    }
    if (constructionDepth_ > 0) {
        --constructionDepth_;
    }
}

bool SceneBuilderHoops::SceneBegin(const unsigned long long& id, const KavloCore::WideString& name)
{
    sceneClosed = false;
    const bool ok = openOrCreateNode(id, name);
    if (ok) {
        GetContainerRenderId().AddValue(id);
    }
    return ok;
}

void SceneBuilderHoops::SceneEnd()
{
    if (adapter != nullptr) {
        adapter->CloseNode();
    }
    sceneClosed = true;
}

bool SceneBuilderHoops::ContainerBegin(const unsigned long long& id, const KavloCore::WideString& name,
                                       const ContainerType& type)
{
    if (type != ContainerLibrary) {
        const bool ok = openOrCreateNode(id, name);
        if (ok) {
            containers_.push_back(ContainerLevel{false, id, false});
        }
        return ok;
    }
    if (adapter == nullptr || !adapter->OpenLibrary(kLibraryName)) {
        return false;
    }
    const bool existed = adapter->OpenNode(id);
    if (!existed && !adapter->CreateNode(id, name)) {
        // Nothing of this container stays open: both stacks are as before the call.
        adapter->CloseLibrary();
        return false;
    }
    containerIds.push_back(id);
    // A container that was there already was referenced when it was made; a second include answering
    // to the same id would draw it twice.
    containers_.push_back(ContainerLevel{true, id, !existed});
    return true;
}

void SceneBuilderHoops::ContainerEnd()
{
    if (adapter == nullptr) {
        return;
    }
    adapter->CloseNode();
    if (containers_.empty()) {
        return;
    }
    const ContainerLevel container = containers_.back();
    containers_.pop_back();
    if (container.library) {
        adapter->CloseLibrary();
        if (container.needsReference) {
            // The include answers to the container's id in the segment that is open again now.
            adapter->AddLibraryReference(container.id, kLibraryName, container.id);
        }
    }
}

bool SceneBuilderHoops::BodyBegin(const unsigned long long& id, const KavloCore::WideString& name)
{
    if (adapter == nullptr) {
        return false;
    }
    return BodyBegin(id, name, adapter->GetDisplayOptions()->GetDefaultFaceColor());
}

bool SceneBuilderHoops::BodyBegin(const unsigned long long& id, const KavloCore::WideString& name,
                                  const KavloCore::RGBAColor&)
{
    return openOrCreateNode(id, name);
}

void SceneBuilderHoops::BodyEnd()
{
    if (adapter != nullptr) {
        adapter->CloseNode();
    }
}

bool SceneBuilderHoops::EntityTypeBegin(const KavloCore::EntityType& type, const KavloCore::WideString& name)
{
    // Pushed also when the call fails, so that every begin is ended by one EntityTypeEnd.
    entityTypes_.push_back(EntityTypeLevel{type, false});
    if (isTopologyType(type)) {
        SetFilter(type);
        return true;
    }
    const bool ok = openOrCreateNode(signExtended(type), name);
    if (ok) {
        entityTypes_.back().openedNode = true;
        SetFilter(type);
    }
    return ok;
}

void SceneBuilderHoops::EntityTypeEnd()
{
    if (entityTypes_.empty()) {
        return;
    }
    // A begin that opened no node (a topology type, or a failed begin) must not close its parent's.
    if (entityTypes_.back().openedNode && adapter != nullptr) {
        adapter->CloseNode();
    }
    entityTypes_.pop_back();
}

KavloCore::RGBAColor SceneBuilderHoops::defaultEntityColor() const
{
    const KavloCore::RenderingOptions* options = adapter->GetDisplayOptions();
    const KavloCore::EntityType type = entityTypes_.empty() ? KavloCore::EntityTypeNone : entityTypes_.back().type;
    switch (type) {
    case KavloCore::EntityTypeFace:
        return options->GetDefaultFaceColor();
    case KavloCore::EntityTypeEdge:
        return options->GetDefaultEdgeColor();
    default:
        return options->GetDefaultVertexColor();
    }
}

bool SceneBuilderHoops::EntityBegin(const unsigned long long& id, const KavloCore::WideString& name)
{
    if (adapter == nullptr) {
        return false;
    }
    return EntityBegin(id, name, defaultEntityColor());
}

bool SceneBuilderHoops::openOrCreateLeaf(const unsigned long long& id, const KavloCore::WideString& name)
{
    return adapter->OpenNode(id) || adapter->CreateGeoNode(id, name);
}

bool SceneBuilderHoops::EntityBegin(const unsigned long long& id, const KavloCore::WideString& name,
                                    const KavloCore::RGBAColor& color)
{
    if (adapter == nullptr) {
        return false;
    }
    const unsigned long long colorNode = signExtended(color.ToPositiveInt());
    if (!adapter->OpenNode(colorNode)) {
        KavloCore::WideString hex;
        color.ToHexString(hex);
        if (!adapter->CreateNode(colorNode, kColorNodePrefix + hex)) {
            return false;
        }
        // Only a new colour node gets the colour; an existing one has it already.
        SetColor(color, false);
    }
    if (!openOrCreateLeaf(id, name)) {
        // Closes the colour node opened above.
        adapter->CloseNode();
        return false;
    }
    return true;
}

void SceneBuilderHoops::EntityEnd()
{
    if (adapter == nullptr) {
        return;
    }
    // The entity's leaf, then its colour node.
    adapter->CloseNode();
    adapter->CloseNode();
}

bool SceneBuilderHoops::SceneLevelBegin(const unsigned long long& id, const KavloCore::WideString& name)
{
    return openOrCreateNode(id, name);
}

void SceneBuilderHoops::SceneLevelEnd()
{
    if (adapter != nullptr) {
        adapter->CloseNode();
    }
}

} // namespace KavloHoops
