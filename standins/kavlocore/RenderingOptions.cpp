/*
 * Holds the display switches and default colours, and tells registered listeners when one of them
 * changes. Each setter goes through change(), which stores a differing value and then calls
 * NotifyListeners, which in turn calls Notify on the listeners in the order they were added.
 * Listeners are held as plain pointers that this class does not own, so a listener has to be
 * removed before it is destroyed. Copying and assigning carry over the values but not the
 * listeners.
 */
#include "kavlocore/RenderingOptions.h"

#include "kavlocore/IRenderingOptionsListener.h"

#include <algorithm>

namespace KavloCore {

namespace {

// Six distinct colours, a highlight colour that is not the adapter's own (255, 204, 0) and a
// tessellation-edge colour that is not the filter manager's (0, 151, 223): every copy the
// back-end makes is visible.
const RGBAColor kDefaultFaceColor(200, 200, 200, 255);
const RGBAColor kDefaultEdgeColor(0, 0, 0, 255);
const RGBAColor kDefaultTessEdgeColor(64, 64, 64, 255);
const RGBAColor kDefaultVertexColor(255, 0, 0, 255);
const RGBAColor kDefaultCloudColor(0, 0, 255, 255);
const RGBAColor kDefaultPMIColor(0, 128, 0, 255);
const RGBAColor kDefaultHighlightColor(255, 255, 0, 255);

} // namespace

// Nothing here keeps the pointer, so deleting the object is up to the caller.
RenderingOptions* RenderingOptions::CreateDefault()
{
    return new RenderingOptions();
}

// Fresh options show faces, edges, clouds and PMI, but neither vertices nor tessellation. The list
// of listeners starts empty, so nobody is told of these first values.
RenderingOptions::RenderingOptions()
    : displayFaces_(true),
      displayEdges_(true),
      displayClouds_(true),
      displayPMI_(true),
      displayVertices_(false),
      displayTessellation_(false),
      defaultFaceColor_(kDefaultFaceColor),
      defaultEdgeColor_(kDefaultEdgeColor),
      defaultTessEdgeColor_(kDefaultTessEdgeColor),
      defaultVertexColor_(kDefaultVertexColor),
      defaultCloudColor_(kDefaultCloudColor),
      defaultPMIColor_(kDefaultPMIColor),
      highlightColor_(kDefaultHighlightColor)
{
}

// listeners_ is left out of the initialisers, so the copy starts with no listeners and changes to
// it do not reach those of the original. A new option field has to be added here and in the
// assignment operator too, or copies will silently carry its default.
RenderingOptions::RenderingOptions(const RenderingOptions& other)
    : IRenderingOptions(other),
      displayFaces_(other.displayFaces_),
      displayEdges_(other.displayEdges_),
      displayClouds_(other.displayClouds_),
      displayPMI_(other.displayPMI_),
      displayVertices_(other.displayVertices_),
      displayTessellation_(other.displayTessellation_),
      defaultFaceColor_(other.defaultFaceColor_),
      defaultEdgeColor_(other.defaultEdgeColor_),
      defaultTessEdgeColor_(other.defaultTessEdgeColor_),
      defaultVertexColor_(other.defaultVertexColor_),
      defaultCloudColor_(other.defaultCloudColor_),
      defaultPMIColor_(other.defaultPMIColor_),
      highlightColor_(other.highlightColor_)
{
}

// A caller whose listeners need to know of the new values has to call NotifyListeners() after the
// assignment.
RenderingOptions& RenderingOptions::operator=(const RenderingOptions& other)
{
    // Values only: this object keeps its own listeners and tells them nothing.
    displayFaces_ = other.displayFaces_;
    displayEdges_ = other.displayEdges_;
    displayClouds_ = other.displayClouds_;
    displayPMI_ = other.displayPMI_;
    displayVertices_ = other.displayVertices_;
    displayTessellation_ = other.displayTessellation_;
    defaultFaceColor_ = other.defaultFaceColor_;
    defaultEdgeColor_ = other.defaultEdgeColor_;
    defaultTessEdgeColor_ = other.defaultTessEdgeColor_;
    defaultVertexColor_ = other.defaultVertexColor_;
    defaultCloudColor_ = other.defaultCloudColor_;
    defaultPMIColor_ = other.defaultPMIColor_;
    highlightColor_ = other.highlightColor_;
    return *this;
}

RenderingOptions::~RenderingOptions() = default;

// Null and already registered pointers are ignored, so adding a listener twice still gives one
// Notify per change, and a single RemoveListener undoes both calls.
void RenderingOptions::AddListener(IRenderingOptionsListener* listener)
{
    if (listener == nullptr || std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) {
        return;
    }
    listeners_.push_back(listener);
}

// Removing a pointer that is not registered, or null, changes nothing. The order of the remaining
// listeners is kept.
void RenderingOptions::RemoveListener(IRenderingOptionsListener* listener)
{
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void RenderingOptions::NotifyListeners()
{
    NotifyListeners(this);
}

// A null source is reported as this object, so listeners receive a usable pointer. Another object
// may be passed as the source, but the listeners called are still the ones registered here.
void RenderingOptions::NotifyListeners(IRenderingOptions* source)
{
    IRenderingOptions* const reported = source != nullptr ? source : this;
    // A snapshot: listeners may add or remove listeners, or change options again, from Notify.
    const std::vector<IRenderingOptionsListener*> snapshot = listeners_;
    for (IRenderingOptionsListener* listener : snapshot) {
        // The live list is searched again before each call, because an earlier listener in this
        // round may have removed this one and even destroyed it; the snapshot would then hold a
        // dangling pointer. A listener added during the round is not in the snapshot and first
        // hears of the next change.
        const bool stillRegistered = std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
        if (stillRegistered) {
            listener->Notify(reported);
        }
    }
}

// The common path of all setters. On fresh options SetDisplayVertices(true) differs from the
// stored false, so it is stored and announced; a second identical call returns early. That early
// return also ends the recursion when a listener sets an option to the value it already has from
// within Notify.
template <typename T> void RenderingOptions::change(T& field, const T& value)
{
    if (field == value) {
        return;
    }
    // Stored before the listeners run, so that a getter called from Notify returns the new value.
    // A listener that changes another option starts a nested round, which finishes before this one
    // goes on.
    field = value;
    NotifyListeners(this);
}

bool RenderingOptions::GetDisplayFaces() const { return displayFaces_; }
void RenderingOptions::SetDisplayFaces(const bool& value) { change(displayFaces_, value); }
bool RenderingOptions::GetDisplayEdges() const { return displayEdges_; }
void RenderingOptions::SetDisplayEdges(const bool& value) { change(displayEdges_, value); }
bool RenderingOptions::GetDisplayClouds() const { return displayClouds_; }
void RenderingOptions::SetDisplayClouds(const bool& value) { change(displayClouds_, value); }
bool RenderingOptions::GetDisplayPMI() const { return displayPMI_; }
void RenderingOptions::SetDisplayPMI(const bool& value) { change(displayPMI_, value); }
bool RenderingOptions::GetDisplayVertices() const { return displayVertices_; }
void RenderingOptions::SetDisplayVertices(const bool& value) { change(displayVertices_, value); }
bool RenderingOptions::GetDisplayTessellation() const { return displayTessellation_; }
void RenderingOptions::SetDisplayTessellation(const bool& value) { change(displayTessellation_, value); }

// Colours are handed out by value, so editing a returned colour leaves the options as they were
// until it is passed to the setter. The setters compare raw channels, alpha included.
RGBAColor RenderingOptions::GetDefaultFaceColor() const { return defaultFaceColor_; }
void RenderingOptions::SetDefaultFaceColor(const RGBAColor& value) { change(defaultFaceColor_, value); }
RGBAColor RenderingOptions::GetDefaultEdgeColor() const { return defaultEdgeColor_; }
void RenderingOptions::SetDefaultEdgeColor(const RGBAColor& value) { change(defaultEdgeColor_, value); }
RGBAColor RenderingOptions::GetDefaultTessEdgeColor() const { return defaultTessEdgeColor_; }
void RenderingOptions::SetDefaultTessEdgeColor(const RGBAColor& value) { change(defaultTessEdgeColor_, value); }
RGBAColor RenderingOptions::GetDefaultVertexColor() const { return defaultVertexColor_; }
void RenderingOptions::SetDefaultVertexColor(const RGBAColor& value) { change(defaultVertexColor_, value); }
RGBAColor RenderingOptions::GetDefaultCloudColor() const { return defaultCloudColor_; }
void RenderingOptions::SetDefaultCloudColor(const RGBAColor& value) { change(defaultCloudColor_, value); }
RGBAColor RenderingOptions::GetDefaultPMIColor() const { return defaultPMIColor_; }
void RenderingOptions::SetDefaultPMIColor(const RGBAColor& value) { change(defaultPMIColor_, value); }
RGBAColor RenderingOptions::GetHighlightColor() const { return highlightColor_; }
void RenderingOptions::SetHighlightColor(const RGBAColor& value) { change(highlightColor_, value); }

} // namespace KavloCore
