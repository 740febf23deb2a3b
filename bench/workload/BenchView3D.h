#pragma once

#include "kavlocore/IView3D.h"

namespace KavloHoops {
class View3DAdapterHoops;
}

namespace KavloBench {

// The host view of the benchmarks: a build starts by opening the root node (or creating it), and
// clearing the model removes the root's segment from the picture, as a host view does.
class BenchView3D : public KavloCore::IView3D {
public:
    explicit BenchView3D(KavloHoops::View3DAdapterHoops& adapter) : adapter_(adapter) {}

    void OnClearAll() override;
    void OnOpenTopNode() override;
    void OnCloseTopNode() override {}
    void OnSceneStructure(std::string&, bool) override {}
    void OnRenderingOptionsChanged(KavloCore::RenderingOptions*) override {}

private:
    KavloHoops::View3DAdapterHoops& adapter_;
};

} // namespace KavloBench
