#pragma once

#include "KavloHoopsExport.h"

#include "kavlocore/EntityType.h"
#include "kavlocore/SceneBuilder.h"
#include "kavlocore/WideString.h"

#include <vector>

namespace KavloCore {
class EntityId;
class RGBAColor;
class RenderId;
} // namespace KavloCore

namespace KavloHoops {

class SceneBuilderHoopsFactory;

// Builds a model through the host's begin/end protocol (scene, scene level, container, body, entity
// type, entity) as nodes on the view adapter. Library containers are built inside the library
// subsegment "geomcontainers" and referenced from the scene; entities are grouped under one colour node
// per colour and parent. Also composes render identifiers of such scenes and reads entity ids back.
class KAVLOHOOPS_API SceneBuilderHoops : public KavloCore::SceneBuilder {
public:
    SceneBuilderHoops(const SceneBuilderHoops& other);
    SceneBuilderHoops& operator=(const SceneBuilderHoops& other);

    // The host's table, in its order.
    bool ConstructionBegin() override;
    void ConstructionEnd() override;
    bool SceneBegin(const unsigned long long& id, const KavloCore::WideString& name) override;
    void SceneEnd() override;
    bool ContainerBegin(const unsigned long long& id, const KavloCore::WideString& name,
                        const ContainerType& type) override;
    void ContainerEnd() override;
    bool BodyBegin(const unsigned long long& id, const KavloCore::WideString& name) override;
    bool BodyBegin(const unsigned long long& id, const KavloCore::WideString& name,
                   const KavloCore::RGBAColor& color) override;
    void BodyEnd() override;
    bool EntityTypeBegin(const KavloCore::EntityType& type, const KavloCore::WideString& name) override;
    void EntityTypeEnd() override;
    bool EntityBegin(const unsigned long long& id, const KavloCore::WideString& name) override;
    bool EntityBegin(const unsigned long long& id, const KavloCore::WideString& name,
                     const KavloCore::RGBAColor& color) override;
    void EntityEnd() override;
    bool SceneLevelBegin(const unsigned long long& id, const KavloCore::WideString& name) override;
    void SceneLevelEnd() override;
    // The first colour is not used; the second gives the colour node's value.
    void BuildRenderId(KavloCore::RenderId& renderId, const KavloCore::EntityType& type,
                       const KavloCore::EntityId& entityId, const KavloCore::RGBAColor& color,
                       const KavloCore::RGBAColor& parentColor) const override;
    void BuildRenderId(KavloCore::RenderId& renderId, const KavloCore::EntityId& entityId,
                       const KavloCore::RGBAColor& color, const KavloCore::RGBAColor& parentColor) const override;
    void ExtractEntityId(const KavloCore::RenderId& renderId, KavloCore::EntityId& entityId) const override;

protected:
    friend class SceneBuilderHoopsFactory;

    SceneBuilderHoops();
    ~SceneBuilderHoops() override;

private:
    // One per EntityTypeBegin not yet ended, also a failed one; whether it opened a node of its own.
    struct EntityTypeLevel {
        KavloCore::EntityType type;
        bool openedNode;
    };

    // One per successful ContainerBegin not yet ended. A library container remembers its id, so that
    // its own end (and no nested container's end) closes the library and references it.
    struct ContainerLevel {
        bool library;
        unsigned long long id;
        // A library container whose node this begin created: its end adds the scene's reference.
        bool needsReference;
    };

    static bool isTopologyType(const KavloCore::EntityType& type);
    // The id a 32-bit value gets as a node id or render-id value: widened with its sign.
    static unsigned long long signExtended(int value);

    // The entity's values behind the container's: its id for a body, else parent, [type,] colour, id.
    static void appendEntity(KavloCore::RenderId& renderId, const KavloCore::EntityId& entityId,
                             const KavloCore::RGBAColor& color);

    bool openOrCreateLeaf(const unsigned long long& id, const KavloCore::WideString& name);
    // The colour an entity without one gets from the display options, by the entity type open.
    KavloCore::RGBAColor defaultEntityColor() const;

    std::vector<EntityTypeLevel> entityTypes_;
    std::vector<ContainerLevel> containers_;
    // ConstructionBegin calls not yet ended; only the outermost starts a fresh build.
    int constructionDepth_ = 0;
};

} // namespace KavloHoops
