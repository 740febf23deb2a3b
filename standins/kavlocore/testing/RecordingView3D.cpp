/*
 * Logs each view callback by name, keeps the arguments of the latest ones and then runs the
 * matching hook if one is set. Since logging comes first, a hook finds its own call already
 * recorded. OpenRootOnTopNode uses such a hook to let an adapter open its root whenever it reports
 * an opened top node to this view.
 */
#include "kavlocore/testing/RecordingView3D.h"

#include "kavlocore/AView3DAdapter.h"

#include <algorithm>
#include <utility>

namespace KavloCore {
namespace Testing {

namespace {
const unsigned long long kRootId = 1;
const char16_t kRootName[] = u"ROOT";
} // namespace

RecordingView3D::RecordingView3D()
    : lastOptions_(nullptr), lastFlag_(false)
{
}

RecordingView3D::~RecordingView3D() = default;

void RecordingView3D::OnClearAll()
{
    calls_.emplace_back(kOnClearAll);
    if (clearAllHook_) {
        clearAllHook_();
    }
}

void RecordingView3D::OnOpenTopNode()
{
    calls_.emplace_back(kOnOpenTopNode);
    if (openTopNodeHook_) {
        openTopNodeHook_();
    }
}

void RecordingView3D::OnCloseTopNode()
{
    calls_.emplace_back(kOnCloseTopNode);
    if (closeTopNodeHook_) {
        closeTopNodeHook_();
    }
}

void RecordingView3D::OnSceneStructure(std::string& text, bool flag)
{
    calls_.emplace_back(kOnSceneStructure);
    // Copied before the hook runs, because the hook gets the caller's string by reference and may
    // change it; LastText gives the text as it arrived.
    lastText_ = text;
    lastFlag_ = flag;
    if (sceneStructureHook_) {
        sceneStructureHook_(text, flag);
    }
}

void RecordingView3D::OnRenderingOptionsChanged(RenderingOptions* options)
{
    calls_.emplace_back(kOnRenderingOptionsChanged);
    lastOptions_ = options;
    if (optionsHook_) {
        optionsHook_(options);
    }
}

const std::vector<std::string>& RecordingView3D::Calls() const
{
    return calls_;
}

int RecordingView3D::Count(const std::string& name) const
{
    return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
}

// Forgets what was recorded but leaves the hooks in place.
void RecordingView3D::Reset()
{
    calls_.clear();
    lastOptions_ = nullptr;
    lastText_.clear();
    lastFlag_ = false;
}

// Null after construction or Reset until the next change is reported. The view does not own the
// options.
RenderingOptions* RecordingView3D::LastOptions() const
{
    return lastOptions_;
}

const std::string& RecordingView3D::LastText() const
{
    return lastText_;
}

bool RecordingView3D::LastFlag() const
{
    return lastFlag_;
}

// Replaces the earlier hook; an empty function turns it off, as with the other setters.
void RecordingView3D::SetClearAllHook(Hook hook)
{
    clearAllHook_ = std::move(hook);
}

void RecordingView3D::SetOpenTopNodeHook(Hook hook)
{
    openTopNodeHook_ = std::move(hook);
}

void RecordingView3D::SetCloseTopNodeHook(Hook hook)
{
    closeTopNodeHook_ = std::move(hook);
}

void RecordingView3D::SetSceneStructureHook(SceneStructureHook hook)
{
    sceneStructureHook_ = std::move(hook);
}

void RecordingView3D::SetRenderingOptionsChangedHook(OptionsHook hook)
{
    optionsHook_ = std::move(hook);
}

// Replaces the view's present open-top-node hook. The hook holds a plain pointer, so the adapter
// must live for as long as the hook can run.
void OpenRootOnTopNode(RecordingView3D& view, AView3DAdapter& adapter)
{
    AView3DAdapter* target = &adapter;
    view.SetOpenTopNodeHook([target]() {
        // Opening comes first so that an existing root is reused; it is created only when opening
        // fails, for example after the root was deleted.
        if (!target->OpenNode(kRootId)) {
            target->CreateNode(kRootId, kRootName);
        }
    });
}

void OpenRootOnTopNode(RecordingView3D* view, AView3DAdapter* adapter)
{
    if (view != nullptr && adapter != nullptr) {
        OpenRootOnTopNode(*view, *adapter);
    }
}

} // namespace Testing
} // namespace KavloCore
