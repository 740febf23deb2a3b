#pragma once

#include "KavloHoopsExport.h"

#include "kavlocore/ASceneBuilderFactory.h"

namespace KavloCore {
class SceneBuilder;
} // namespace KavloCore

namespace KavloHoops {

// Makes SceneBuilderHoops builders for the host; the caller owns each one.
class KAVLOHOOPS_API SceneBuilderHoopsFactory : public KavloCore::ASceneBuilderFactory {
public:
    SceneBuilderHoopsFactory();
    SceneBuilderHoopsFactory(const SceneBuilderHoopsFactory& other);
    SceneBuilderHoopsFactory(SceneBuilderHoopsFactory&& other) noexcept;
    SceneBuilderHoopsFactory& operator=(const SceneBuilderHoopsFactory& other);
    SceneBuilderHoopsFactory& operator=(SceneBuilderHoopsFactory&& other) noexcept;
    ~SceneBuilderHoopsFactory();

protected:
    KavloCore::SceneBuilder* makeSceneBuilderImpl() override;
};

} // namespace KavloHoops
