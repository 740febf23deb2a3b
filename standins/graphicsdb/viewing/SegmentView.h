// The view a segment carries once the embedding application gives it a window or a camera. What is not
// set comes from the nearest view above (the root's defaults at the top).
#pragma once

#include "core/Extension.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/WindowSize.h"

#include <optional>

namespace graphicsdb {

class SegmentView : public Extension {
public:
    std::optional<WindowSize> window;
    std::optional<Camera> camera;
};

} // namespace graphicsdb
