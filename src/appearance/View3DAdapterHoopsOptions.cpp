// The rendering options listener: keeps the adapter's own options in step with the options that
// notified it, and tells the view when anything changed.
#include "bridge/View3DAdapterHoops.h"

#include "kavlocore/IRenderingOptions.h"
#include "kavlocore/IView3D.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderingOptions.h"

namespace KavloHoops {

namespace {

using KavloCore::RGBAColor;
using KavloCore::RenderingOptions;

template <typename Value> struct OptionRow {
    Value (RenderingOptions::*get)() const;
    void (RenderingOptions::*set)(const Value&);
};

// Compared and copied in this order; the highlight colour is the adapter's own and never copied.
const OptionRow<bool> SwitchRows[] = {
    {&RenderingOptions::GetDisplayFaces, &RenderingOptions::SetDisplayFaces},
    {&RenderingOptions::GetDisplayEdges, &RenderingOptions::SetDisplayEdges},
    {&RenderingOptions::GetDisplayVertices, &RenderingOptions::SetDisplayVertices},
    {&RenderingOptions::GetDisplayTessellation, &RenderingOptions::SetDisplayTessellation},
    {&RenderingOptions::GetDisplayClouds, &RenderingOptions::SetDisplayClouds},
    {&RenderingOptions::GetDisplayPMI, &RenderingOptions::SetDisplayPMI},
};

const OptionRow<RGBAColor> ColorRows[] = {
    {&RenderingOptions::GetDefaultFaceColor, &RenderingOptions::SetDefaultFaceColor},
    {&RenderingOptions::GetDefaultEdgeColor, &RenderingOptions::SetDefaultEdgeColor},
    {&RenderingOptions::GetDefaultTessEdgeColor, &RenderingOptions::SetDefaultTessEdgeColor},
    {&RenderingOptions::GetDefaultVertexColor, &RenderingOptions::SetDefaultVertexColor},
    {&RenderingOptions::GetDefaultCloudColor, &RenderingOptions::SetDefaultCloudColor},
    {&RenderingOptions::GetDefaultPMIColor, &RenderingOptions::SetDefaultPMIColor},
};

// Copies every value of the rows that differs; true if any did.
template <typename Value, int Count>
bool copyDifferences(RenderingOptions& own, const RenderingOptions& source, const OptionRow<Value> (&rows)[Count])
{
    bool changed = false;
    for (const OptionRow<Value>& row : rows) {
        const Value wanted = (source.*row.get)();
        if ((own.*row.get)() != wanted) {
            (own.*row.set)(wanted);
            changed = true;
        }
    }
    return changed;
}

// Clears the re-entry flag however Notify ends, so that an exception from a setter or from the
// view does not leave the adapter deaf to every later notification.
class NotifyingFlag {
public:
    explicit NotifyingFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~NotifyingFlag() { flag_ = false; }
    NotifyingFlag(const NotifyingFlag&) = delete;
    NotifyingFlag& operator=(const NotifyingFlag&) = delete;

private:
    bool& flag_;
};

} // namespace

void View3DAdapterHoops::Notify(KavloCore::IRenderingOptions* options)
{
    // The own setters below notify this adapter again; those rounds are turned away here.
    if (notifying_) {
        return;
    }
    auto* source = dynamic_cast<RenderingOptions*>(options);
    if (source == nullptr || renderingOptions_ == nullptr) {
        return;
    }
    const NotifyingFlag flag(notifying_);
    bool changed = copyDifferences(*renderingOptions_, *source, SwitchRows);
    changed = copyDifferences(*renderingOptions_, *source, ColorRows) || changed;

    KavloCore::IView3D* view = GetView3D();
    if (view != nullptr && changed) {
        view->OnRenderingOptionsChanged(renderingOptions_);
    }
}

} // namespace KavloHoops
