#pragma once

#include "kavlocore/Export.h"

namespace KavloCore {

class SceneBuilder;

// Makes scene builders. A plain value; never deleted through this base.
class KAVLOCORE_API ASceneBuilderFactory {
public:
    ASceneBuilderFactory() = default;
    ASceneBuilderFactory(const ASceneBuilderFactory&) = default;
    ASceneBuilderFactory(ASceneBuilderFactory&&) = default;
    ASceneBuilderFactory& operator=(const ASceneBuilderFactory&) = default;
    ASceneBuilderFactory& operator=(ASceneBuilderFactory&&) = default;

    // A new builder, owned by the caller.
    SceneBuilder* MakeSceneBuilder();

protected:
    ~ASceneBuilderFactory() = default;
    virtual SceneBuilder* makeSceneBuilderImpl() = 0;
};

} // namespace KavloCore
