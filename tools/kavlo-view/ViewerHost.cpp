/*
 * Sets up one picture with its adapter, view and scene builder, then delivers the picture as
 * pixels and its segment tree as XML. The alias kPicture ties the window, the camera and the
 * drawing together, so it is defined before the rest. Display options go from the host's copy
 * through the adapter to the filter manager. The camera can be fitted only once a scene has been
 * built, and drawing comes after that. Failures during setup, fitting or drawing leave as
 * ViewerError.
 */
#include "ViewerHost.h"

#include "ViewerError.h"

#include "bridge/SegmentManager.h"
#include "bridge/View3DAdapterHoops.h"
#include "bridge/View3DAdapterHoopsOpenGLFactory.h"
#include "graphicsdb/embedding.h"
#include "hoops/hc.h"
#include "kavlocore/AFilterManager.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/SceneBuilder.h"
#include "kavlocore/XmlReport.h"
#include "scene/SceneBuilderHoopsFactory.h"

namespace KavloView {
const KavloCore::RGBAColor ViewerHost::kEdgeColor(30, 30, 40, 255);
const KavloCore::RGBAColor ViewerHost::kVertexColor(200, 30, 30, 255);
const KavloCore::RGBAColor ViewerHost::kCloudColor(30, 60, 200, 255);
const KavloCore::RGBAColor ViewerHost::kTessellationColor(0, 151, 223, 255);

ViewerHost::ViewerHost(int width, int height) : width_(width), height_(height)
{
    GraphicsDb_Reset();
    GraphicsDb_Define_Alias(kPicture, kPicturePath);
    KavloHoops::View3DAdapterHoopsOpenGLFactory factory;
    // The factory returns a more general pointer type; the cast relies on this particular factory
    // making a Hoops adapter. Ownership passes to adapter_ here.
    adapter_.reset(static_cast<KavloHoops::View3DAdapterHoops*>(factory.MakeView3DAdapter()));
    if (!adapter_) {
        throw ViewerError("the view adapter could not be made");
    }
    adapter_->GetSegmentManager()->SetPicture(kPicture);
    if (GraphicsDb_Set_Window(kPicture, width, height) != 1) {
        throw ViewerError("the picture's window of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels was refused");
    }
    // The view takes the adapter's filter manager, so the adapter has to exist first. The adapter
    // gets a plain pointer, while view_ keeps ownership.
    view_ = std::make_unique<ViewerView>(*adapter_, adapter_->GetFilterManager());
    adapter_->SetView3D(view_.get());
    KavloHoops::SceneBuilderHoopsFactory builders;
    builder_.reset(builders.MakeSceneBuilder());
    builder_->SetAdapter(adapter_.get());
    // Starting from a copy of the adapter's options keeps its values for everything not overridden
    // here. The colours set below reach the adapter only through ApplyDisplayOptions.
    hostOptions_ = *adapter_->GetDisplayOptions();
    hostOptions_.SetDefaultEdgeColor(kEdgeColor);
    hostOptions_.SetDefaultVertexColor(kVertexColor);
    hostOptions_.SetDefaultCloudColor(kCloudColor);
    hostOptions_.SetDefaultTessEdgeColor(kTessellationColor);
}

ViewerHost::~ViewerHost()
{
    // The builder was given the adapter's pointer, so it goes first. The adapter is then detached
    // from the view and released before it; the members' own destruction order would release the
    // view before the adapter.
    builder_.reset();
    if (adapter_) {
        adapter_->SetView3D(nullptr);
    }
    adapter_.reset();
    view_.reset();
}

void ViewerHost::ApplyDisplayOptions(const FilterSwitches& filter, bool tessellation)
{
    // An unset switch counts as on, so edges=off alone hides the edges and leaves the other four
    // kinds shown. Each switch is written on every call, so nothing carries over from an earlier
    // one.
    hostOptions_.SetDisplayFaces(filter.faces.value_or(true));
    hostOptions_.SetDisplayEdges(filter.edges.value_or(true));
    hostOptions_.SetDisplayVertices(filter.vertices.value_or(true));
    hostOptions_.SetDisplayClouds(filter.clouds.value_or(true));
    hostOptions_.SetDisplayPMI(filter.pmi.value_or(true));
    hostOptions_.SetDisplayTessellation(tessellation);
    // The host tells the adapter which options changed; the adapter's view then hands them to the filter
    // manager. The filters are applied once more directly, since until now they hide everything and the
    // adapter reports no change when the options happen to equal its own.
    adapter_->GetDisplayOptions()->NotifyListeners(&hostOptions_);
    if (KavloCore::AFilterManager* filters = adapter_->GetFilterManager()) {
        filters->ApplyRenderingOptions(*adapter_->GetDisplayOptions());
    }
    // The kinds that the display options do not govern are shown, as a host shows them.
    if (KavloCore::AFilterManager* filters = adapter_->GetFilterManager()) {
        for (int index = 5; index < 10; ++index) {
            filters->SetFilterDisplayed(index, true);
        }
    }
}

CameraSetting ViewerHost::FitCamera(ViewDirection view)
{
    float min[3] = {0, 0, 0};
    float max[3] = {0, 0, 0};
    // With no box to compute the function throws, so the zero corners above never reach the
    // camera.
    if (!HC_Compute_Circumcuboid(kPicture, min, max)) {
        throw ViewerError("the scene is empty: there is nothing to show");
    }
    const CameraSetting camera = CameraFit::Fit(min, max, view, width_, height_);
    if (GraphicsDb_Set_Camera(kPicture, camera.position.data(), camera.target.data(), camera.up.data(),
                              camera.fieldWidth, camera.fieldHeight, "orthographic") != 1) {
        throw ViewerError("the camera fitted to the scene's box was refused");
    }
    return camera;
}

KavloCore::IViewDoUndoStrategy& ViewerHost::HideStrategy()
{
    KavloCore::IViewDoUndoStrategy* hide = adapter_->GetHideStrategy();
    if (hide == nullptr) {
        throw ViewerError("the adapter has no hide strategy");
    }
    return *hide;
}

std::vector<unsigned char> ViewerHost::Render() const
{
    // Four bytes per pixel, multiplied as size_t: 800 x 600 needs 1,920,000 bytes.
    std::vector<unsigned char> rgba(4 * static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    if (GraphicsDb_Render(kPicture, kBackground, rgba.data(), width_, height_) != 1) {
        GraphicsDb_Error error{};
        GraphicsDb_Last_Error(&error);
        throw ViewerError(std::string("the picture could not be drawn: ") + error.message);
    }
    return rgba;
}

std::string ViewerHost::Report()
{
    KavloHoops::SegmentManager* segments = adapter_->GetSegmentManager();
    KavloCore::XmlReport report;
    const long long picture = segments->GetPictureKey();
    segments->GetSegmentReport(picture, report);
    return report.GetDocument();
}

} // namespace KavloView
