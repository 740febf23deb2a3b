// Everything the painters need to draw the items of one segment on one drawn path: the effective
// settings there, the projection of its object space into pixels, the light, and which pass runs.
#pragma once

#include "core/NetState.h"
#include "graphicsdb/render/Headlight.h"
#include "graphicsdb/render/RenderTarget.h"
#include "graphicsdb/render/ScreenVertex.h"
#include "graphicsdb/viewing/Camera.h"
#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/WindowSize.h"

#include <cstddef>

namespace graphicsdb {

// Opaque parts are drawn first with depth; parts that let light through are blended over them after.
enum class RenderPass { Opaque, Transmissive };

struct DrawContext {
    // Lines, edges, markers and text are drawn this far in front of the faces they lie on (window z).
    static constexpr float kLineDepthBias = 1e-3f;

    DrawContext(const NetState &state, const Camera &camera, const WindowSize &window, RenderPass pass);

    // Object point to pixels; false when it has no image (in perspective, at or behind the camera's plane).
    bool project(double x, double y, double z, ScreenVertex &out) const;
    // project() for `count` points of three floats each: valid[i] says whether point i has an image, which
    // out[i] then takes (its colour is left as it is); bounds takes the box of those images.
    void projectAll(const float *xyz, std::size_t count, ScreenVertex *out, unsigned char *valid,
                    PointBounds &bounds) const;
    // Pixels that one object unit covers at a point of homogeneous w.
    double pixelsPerUnit(double w) const { return objectScale * worldPixels / w; }
    // Whether this pass draws a part with this transmission, and how.
    bool wants(const Rgb &transmission) const;
    Paint paint(const Rgb &transmission, float depthBias) const;

    const NetState &state;
    const Camera &camera;
    Matrix4 objectToPixels;
    Headlight light;
    RenderPass pass;
    bool perspective;
    double minimumW;
    double objectScale;   // cube root of the net matrix's volume scale
    double worldPixels;   // pixels per world unit at the target, vertically
    int windowHeight;
};

} // namespace graphicsdb
