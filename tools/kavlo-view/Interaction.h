// What the viewer does with the built scene on request: picks that print what they find and highlight
// it (or add it to the selection), and hides of what lies under a pixel. Pixels are checked against the
// window before anything is done.
#pragma once

#include "ViewerOptions.h"

#include <ostream>

namespace KavloView {

class SceneConstruction;
class ViewerHost;

class Interaction {
public:
    Interaction(ViewerHost& host, SceneConstruction& scene, std::ostream& out) : host_(host), scene_(scene), out_(out) {}

    // Throws ViewerError for a pixel outside the window.
    void CheckPixels(const ViewerOptions& options) const;
    void Hide(const PixelPosition& pixel);
    void Pick(const PixelPosition& pixel, bool addToSelection);

private:
    ViewerHost& host_;
    SceneConstruction& scene_;
    std::ostream& out_;
};

} // namespace KavloView
