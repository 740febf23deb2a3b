// The viewer in the part of the embedding application and the host: it resets the graphics database,
// designates the picture, makes the adapter through its driver factory, attaches a host view, keeps the
// host's display options, and reaches the adapter's filter manager and hide strategy the way the host
// core reaches them, through the adapter's host base.
#pragma once

#include "CameraFit.h"
#include "ViewerOptions.h"
#include "ViewerView.h"

#include "kavlocore/RenderingOptions.h"

#include <memory>
#include <vector>

namespace KavloCore {
class AFilterManager;
class IViewDoUndoStrategy;
class SceneBuilder;
} // namespace KavloCore

namespace KavloHoops {
class View3DAdapterHoops;
} // namespace KavloHoops

namespace KavloView {

class ViewerHost {
public:
    static constexpr const char* kPicture = "?Picture";
    static constexpr const char* kPicturePath = "/driver/view/picture";

    ViewerHost(int width, int height);
    ~ViewerHost();
    ViewerHost(const ViewerHost&) = delete;
    ViewerHost& operator=(const ViewerHost&) = delete;

    KavloHoops::View3DAdapterHoops& Adapter() { return *adapter_; }
    KavloCore::SceneBuilder& Builder() { return *builder_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The host's display options: what the viewer shows unless --filter says otherwise, and the colours
    // the scene builder falls back on.
    void ApplyDisplayOptions(const FilterSwitches& filter, bool tessellation);
    // Fits the picture's camera to the box of what was built.
    CameraSetting FitCamera(ViewDirection view);
    KavloCore::IViewDoUndoStrategy& HideStrategy();

    // RGBA, row by row from the top.
    std::vector<unsigned char> Render() const;
    // The segment-tree report below the picture, as an XML document.
    std::string Report();

    static const KavloCore::RGBAColor kEdgeColor;
    static const KavloCore::RGBAColor kVertexColor;
    static const KavloCore::RGBAColor kCloudColor;
    static const KavloCore::RGBAColor kTessellationColor;
    static constexpr double kBackground[3] = {0.90, 0.92, 0.95};

private:
    int width_;
    int height_;
    std::unique_ptr<KavloHoops::View3DAdapterHoops> adapter_;
    std::unique_ptr<ViewerView> view_;
    std::unique_ptr<KavloCore::SceneBuilder> builder_;
    KavloCore::RenderingOptions hostOptions_;
};

} // namespace KavloView
