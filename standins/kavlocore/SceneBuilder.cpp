/*
 * Forwards scene-building calls to an adapter that it points to but does not own. Geometry and
 * attributes go to the adapter's currently open node, and are dropped when there is no adapter or
 * no open node. A node therefore has to be opened first, for which openOrCreateNode serves, while
 * AddReference opens and closes its node within one call.
 */
#include "kavlocore/SceneBuilder.h"

#include "kavlocore/AView3DAdapter.h"
#include "kavlocore/AttributeColor.h"
#include "kavlocore/AttributeLineStyle.h"
#include "kavlocore/AttributeTransform.h"
#include "kavlocore/GeoNode.h"

namespace KavloCore {

SceneBuilder::SceneBuilder()
    : adapter(nullptr), sceneClosed(true)
{
}

// The copy shares the same adapter pointer, so both builders act on the same open node.
SceneBuilder::SceneBuilder(const SceneBuilder& other) = default;

SceneBuilder& SceneBuilder::operator=(const SceneBuilder& other) = default;

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::hasOpenNode() const
{
    return adapter != nullptr && adapter->GetCurrentOpenNode() != nullptr;
}

// On false the item has not been passed to the adapter, so it is still the caller's to deal with.
bool SceneBuilder::AddGeometry(AGeometryItem* item)
{
    if (item == nullptr || !hasOpenNode()) {
        return false;
    }
    adapter->AddGeometryItem(item);
    return true;
}

void SceneBuilder::Clear(const RenderId& id)
{
    if (adapter != nullptr) {
        adapter->Clear(id);
    }
}

void SceneBuilder::SetColor(const RGBAColor& color, const bool& flag)
{
    // Tested before the attribute is allocated, since without an open node nothing would take the
    // new object and it would leak.
    if (hasOpenNode()) {
        adapter->SetAttribute(new AttributeColor(color, flag));
    }
}

void SceneBuilder::SetLineStyle(const std::string& name, const float& weight)
{
    if (hasOpenNode()) {
        adapter->SetAttribute(new AttributeLineStyle(name, weight));
    }
}

void SceneBuilder::SetTransformation(double* const matrix)
{
    if (matrix != nullptr && hasOpenNode()) {
        adapter->SetAttribute(new AttributeTransform(matrix, false));
    }
}

bool SceneBuilder::Delete(const RenderId& id)
{
    return adapter != nullptr && adapter->DeleteNode(id);
}

bool SceneBuilder::MoveGeometryFrom(const RenderId& id)
{
    if (adapter == nullptr) {
        return false;
    }
    GeoNode* source = adapter->GetNode(id);
    GeoNode* open = adapter->GetCurrentOpenNode();
    // Both nodes must exist and differ, so a node is not asked to take over its own geometry.
    if (source == nullptr || open == nullptr || source == open) {
        return false;
    }
    adapter->TransferNodeGeometryFrom(*source);
    return true;
}

bool SceneBuilder::AddReference(const RenderId& id)
{
    // A refused reference returns before CloseNode, which would otherwise close a level that this
    // call did not open.
    if (adapter == nullptr || !adapter->AddReference(id)) {
        return false;
    }
    // The reference opened the referenced node; close it so that the levels stay balanced.
    adapter->CloseNode();
    return true;
}

RenderingOptions* SceneBuilder::GetRenderingOptions()
{
    return adapter != nullptr ? adapter->GetDisplayOptions() : nullptr;
}

// The former adapter is neither closed nor deleted. Null is accepted and turns the forwarding
// methods into no-ops or failures.
void SceneBuilder::SetAdapter(AView3DAdapter* newAdapter)
{
    adapter = newAdapter;
}

AView3DAdapter* SceneBuilder::GetAdapter() const
{
    return adapter;
}

RenderId& SceneBuilder::GetContainerRenderId()
{
    return containerRenderId;
}

const RenderId& SceneBuilder::GetContainerRenderId() const
{
    return containerRenderId;
}

void SceneBuilder::SetFilter(const int& id)
{
    if (adapter != nullptr) {
        adapter->SetFilterId(id);
    }
}

bool SceneBuilder::openOrCreateNode(const unsigned long long& id, const WideString& name)
{
    // The order matters: an existing node is opened as it is, and only if that fails is one
    // created. The name is therefore ignored for a node that already exists.
    return adapter != nullptr && (adapter->OpenNode(id) || adapter->CreateNode(id, name));
}

} // namespace KavloCore
