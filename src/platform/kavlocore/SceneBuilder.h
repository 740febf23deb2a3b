#pragma once

#include "kavlocore/EntityId.h"
#include "kavlocore/EntityType.h"
#include "kavlocore/Export.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderId.h"
#include "kavlocore/WideString.h"

#include <string>
#include <vector>

namespace KavloCore {

class AGeometryItem;
class AView3DAdapter;
class RenderingOptions;

// The begin/end building protocol. The order of the virtual operations is the host's and binds.
// Without an adapter the base operations do nothing and return false or null.
class KAVLOCORE_API SceneBuilder {
public:
    enum ContainerType { ContainerLibrary = 0, ContainerOrdinary = 1 };

    virtual bool ConstructionBegin() = 0;
    virtual void ConstructionEnd() = 0;
    virtual bool SceneBegin(const unsigned long long& id, const WideString& name) = 0;
    virtual void SceneEnd() = 0;
    virtual bool ContainerBegin(const unsigned long long& id, const WideString& name, const ContainerType& type) = 0;
    virtual void ContainerEnd() = 0;
    virtual bool BodyBegin(const unsigned long long& id, const WideString& name) = 0;
    virtual bool BodyBegin(const unsigned long long& id, const WideString& name, const RGBAColor& color) = 0;
    virtual void BodyEnd() = 0;
    virtual bool EntityTypeBegin(const EntityType& type, const WideString& name) = 0;
    virtual void EntityTypeEnd() = 0;
    virtual bool EntityBegin(const unsigned long long& id, const WideString& name) = 0;
    virtual bool EntityBegin(const unsigned long long& id, const WideString& name, const RGBAColor& color) = 0;
    virtual void EntityEnd() = 0;
    virtual bool SceneLevelBegin(const unsigned long long& id, const WideString& name) = 0;
    virtual void SceneLevelEnd() = 0;
    // False for null or with no open node; the item then stays the caller's.
    virtual bool AddGeometry(AGeometryItem* item);
    virtual void Clear(const RenderId& id);
    // flag is the colour's priority.
    virtual void SetColor(const RGBAColor& color, const bool& flag);
    virtual void SetLineStyle(const std::string& name, const float& weight);
    // 16 values; null does nothing.
    virtual void SetTransformation(double* const matrix);
    virtual void BuildRenderId(RenderId& renderId, const EntityType& type, const EntityId& entityId,
                               const RGBAColor& color, const RGBAColor& parentColor) const = 0;
    virtual void BuildRenderId(RenderId& renderId, const EntityId& entityId, const RGBAColor& color,
                               const RGBAColor& parentColor) const = 0;
    virtual void ExtractEntityId(const RenderId& renderId, EntityId& entityId) const = 0;
    virtual bool Delete(const RenderId& id);
    virtual bool MoveGeometryFrom(const RenderId& id);
    // Adds the reference and closes the node it opened again at once.
    virtual bool AddReference(const RenderId& id);
    virtual RenderingOptions* GetRenderingOptions();
    // Public, so that the host can delete through this base.
    virtual ~SceneBuilder();

    void SetAdapter(AView3DAdapter* adapter);
    AView3DAdapter* GetAdapter() const;
    RenderId& GetContainerRenderId();
    const RenderId& GetContainerRenderId() const;
    // Stores the filter on the adapter's open node.
    void SetFilter(const int& id);

protected:
    SceneBuilder();
    SceneBuilder(const SceneBuilder& other);
    SceneBuilder& operator=(const SceneBuilder& other);

    // Opens the child id of the open node, or creates it.
    bool openOrCreateNode(const unsigned long long& id, const WideString& name);

    // Not owned.
    AView3DAdapter* adapter;
    bool sceneClosed;
    RenderId containerRenderId;
    std::vector<unsigned long long> containerIds;

private:
    bool hasOpenNode() const;
};

} // namespace KavloCore
