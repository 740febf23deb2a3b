// The host view the viewer attaches to its adapter: it opens (or creates) the top node when a build
// starts, and hands changed rendering options to the filter manager, as a host view does.
#pragma once

#include "kavlocore/IView3D.h"

namespace KavloCore {
class AFilterManager;
class AView3DAdapter;
} // namespace KavloCore

namespace KavloView {

class ViewerView : public KavloCore::IView3D {
public:
    static constexpr unsigned long long kRootNodeId = 1;

    ViewerView(KavloCore::AView3DAdapter& adapter, KavloCore::AFilterManager* filters);

    void OnClearAll() override {}
    void OnOpenTopNode() override;
    void OnCloseTopNode() override {}
    void OnSceneStructure(std::string&, bool) override {}
    void OnRenderingOptionsChanged(KavloCore::RenderingOptions* options) override;

private:
    KavloCore::AView3DAdapter& adapter_;
    KavloCore::AFilterManager* filters_;
};

} // namespace KavloView
