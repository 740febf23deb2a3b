/*
 * Creates scene builders on request: the one override makes a fresh builder on each call and the
 * factory keeps no pointer to it, so a factory has no state that its copies could share.
 */
#include "scene/SceneBuilderHoopsFactory.h"

#include "scene/SceneBuilderHoops.h"

namespace KavloHoops {

SceneBuilderHoopsFactory::SceneBuilderHoopsFactory() = default;
SceneBuilderHoopsFactory::SceneBuilderHoopsFactory(const SceneBuilderHoopsFactory& other) = default;
SceneBuilderHoopsFactory::SceneBuilderHoopsFactory(SceneBuilderHoopsFactory&& other) noexcept = default;
SceneBuilderHoopsFactory& SceneBuilderHoopsFactory::operator=(const SceneBuilderHoopsFactory& other) = default;
SceneBuilderHoopsFactory& SceneBuilderHoopsFactory::operator=(SceneBuilderHoopsFactory&& other) noexcept = default;
SceneBuilderHoopsFactory::~SceneBuilderHoopsFactory() = default;

KavloCore::SceneBuilder* SceneBuilderHoopsFactory::makeSceneBuilderImpl()
{
    // The builder's constructor is protected; this line compiles only because SceneBuilderHoops
    // names the factory as a friend.
    return new SceneBuilderHoops();
}

} // namespace KavloHoops
