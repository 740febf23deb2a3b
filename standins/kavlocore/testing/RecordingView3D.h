#pragma once

#include "kavlocore/IView3D.h"

#include <functional>
#include <string>
#include <vector>

namespace KavloCore {

class AView3DAdapter;

namespace Testing {

// A host view that records its calls in order, keeps the last options, text and flag, and then
// runs an optional hook per operation. By default it opens nothing.
class RecordingView3D : public IView3D {
public:
    static constexpr const char* kOnClearAll = "OnClearAll";
    static constexpr const char* kOnOpenTopNode = "OnOpenTopNode";
    static constexpr const char* kOnCloseTopNode = "OnCloseTopNode";
    static constexpr const char* kOnSceneStructure = "OnSceneStructure";
    static constexpr const char* kOnRenderingOptionsChanged = "OnRenderingOptionsChanged";

    using Hook = std::function<void()>;
    using SceneStructureHook = std::function<void(std::string& text, bool flag)>;
    using OptionsHook = std::function<void(RenderingOptions* options)>;

    RecordingView3D();
    ~RecordingView3D() override;

    void OnClearAll() override;
    void OnOpenTopNode() override;
    void OnCloseTopNode() override;
    void OnSceneStructure(std::string& text, bool flag) override;
    void OnRenderingOptionsChanged(RenderingOptions* options) override;

    const std::vector<std::string>& Calls() const;
    int Count(const std::string& name) const;
    void Reset();

    RenderingOptions* LastOptions() const;
    // The text as OnSceneStructure received it, before the hook.
    const std::string& LastText() const;
    bool LastFlag() const;

    void SetClearAllHook(Hook hook);
    void SetOpenTopNodeHook(Hook hook);
    void SetCloseTopNodeHook(Hook hook);
    // May edit the text.
    void SetSceneStructureHook(SceneStructureHook hook);
    void SetRenderingOptionsChangedHook(OptionsHook hook);

private:
    std::vector<std::string> calls_;
    RenderingOptions* lastOptions_;
    std::string lastText_;
    bool lastFlag_;
    Hook clearAllHook_;
    Hook openTopNodeHook_;
    Hook closeTopNodeHook_;
    SceneStructureHook sceneStructureHook_;
    OptionsHook optionsHook_;
};

// Makes the view's OnOpenTopNode open node 1 on the adapter, or create it named "ROOT" when there
// is none yet: the way a host view starts a build.
void OpenRootOnTopNode(RecordingView3D& view, AView3DAdapter& adapter);
void OpenRootOnTopNode(RecordingView3D* view, AView3DAdapter* adapter);

} // namespace Testing
} // namespace KavloCore
