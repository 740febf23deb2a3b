// The viewing model on the segment tree: views attached to segments, the view in force at a segment,
// and the ownership net matrix. Pathname-based computations use the ownership chain, never includes.
#pragma once

#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/ViewingChain.h"
#include "graphicsdb/viewing/WindowSize.h"

namespace graphicsdb {

class Segment;

class SegmentViewing {
public:
    static void setWindow(Segment &segment, const WindowSize &window);
    static void setCamera(Segment &segment, const Camera &camera);
    // The window and camera in force at the segment: its own, else the nearest above, else the root's.
    static WindowSize windowAt(const Segment &segment);
    static Camera cameraAt(const Segment &segment);
    // Object to world: the segment's own matrix, then its owners' up to the root.
    static Matrix4 ownershipNet(const Segment &segment);
    static ViewingChain chainAt(const Segment &segment);
};

} // namespace graphicsdb
