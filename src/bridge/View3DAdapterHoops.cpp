/*
 * Wires up and tears down the objects the adapter works with, and hands them out through getters.
 * The constructor puts the segment manager, item factory, options and root node in place before
 * the strategies receive the adapter pointer, so they can already reach these through it. The
 * getters keep ownership here, so a returned pointer to an owned object is valid only while the
 * adapter lives. The view is borrowed and is never deleted.
 */
#include "bridge/View3DAdapterHoops.h"

#include "appearance/HideStrategyHoopsBridge.h"
#include "appearance/HighlightStrategyHoopsBridge.h"
#include "bridge/SegmentManager.h"
#include "filters/FilterManagerHoops.h"
#include "geometry/GeometryItemFactoryHoops.h"
#include "hoops/hc.h"
#include "kavlocore/AFilterManager.h"
#include "kavlocore/IViewDoUndoStrategy.h"
#include "kavlocore/Node.h"
#include "kavlocore/RGBAColor.h"
#include "kavlocore/RenderingOptions.h"

#include <vector>

using namespace KavloCore;

namespace KavloHoops {

// The extern declaration in the header gives this const external linkage; without it the name
// would be local to this translation unit.
const std::string HighlightColorName = "HighlightColor";

namespace {
const char* const kUndefinedVersion = "undefined";
const char* const kVersionItem = "hoops version";
const RGBAColor kHighlightColor(255, 204, 0, 255);

template <typename T> void deleteAndNull(T*& member)
{
    delete member;
    member = nullptr;
}
} // namespace

// No picture is made here: the embedding application gives the segment manager its picture before any
// scene is built. Only the hide strategy and the filter manager touch the graphics library while made.
View3DAdapterHoops::View3DAdapterHoops()
    : constructionDepth_(0), view_(nullptr), segmentManager_(nullptr), geometryItemFactory_(nullptr),
      renderingOptions_(nullptr), notifying_(false), driver_(DX9)
{
    segmentManager_ = new SegmentManager();
    geometryItemFactory_ = new GeometryItemFactoryHoops();
    renderingOptions_ = RenderingOptions::CreateDefault();
    // Listening starts before the colour is set, so a notification raised by that change would
    // reach Notify before the strategies exist.
    renderingOptions_->AddListener(this);
    rootNode = Node::CreateRoot();
    renderingOptions_->SetHighlightColor(kHighlightColor);
    highlightStrategy = new HighlightStrategyHoopsBridge(this);
    hideStrategy = new HideStrategyHoopsBridge(this);
    filterManager = new FilterManagerHoops();
}

View3DAdapterHoops::~View3DAdapterHoops()
{
    // Going first leaves GetSegmentManager returning null while the filter manager and strategies
    // are destroyed.
    deleteAndNull(segmentManager_);
    deleteAndNull(geometryItemFactory_);
    deleteAndNull(filterManager);
    deleteAndNull(highlightStrategy);
    deleteAndNull(hideStrategy);
    deleteAndNull(rootNode);
    // The options die with the adapter, so the listener is not unregistered first.
    deleteAndNull(renderingOptions_);
    view_ = nullptr;
}

void View3DAdapterHoops::SetView3D(IView3D* view)
{
    // The base class is told too, while GetView3D answers from the adapter's own copy.
    AView3DAdapter::SetView3D(view);
    view_ = view;
}

IView3D* View3DAdapterHoops::GetView3D()
{
    return view_;
}

std::string View3DAdapterHoops::GetName() const
{
    return name_;
}

View3DAdapterHoops::Driver View3DAdapterHoops::GetDefaultDriver() const
{
    return driver_;
}

SegmentManager* View3DAdapterHoops::GetSegmentManager()
{
    return segmentManager_;
}

AGeometryItemFactory* View3DAdapterHoops::GetGeometryItemFactory()
{
    return geometryItemFactory_;
}

RenderingOptions* View3DAdapterHoops::GetDisplayOptions()
{
    return renderingOptions_;
}

std::string View3DAdapterHoops::HoopsVersion()
{
    std::string version = kUndefinedVersion;
    // Zero-filled, so a buffer the query leaves untouched reads as empty and the fallback text
    // stands.
    std::vector<char> text(HC_TEXT_MAX, '\0');
    if (HC_Show_System_Info(kVersionItem, text.data()) && text[0] != '\0') {
        version = text.data();
    }
    return version;
}

} // namespace KavloHoops
