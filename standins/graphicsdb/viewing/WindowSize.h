// A window of W x H pixels and its "local pixels" system: origin at the top-left pixel, x to the right,
// y downwards; pixel z equals window z.
#pragma once

#include "graphicsdb/viewing/Matrix4.h"
#include "graphicsdb/viewing/ViewingExport.h"

namespace graphicsdb {

class GRAPHICSDB_VIEWING_API WindowSize {
public:
    static constexpr int kMinPixels = 2;
    static constexpr int kMaxPixels = 65536;

    // The root's window: 640 x 480.
    WindowSize() = default;
    // Sizes outside kMinPixels..kMaxPixels must be refused by the caller (see IsValid).
    WindowSize(int width, int height) : width_(width), height_(height) {}

    static bool isValid(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    Matrix4 windowToPixels() const;
    Matrix4 pixelsToWindow() const;

private:
    int width_ = 640;
    int height_ = 480;
};

} // namespace graphicsdb
