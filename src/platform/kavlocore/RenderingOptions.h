#pragma once

#include "kavlocore/IRenderingOptions.h"
#include "kavlocore/RGBAColor.h"

#include <vector>

namespace KavloCore {

// Display switches and default colours. A setter that changes its value notifies every listener,
// synchronously and in registration order, before it returns; an equal value notifies nobody.
class KAVLOCORE_API RenderingOptions : public IRenderingOptions {
public:
    // A new object with the defaults, owned by the caller.
    static RenderingOptions* CreateDefault();

    RenderingOptions();
    // Copies the values only: no listeners, no notification.
    RenderingOptions(const RenderingOptions& other);
    RenderingOptions& operator=(const RenderingOptions& other);
    ~RenderingOptions() override;

    // Ignores null and listeners already registered.
    void AddListener(IRenderingOptionsListener* listener) override;
    void RemoveListener(IRenderingOptionsListener* listener) override;

    // Calls Notify(source ? source : this) on each listener.
    void NotifyListeners();
    void NotifyListeners(IRenderingOptions* source);

    bool GetDisplayFaces() const;
    void SetDisplayFaces(const bool& value);
    bool GetDisplayEdges() const;
    void SetDisplayEdges(const bool& value);
    bool GetDisplayClouds() const;
    void SetDisplayClouds(const bool& value);
    bool GetDisplayPMI() const;
    void SetDisplayPMI(const bool& value);
    bool GetDisplayVertices() const;
    void SetDisplayVertices(const bool& value);
    bool GetDisplayTessellation() const;
    void SetDisplayTessellation(const bool& value);

    RGBAColor GetDefaultFaceColor() const;
    void SetDefaultFaceColor(const RGBAColor& value);
    RGBAColor GetDefaultEdgeColor() const;
    void SetDefaultEdgeColor(const RGBAColor& value);
    RGBAColor GetDefaultTessEdgeColor() const;
    void SetDefaultTessEdgeColor(const RGBAColor& value);
    RGBAColor GetDefaultVertexColor() const;
    void SetDefaultVertexColor(const RGBAColor& value);
    RGBAColor GetDefaultCloudColor() const;
    void SetDefaultCloudColor(const RGBAColor& value);
    RGBAColor GetDefaultPMIColor() const;
    void SetDefaultPMIColor(const RGBAColor& value);
    RGBAColor GetHighlightColor() const;
    void SetHighlightColor(const RGBAColor& value);

private:
    template <typename T> void change(T& field, const T& value);

    bool displayFaces_;
    bool displayEdges_;
    bool displayClouds_;
    bool displayPMI_;
    bool displayVertices_;
    bool displayTessellation_;
    RGBAColor defaultFaceColor_;
    RGBAColor defaultEdgeColor_;
    RGBAColor defaultTessEdgeColor_;
    RGBAColor defaultVertexColor_;
    RGBAColor defaultCloudColor_;
    RGBAColor defaultPMIColor_;
    RGBAColor highlightColor_;
    std::vector<IRenderingOptionsListener*> listeners_;
};

} // namespace KavloCore
