/*
 * Answers true from the Begin operations and does nothing in the End operations, so a caller that
 * walks a scene goes on into each level without this class building anything. The operations on
 * render ids leave their output argument as the caller passed it. Three forwarders reach the
 * inherited side: OpenOrCreateNode runs the base's openOrCreateNode, and two getters read the
 * base's sceneClosed and containerIds.
 */
#include "kavlocore/testing/TestSceneBuilder.h"

namespace KavloCore {
namespace Testing {

TestSceneBuilder::TestSceneBuilder() = default;

TestSceneBuilder::TestSceneBuilder(AView3DAdapter* builderAdapter)
{
    // The base is default-constructed here, so the adapter has to go in through its setter.
    SetAdapter(builderAdapter);
}

TestSceneBuilder::TestSceneBuilder(const TestSceneBuilder& other) = default;

TestSceneBuilder& TestSceneBuilder::operator=(const TestSceneBuilder& other) = default;

TestSceneBuilder::~TestSceneBuilder() = default;

bool TestSceneBuilder::ConstructionBegin() { return true; }
void TestSceneBuilder::ConstructionEnd() {}
bool TestSceneBuilder::SceneBegin(const unsigned long long&, const WideString&) { return true; }
void TestSceneBuilder::SceneEnd() {}
bool TestSceneBuilder::ContainerBegin(const unsigned long long&, const WideString&, const ContainerType&) { return true; }
void TestSceneBuilder::ContainerEnd() {}
bool TestSceneBuilder::BodyBegin(const unsigned long long&, const WideString&) { return true; }
bool TestSceneBuilder::BodyBegin(const unsigned long long&, const WideString&, const RGBAColor&) { return true; }
void TestSceneBuilder::BodyEnd() {}
bool TestSceneBuilder::EntityTypeBegin(const EntityType&, const WideString&) { return true; }
void TestSceneBuilder::EntityTypeEnd() {}
bool TestSceneBuilder::EntityBegin(const unsigned long long&, const WideString&) { return true; }
bool TestSceneBuilder::EntityBegin(const unsigned long long&, const WideString&, const RGBAColor&) { return true; }
void TestSceneBuilder::EntityEnd() {}
bool TestSceneBuilder::SceneLevelBegin(const unsigned long long&, const WideString&) { return true; }
void TestSceneBuilder::SceneLevelEnd() {}

// Writes nothing to the RenderId: a caller sees the value it passed in.
void TestSceneBuilder::BuildRenderId(RenderId&, const EntityType&, const EntityId&, const RGBAColor&,
                                     const RGBAColor&) const
{
}

void TestSceneBuilder::BuildRenderId(RenderId&, const EntityId&, const RGBAColor&, const RGBAColor&) const {}

void TestSceneBuilder::ExtractEntityId(const RenderId&, EntityId&) const {}

bool TestSceneBuilder::OpenOrCreateNode(const unsigned long long& id, const WideString& name)
{
    return openOrCreateNode(id, name);
}

bool TestSceneBuilder::IsSceneClosed() const
{
    return sceneClosed;
}

const std::vector<unsigned long long>& TestSceneBuilder::ContainerIds() const
{
    // Refers to the builder's own list, so it shows later changes and must not be used after the
    // builder is gone.
    return containerIds;
}

} // namespace Testing
} // namespace KavloCore
