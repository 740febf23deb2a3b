// Render identifiers of scenes built by the scene builder: container values, then the entity's parent,
// its type (topology types have no node of their own), its colour node and the entity itself.
#include "scene/SceneBuilderHoops.h"

#include "bridge/View3DAdapterHoops.h"
#include "kavlocore/EntityId.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"

namespace KavloHoops {

void SceneBuilderHoops::appendEntity(KavloCore::RenderId& renderId, const KavloCore::EntityId& entityId,
                                     const KavloCore::RGBAColor& color)
{
    if (entityId.IsBody()) {
        // A body keeps the container's origin.
        renderId.AddValue(entityId.id);
        return;
    }
    if (entityId.type != KavloCore::EntityTypeNone) {
        renderId.AddValue(entityId.parentId);
        if (!isTopologyType(entityId.type)) {
            renderId.AddValue(signExtended(entityId.type));
        }
        renderId.AddValue(signExtended(color.ToPositiveInt()));
        renderId.AddValue(entityId.id);
    }
    renderId.SetOrigin(KavloCore::RenderId::OriginVisual);
}

void SceneBuilderHoops::BuildRenderId(KavloCore::RenderId& renderId, const KavloCore::EntityId& entityId,
                                      const KavloCore::RGBAColor&, const KavloCore::RGBAColor& parentColor) const
{
    renderId = GetContainerRenderId();
    appendEntity(renderId, entityId, parentColor);
}

void SceneBuilderHoops::BuildRenderId(KavloCore::RenderId& renderId, const KavloCore::EntityType& type,
                                      const KavloCore::EntityId& entityId, const KavloCore::RGBAColor&,
                                      const KavloCore::RGBAColor& parentColor) const
{
    renderId = GetContainerRenderId();
    renderId.AddValue(signExtended(type));
    appendEntity(renderId, entityId, parentColor);
}

void SceneBuilderHoops::ExtractEntityId(const KavloCore::RenderId& renderId, KavloCore::EntityId& entityId) const
{
    entityId.Clear();
    const KavloCore::RenderId& container = GetContainerRenderId();
    int i = container.Length();
    const int length = renderId.Length();
    if (i >= length) {
        return;
    }
    // A library container is entered through an include answering to its id, followed by the
    // container's own segment: the repeated id is stepped over.
    if (!container.IsEmpty() && renderId[i] == container[container.Length() - 1]) {
        ++i;
    }
    if (i < length) {
        entityId.parentId = renderId[i];
        ++i;
    }
    if (i < length) {
        // Behind the parent comes the type (ordinary types) or the colour node (topology types, which
        // no colour value can be mistaken for); without a type there, the geometry's kind tells it.
        KavloCore::EntityType type = KavloCore::EntityId::GetTypeFromInt(renderId[i]);
        if (type == KavloCore::EntityTypeNone) {
            auto* hoops = dynamic_cast<View3DAdapterHoops*>(adapter);
            if (hoops != nullptr) {
                hoops->QueryEntityType(renderId, type);
            }
        }
        entityId.type = type;
        if (type != KavloCore::EntityTypeNone) {
            ++i;
        }
    }
    if (entityId.type != KavloCore::EntityTypeNone) {
        ++i;
        entityId.id = i < length ? renderId[i] : renderId[length - 1];
    }
}

} // namespace KavloHoops
