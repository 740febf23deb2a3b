/*
 * Lets tests create a SceneBuilder and drive it by hand, with or without an adapter. The overrides
 * add no behaviour, so whatever a test observes comes from the inherited operations and fields.
 * The public members at the end open up one protected operation and two pieces of protected state
 * for checking.
 */
#pragma once

#include "kavlocore/SceneBuilder.h"

namespace KavloCore {
namespace Testing {

// A builder whose own operations do nothing and succeed, so that the base operations can be
// tested. It also shows the protected state.
class TestSceneBuilder : public SceneBuilder {
public:
    TestSceneBuilder();
    explicit TestSceneBuilder(AView3DAdapter* adapter);
    // This class has no fields of its own, so copying is just the base's copying; the tests of
    // that go through here.
    TestSceneBuilder(const TestSceneBuilder& other);
    TestSceneBuilder& operator=(const TestSceneBuilder& other);
    ~TestSceneBuilder() override;

    bool ConstructionBegin() override;
    void ConstructionEnd() override;
    bool SceneBegin(const unsigned long long& id, const WideString& name) override;
    void SceneEnd() override;
    bool ContainerBegin(const unsigned long long& id, const WideString& name, const ContainerType& type) override;
    void ContainerEnd() override;
    bool BodyBegin(const unsigned long long& id, const WideString& name) override;
    // Both overloads are declared, because overriding one alone would hide the other from calls
    // made through this type.
    bool BodyBegin(const unsigned long long& id, const WideString& name, const RGBAColor& color) override;
    void BodyEnd() override;
    bool EntityTypeBegin(const EntityType& type, const WideString& name) override;
    void EntityTypeEnd() override;
    bool EntityBegin(const unsigned long long& id, const WideString& name) override;
    bool EntityBegin(const unsigned long long& id, const WideString& name, const RGBAColor& color) override;
    void EntityEnd() override;
    bool SceneLevelBegin(const unsigned long long& id, const WideString& name) override;
    void SceneLevelEnd() override;
    void BuildRenderId(RenderId& renderId, const EntityType& type, const EntityId& entityId, const RGBAColor& color,
                       const RGBAColor& parentColor) const override;
    void BuildRenderId(RenderId& renderId, const EntityId& entityId, const RGBAColor& color,
                       const RGBAColor& parentColor) const override;
    void ExtractEntityId(const RenderId& renderId, EntityId& entityId) const override;

    // The protected base operation and state.
    bool OpenOrCreateNode(const unsigned long long& id, const WideString& name);
    bool IsSceneClosed() const;
    // Returned by reference: copy it to compare the state before and after a call.
    const std::vector<unsigned long long>& ContainerIds() const;
};

} // namespace Testing
} // namespace KavloCore
